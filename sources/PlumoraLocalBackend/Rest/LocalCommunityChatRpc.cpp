#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalCommunitySendRule.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <QTextBoundaryFinder>
#include <QUuid>

namespace plumora {

namespace {

const QString communityFunction = QStringLiteral("plumora_send_community_chat_message");
const QStringList communityChannels = {QStringLiteral("general"), QStringLiteral("support")};

QString communityArgument(const Json& arguments, const char* key)
{
    const Json value = arguments.value(key, Json());
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

int communityCharacters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

// The message as the table's select and the live channel carry it: with its author embedded.
Json communityWithAuthor(const Json& message, const Json& profile)
{
    Json row = message;
    row.erase("client_request_id");
    Json author = Json::object();
    author["id"] = profile.value("id", Json());
    author["display_name"] = profile.value("display_name", Json());
    author["avatar_url"] = profile.value("avatar_url", Json());
    row["author"] = author;
    return row;
}

QString communityText(const Json& row, const char* key)
{
    const Json value = row.value(key, Json());
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The answer's members; a suppressed send without its earlier message, or a limited one, has
// none but the decision and the wait.
Json communityAnswer(const char* decision, const Json& message, const Json& profile)
{
    Json answer = Json::object();
    answer["decision"] = decision;
    answer["retry_after_seconds"] = nullptr;
    answer["message_id"] = message.value("id", Json());
    answer["message_channel_id"] = message.value("channel_id", Json());
    answer["message_author_id"] = message.value("author_id", Json());
    answer["message_body"] = message.value("body", Json());
    answer["message_created_at"] = message.value("created_at", Json());
    answer["author_display_name"] = profile.value("display_name", Json());
    answer["author_avatar_url"] = profile.value("avatar_url", Json());
    return answer;
}

} // namespace

LocalRpc localSendCommunityMessageRpc(LocalRestService& rest, LocalRealtimeHub& realtime, Clock& clock)
{
    return [&rest, &realtime, &clock](const LocalCaller& caller, const Json& arguments) -> Json {
        if (!caller.isSignedIn())
            throw LocalRestError::functionRefused(communityFunction, false);
        const QString userId = caller.userId.toLower();
        const QString requestText = communityArgument(arguments, "p_client_request_id");
        const QUuid requestId(requestText);
        if (requestId.isNull())
            throw LocalRestError::invalidUuid(requestText);
        const QString requestKey = requestId.toString(QUuid::WithoutBraces);

        const QString table = QStringLiteral("chat_messages");
        const std::optional<Json> profile = rest.row(QStringLiteral("profiles"), userId);
        for (const Json& earlier :
             rest.rowsWhere(table, QStringLiteral("client_request_id"), requestKey.toStdString()))
            if (earlier.value("author_id", Json()) == Json(userId.toStdString()))
                return communityAnswer("idempotent_replay", earlier, profile.value_or(Json::object()));

        if (!profile)
            throw LocalRestError::raised(QStringLiteral("shared chat profile missing"));
        const QString channel = communityArgument(arguments, "p_channel_id");
        if (!communityChannels.contains(channel))
            throw LocalRestError::raised(QStringLiteral("unknown chat channel"));
        const QString body = communityArgument(arguments, "p_body").trimmed();
        if (body.isEmpty())
            throw LocalRestError::raised(QStringLiteral("chat message is empty"));
        if (body.size() > LocalCatalog::maximumChatMessageCharacters &&
            communityCharacters(body) > LocalCatalog::maximumChatMessageCharacters)
            throw LocalRestError::raised(QStringLiteral("chat message is too long"));

        const std::vector<Json> earlier =
            rest.rowsWhere(table, QStringLiteral("author_id"), userId.toStdString());
        std::vector<LocalCommunitySendRule::Earlier> sent;
        sent.reserve(earlier.size());
        for (const Json& row : earlier)
            sent.push_back({communityText(row, "channel_id"), communityText(row, "body"),
                            QDateTime::fromString(communityText(row, "created_at"), Qt::ISODateWithMs)});
        const LocalCommunitySendRule::Verdict verdict =
            LocalCommunitySendRule::decide(sent, channel, body, clock.now());
        if (verdict.decision != LocalCommunitySendRule::Decision::send) {
            const bool duplicate = verdict.decision == LocalCommunitySendRule::Decision::duplicateSuppressed;
            Json answer = duplicate
                              ? communityAnswer("duplicate_suppressed", earlier[*verdict.repeated], *profile)
                              : communityAnswer("rate_limited", Json::object(), Json::object());
            answer["retry_after_seconds"] = verdict.retryAfterSeconds;
            return answer;
        }

        Json message = Json::object();
        message["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces);
        message["channel_id"] = channel;
        message["author_id"] = userId;
        message["body"] = body;
        message["created_at"] = LocalRestService::timestampText(clock.now());
        message["client_request_id"] = requestKey;
        message = rest.putRow(table, message);

        Json live = Json::object();
        live["message"] = communityWithAuthor(message, *profile);
        realtime.broadcast(QString::fromLatin1(LocalCatalog::communityTopic),
                           QString::fromLatin1(LocalCatalog::communityUpsertEvent), live);
        return communityAnswer("sent", message, *profile);
    };
}

} // namespace plumora
