#include "TestSupport/RealtimeServiceDouble.h"

#include <QTcpServer>

namespace plumora::testing {

namespace {

QString realtimeFrameText(const Json& frame, const char* key)
{
    const auto found = frame.find(key);
    return found != frame.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                      : QString();
}

Json realtimeReply(const Json& frame, const char* status, Json response)
{
    Json payload = Json::object();
    payload["status"] = status;
    payload["response"] = std::move(response);
    Json message = Json::object();
    message["topic"] = frame.value("topic", Json());
    message["event"] = "phx_reply";
    message["payload"] = payload;
    message["ref"] = frame.value("ref", Json());
    message["join_ref"] = frame.value("join_ref", Json());
    return message;
}

} // namespace

RealtimeServiceDouble::RealtimeServiceDouble(BackendServiceDouble& backend)
    : m_backend(backend), m_port(backend.server().port())
{
    m_backend.server().onWebSocketMessage(
        [](const WebSocketMessage& message) { return !message.binary; },
        [this](const WebSocketMessage& message) { return answer(message); });
}

WebSocketActions RealtimeServiceDouble::answer(const WebSocketMessage& message)
{
    const WebSocketConnection& connection = m_backend.server().webSocketConnections().at(message.connection);
    if (connection.requestUrl.path() != QLatin1String("/realtime/v1/websocket") ||
        QUrlQuery(connection.requestUrl).queryItemValue(QStringLiteral("apikey")) !=
            QLatin1String(BackendServiceDouble::publishableKey)) {
        m_violations.push_back(QStringLiteral("a message on %1").arg(connection.requestUrl.toString()));
        return {};
    }
    Json frame;
    try {
        frame = message.json();
    } catch (const std::exception&) {
        m_violations.push_back(QStringLiteral("a message that is not JSON"));
        return {};
    }
    const QString topic = realtimeFrameText(frame, "topic");
    const QString event = realtimeFrameText(frame, "event");
    if (realtimeFrameText(frame, "ref").isEmpty())
        m_violations.push_back(QStringLiteral("%1 without a ref").arg(event));
    if (topic == QLatin1String("phoenix") && event == QLatin1String("heartbeat")) {
        ++m_heartbeats;
        if (!m_answerHeartbeats)
            return {};
        return {WebSocketAction::json(realtimeReply(frame, "ok", Json::object()))};
    }
    if (event == QLatin1String("phx_join"))
        return answerJoin(message, frame);
    if (event == QLatin1String("phx_leave")) {
        m_leaves.push_back(topic);
        m_active.erase({message.connection, topic});
        return {WebSocketAction::json(realtimeReply(frame, "ok", Json::object()))};
    }
    if (event == QLatin1String("access_token")) {
        m_pushedTokens.push_back(realtimeFrameText(frame.value("payload", Json::object()), "access_token"));
        return {};
    }
    m_violations.push_back(QStringLiteral("unexpected event %1 on %2").arg(event, topic));
    return {};
}

WebSocketActions RealtimeServiceDouble::answerJoin(const WebSocketMessage& message, const Json& frame)
{
    Join join;
    join.connection = message.connection;
    join.topic = realtimeFrameText(frame, "topic");
    join.joinRef = realtimeFrameText(frame, "join_ref");
    const Json payload = frame.value("payload", Json::object());
    join.accessToken = realtimeFrameText(payload, "access_token");
    const Json config = payload.value("config", Json::object());
    join.isPrivate = config.value("private", false);
    m_joins.push_back(join);
    if (join.joinRef != realtimeFrameText(frame, "ref"))
        m_violations.push_back(QStringLiteral("a join whose join_ref is not its ref"));
    if (!m_answerJoins)
        return {};
    if (const auto refusal = m_refusals.find(join.topic); refusal != m_refusals.end()) {
        Json response = Json::object();
        response["reason"] = refusal->second.toStdString();
        return {WebSocketAction::json(realtimeReply(frame, "error", response))};
    }
    // Private channels are for signed-in users only.
    if (join.isPrivate && !m_backend.userForAccessToken(join.accessToken)) {
        Json response = Json::object();
        response["reason"] = "Unauthorized: You do not have permissions to read from this Channel topic";
        return {WebSocketAction::json(realtimeReply(frame, "error", response))};
    }
    m_active.insert({message.connection, join.topic});
    Json response = Json::object();
    response["postgres_changes"] = Json::array();
    return {WebSocketAction::json(realtimeReply(frame, "ok", response))};
}

int RealtimeServiceDouble::activeJoins(const QString& topic) const
{
    int count = 0;
    const auto& connections = m_backend.server().webSocketConnections();
    for (const auto& [connection, joined] : m_active)
        if (joined == topic && connections.at(connection).open)
            ++count;
    return count;
}

int RealtimeServiceDouble::broadcast(const QString& topic, const QString& event, const Json& members,
                                     Placement placement)
{
    Json broadcast = Json::object();
    broadcast["type"] = "broadcast";
    broadcast["event"] = event.toStdString();
    if (placement == Placement::topLevel) {
        for (const auto& [key, value] : members.items())
            broadcast[key] = value;
    } else {
        broadcast["payload"] = members;
    }
    Json message = Json::object();
    message["topic"] = topic.toStdString();
    message["event"] = "broadcast";
    message["payload"] = broadcast;
    message["ref"] = nullptr;
    // The loopback server pushes to every open connection; only one that joined may count.
    const int reached = activeJoins(topic);
    if (reached > 0)
        m_backend.server().perform(WebSocketAction::json(message));
    return reached;
}

void RealtimeServiceDouble::stop()
{
    for (QTcpServer* server : m_backend.server().servers())
        server->close();
    m_backend.server().perform(
        WebSocketAction::close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("restart")));
    m_active.clear();
}

void RealtimeServiceDouble::restart()
{
    for (QTcpServer* server : m_backend.server().servers())
        if (!server->isListening() && !server->listen(QHostAddress::LocalHost, m_port))
            ADD_FAILURE() << "the realtime double could not listen again on port " << m_port;
}

} // namespace plumora::testing
