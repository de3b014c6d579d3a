#include "TestSupport/CommunityChatDouble.h"

#include <QUuid>

#include <algorithm>

namespace plumora::testing {

namespace {

QString communityText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

QString communityLowerId(const QString& id)
{
    return QUuid(id).toString(QUuid::WithoutBraces);
}

ScriptedReply communityRestError(int status, const char* code, const QString& message)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message.toStdString();
    body["details"] = nullptr;
    body["hint"] = nullptr;
    return ScriptedReply::json(body, status);
}

} // namespace

CommunityChatDouble::CommunityChatDouble(BackendServiceDouble& backend, RealtimeServiceDouble* realtime)
    : m_backend(backend), m_realtime(realtime)
{
    m_backend.addAreaRoute(
        [this](const RecordedRequest& request, const QString& userId) { return route(request, userId); });
}

void CommunityChatDouble::addProfile(const QString& userId, const QString& displayName,
                                     const QString& avatarUrl)
{
    Json profile = Json::object();
    profile["id"] = communityLowerId(userId).toStdString();
    profile["display_name"] = displayName.toStdString();
    if (!avatarUrl.isEmpty())
        profile["avatar_url"] = avatarUrl.toStdString();
    m_profiles[communityLowerId(userId)] = profile;
}

std::optional<Json> CommunityChatDouble::profile(const QString& userId) const
{
    const auto found = m_profiles.find(communityLowerId(userId));
    if (found == m_profiles.end())
        return std::nullopt;
    return std::optional<Json>(std::in_place, found->second);
}

QString CommunityChatDouble::addMessage(const QString& channelId, const QString& authorId,
                                        const QString& body, const QString& createdAt)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Json message = Json::object();
    message["id"] = id.toStdString();
    message["channel_id"] = channelId.toStdString();
    message["author_id"] = communityLowerId(authorId).toStdString();
    message["body"] = body.toStdString();
    message["created_at"] = createdAt.toStdString();
    m_messages.push_back(message);
    return id;
}

Json CommunityChatDouble::withAuthor(const Json& message) const
{
    Json row = message;
    const auto found = m_profiles.find(communityText(message, "author_id"));
    row["author"] = found == m_profiles.end() ? Json() : found->second;
    return row;
}

void CommunityChatDouble::deleteMessage(const QString& id)
{
    const auto found = std::find_if(m_messages.begin(), m_messages.end(),
                                    [&](const Json& message) { return communityText(message, "id") == id; });
    if (found == m_messages.end())
        return;
    Json members = Json::object();
    members["id"] = (*found)["id"];
    members["channel_id"] = (*found)["channel_id"];
    m_messages.erase(found);
    if (m_realtime)
        m_realtime->broadcast(QString::fromLatin1(liveTopic), QStringLiteral("chat_message_delete"), members,
                              m_placement);
}

std::optional<ScriptedReply> CommunityChatDouble::route(const RecordedRequest& request, const QString& userId)
{
    if (request.path == QLatin1String("/rest/v1/chat_messages") && request.method == "GET")
        return select(request);
    if (request.path == QLatin1String("/rest/v1/profiles") && request.method == "POST")
        return upsertProfile(request, userId);
    if (request.path == QLatin1String("/rest/v1/rpc/plumora_send_community_chat_message") &&
        request.method == "POST")
        return send(request, userId);
    return std::nullopt;
}

ScriptedReply CommunityChatDouble::select(const RecordedRequest& request)
{
    if (!request.query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded)
             .contains(QLatin1String("author:profiles!chat_messages_author_id_fkey(")))
        return communityRestError(400, "PGRST100", QStringLiteral("the author is not embedded"));
    const QString channel = request.query.queryItemValue(QStringLiteral("channel_id")).mid(3);
    std::vector<Json> rows;
    for (const Json& message : m_messages)
        if (communityText(message, "channel_id") == channel)
            rows.push_back(withAuthor(message));
    if (request.query.queryItemValue(QStringLiteral("order")) != QLatin1String("created_at.desc.nullslast"))
        m_violations.push_back(QStringLiteral("chat_messages ordered otherwise"));
    std::stable_sort(rows.begin(), rows.end(), [](const Json& left, const Json& right) {
        return communityText(left, "created_at") > communityText(right, "created_at");
    });
    bool limited = false;
    const int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt(&limited);
    if (limited && int(rows.size()) > limit)
        rows.resize(std::size_t(limit));
    return ScriptedReply::json(Json(rows));
}

ScriptedReply CommunityChatDouble::upsertProfile(const RecordedRequest& request, const QString& userId)
{
    Json body;
    try {
        body = request.json();
    } catch (const std::exception&) {
        return communityRestError(400, "PGRST102", QStringLiteral("Empty or invalid json"));
    }
    if (request.query.queryItemValue(QStringLiteral("on_conflict")) != QLatin1String("id") ||
        !request.header("Prefer").contains("resolution=merge-duplicates"))
        m_violations.push_back(QStringLiteral("a profile write that is not a merging upsert"));
    if (userId.isEmpty() || QUuid(communityText(body, "id")) != QUuid(userId))
        return communityRestError(
            403, "42501",
            QStringLiteral("new row violates row-level security policy for table \"profiles\""));
    Json& stored = m_profiles[communityLowerId(userId)];
    if (!stored.is_object())
        stored = Json::object();
    stored.update(body);
    return ScriptedReply::json(Json::array({stored}), 201);
}

ScriptedReply CommunityChatDouble::send(const RecordedRequest& request, const QString& userId)
{
    if (request.header("Accept") != "application/vnd.pgrst.object+json")
        m_violations.push_back(QStringLiteral("a send that does not ask for one object"));
    if (userId.isEmpty())
        return communityRestError(
            401, "42501",
            QStringLiteral("permission denied for function plumora_send_community_chat_message"));
    if (!m_scriptedSends.empty()) {
        Json row = m_scriptedSends.front();
        m_scriptedSends.pop_front();
        return ScriptedReply::json(row);
    }
    Json arguments;
    try {
        arguments = request.json();
    } catch (const std::exception&) {
        return communityRestError(400, "PGRST102", QStringLiteral("Empty or invalid json"));
    }
    const QString requestKey = userId + u'/' + communityText(arguments, "p_client_request_id");
    Json row = Json::object();
    const auto earlier = m_sentByRequest.find(requestKey);
    const Json* message = nullptr;
    if (earlier != m_sentByRequest.end()) {
        row["decision"] = "idempotent_replay";
        for (const Json& stored : m_messages)
            if (communityText(stored, "id") == earlier->second)
                message = &stored;
    } else {
        if (!m_profiles.contains(communityLowerId(userId)))
            return communityRestError(400, "P0001", QStringLiteral("shared chat profile missing"));
        const QString created =
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
            QStringLiteral("+00:00");
        const QString id = addMessage(communityText(arguments, "p_channel_id"), userId,
                                      communityText(arguments, "p_body"), created);
        m_sentByRequest[requestKey] = id;
        message = &m_messages.back();
        row["decision"] = "sent";
        if (m_realtime) {
            Json members = Json::object();
            members["message"] = withAuthor(*message);
            m_realtime->broadcast(QString::fromLatin1(liveTopic), QStringLiteral("chat_message_upsert"),
                                  members, m_placement);
        }
    }
    if (message) {
        const auto found = m_profiles.find(communityText(*message, "author_id"));
        const Json author = found == m_profiles.end() ? Json::object() : found->second;
        row["message_id"] = (*message)["id"];
        row["message_channel_id"] = (*message)["channel_id"];
        row["message_author_id"] = (*message)["author_id"];
        row["message_body"] = (*message)["body"];
        row["message_created_at"] = (*message)["created_at"];
        row["author_display_name"] = author.value("display_name", Json());
        row["author_avatar_url"] = author.value("avatar_url", Json());
    }
    return ScriptedReply::json(row);
}

} // namespace plumora::testing
