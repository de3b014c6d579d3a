#include "PlumoraServices/Backend/RealtimeClient.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendLogging.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/RealtimeMessage.h"

#include <QUrlQuery>
#include <QWebSocket>

namespace plumora {

namespace {

const QString realtimePhoenixTopic = QStringLiteral("phoenix");

// The words of a refused join: "reason" of the reply's response, or the response as JSON.
QString realtimeRefusalReason(const Json& payload)
{
    const auto response = payload.find("response");
    if (response == payload.end())
        return {};
    const QString reason = realtimeText(*response, "reason");
    return reason.isEmpty() ? QString::fromStdString(response->dump()) : reason;
}

// Waits for a channel's join to settle, from the waiting routine's own task so that the
// caller's cancellation can end the wait.
struct RealtimeJoinAwaiter
{
    std::shared_ptr<void> keep;
    bool* settled;
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return *settled; }
    void await_suspend(std::coroutine_handle<> handle) { *slot = handle; }
    void await_resume() const noexcept {}
};

} // namespace

const std::vector<Duration>& RealtimeClient::reconnectBackoff()
{
    static const std::vector<Duration> backoff{seconds(1), seconds(2), seconds(5), seconds(10)};
    return backoff;
}

RealtimeClient::RealtimeClient(BackendEndpoint endpoint, std::shared_ptr<BackendSession> session,
                               Clock& clock, QObject* parent)
    : QObject(parent), m_endpoint(std::move(endpoint)), m_session(std::move(session)), m_clock(clock),
      m_heartbeatTimer(clock), m_reconnectTimer(clock)
{
    if (m_session)
        connect(m_session.get(), &BackendSession::sessionChanged, this, &RealtimeClient::pushAccessToken);
}

RealtimeClient::RealtimeClient(const BackendClient& client, Clock& clock, QObject* parent)
    : RealtimeClient(client.endpoint(), client.sharedSession(), clock, parent)
{
}

RealtimeClient::~RealtimeClient()
{
    m_wantsSocket = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    // Joins still waiting end now; their callers find no channel left to remove.
    const std::map<QString, std::shared_ptr<RealtimeChannel>> channels = std::exchange(m_channels, {});
    for (const auto& [topic, channel] : channels)
        channel->settleJoin(RealtimeError(RealtimeError::Kind::removed, topic, {}));
}

QUrl RealtimeClient::socketUrl() const
{
    QUrl url = m_endpoint.baseUrl;
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/realtime/v1/websocket"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), m_endpoint.publishableKey);
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    url.setQuery(query);
    return url;
}

std::shared_ptr<RealtimeChannel> RealtimeClient::channel(const QString& name, RealtimeChannelOptions options)
{
    auto channel = std::make_shared<RealtimeChannel>(name, options);
    const auto [found, inserted] = m_channels.emplace(channel->topic(), channel);
    return found->second;
}

std::vector<std::shared_ptr<RealtimeChannel>> RealtimeClient::channels() const
{
    std::vector<std::shared_ptr<RealtimeChannel>> list;
    for (const auto& [topic, channel] : m_channels)
        list.push_back(channel);
    return list;
}

std::shared_ptr<RealtimeChannel> RealtimeClient::findChannel(const QString& topic) const
{
    const auto found = m_channels.find(topic);
    return found == m_channels.end() ? nullptr : found->second;
}

QCoro::Task<> RealtimeClient::subscribe(TaskContext context, std::shared_ptr<RealtimeChannel> channel)
{
    context.checkCancellation();
    if (channel->state() == RealtimeChannel::State::joined)
        co_return;
    m_channels[channel->topic()] = channel;
    // A second caller while the join is out waits for the same answer.
    std::shared_ptr<RealtimeChannel::JoinWait> wait = channel->m_joinWait;
    if (!wait) {
        wait = std::make_shared<RealtimeChannel::JoinWait>();
        channel->m_joinWait = wait;
        channel->setState(RealtimeChannel::State::joining);
        ensureSocket();
        if (m_connected)
            sendJoin(channel);
    }

    const std::weak_ptr<RealtimeChannel::JoinWait> weakWait = wait;
    RealtimeChannel* raw = channel.get();
    singleShot(m_clock, joinTimeout, raw, [raw, weakWait] {
        const auto pending = weakWait.lock();
        if (pending && raw->m_joinWait == pending)
            raw->settleJoin(RealtimeError(RealtimeError::Kind::timedOut, raw->topic(), {}));
    });

    const TaskHandle waiter =
        startTask(m_clock, nullptr, QStringLiteral("realtime join"), [wait](TaskContext) -> QCoro::Task<> {
            // Named, not a temporary in the co_await: GCC 12 destroys such a temporary twice, and
            // its shared pointer would release the wait once too often.
            RealtimeJoinAwaiter settled{wait, &wait->settled, &wait->handle};
            co_await settled;
        });
    try {
        co_await context.join(waiter);
    } catch (const TaskCancelled&) {
        removeChannel(channel);
        throw;
    }
    if (wait->failure) {
        removeChannel(channel);
        throw *wait->failure;
    }
}

void RealtimeClient::removeChannel(const std::shared_ptr<RealtimeChannel>& channel)
{
    if (!channel)
        return;
    const auto found = m_channels.find(channel->topic());
    if (found == m_channels.end() || found->second != channel)
        return;
    m_channels.erase(found);
    const bool wasOnServer = channel->state() == RealtimeChannel::State::joined ||
                             channel->state() == RealtimeChannel::State::joining;
    if (m_connected && wasOnServer && channel->m_joinRef)
        sendMessage(channel->topic(), QStringLiteral("phx_leave"), Json::object(), nextRef(),
                    channel->m_joinRef);
    channel->m_joinRef.reset();
    channel->m_handlers.clear();
    channel->m_presenceHandlers.clear();
    channel->m_presence.clear();
    channel->m_trackedState.reset();
    channel->setState(RealtimeChannel::State::closed);
    channel->settleJoin(RealtimeError(RealtimeError::Kind::removed, channel->topic(), {}));
    if (m_channels.empty())
        closeSocket();
}

void RealtimeClient::track(const std::shared_ptr<RealtimeChannel>& channel, Json state)
{
    if (!channel || findChannel(channel->topic()) != channel)
        return;
    channel->m_trackedState = state.is_object() ? std::move(state) : Json::object();
    if (channel->state() == RealtimeChannel::State::joined)
        sendTrack(channel);
}

void RealtimeClient::sendTrack(const std::shared_ptr<RealtimeChannel>& channel)
{
    if (!channel->m_trackedState || !channel->m_joinRef)
        return;
    Json payload = Json::object();
    payload["type"] = "presence";
    payload["event"] = "track";
    payload["payload"] = *channel->m_trackedState;
    sendMessage(channel->topic(), QStringLiteral("presence"), payload, nextRef(), channel->m_joinRef);
}

void RealtimeClient::sendBroadcast(const std::shared_ptr<RealtimeChannel>& channel, const QString& event,
                                   Json message)
{
    if (!channel || findChannel(channel->topic()) != channel ||
        channel->state() != RealtimeChannel::State::joined || !channel->m_joinRef)
        return;
    Json payload = Json::object();
    payload["type"] = "broadcast";
    payload["event"] = event.toStdString();
    payload["payload"] = message.is_object() ? std::move(message) : Json::object();
    sendMessage(channel->topic(), QStringLiteral("broadcast"), payload, nextRef(), channel->m_joinRef);
}

void RealtimeClient::ensureSocket()
{
    m_wantsSocket = true;
    if (!m_socket && !m_reconnectTimer.isActive())
        openSocket();
}

void RealtimeClient::openSocket()
{
    if (m_socket || !m_wantsSocket)
        return;
    m_socket = std::make_unique<QWebSocket>();
    QWebSocket* socket = m_socket.get();
    connect(socket, &QWebSocket::connected, this, &RealtimeClient::handleConnected);
    connect(socket, &QWebSocket::disconnected, this, &RealtimeClient::handleDisconnected);
    // A refused connection reports an error and never "disconnected".
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) {
                if (m_socket.get() == socket && socket->state() != QAbstractSocket::ConnectedState)
                    handleDisconnected();
            });
    connect(socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::handleText);
    socket->open(socketUrl());
}

void RealtimeClient::closeSocket()
{
    m_wantsSocket = false;
    m_reconnectTimer.stop();
    m_heartbeatTimer.stop();
    m_pendingHeartbeat.reset();
    m_reconnectAttempts = 0;
    if (QWebSocket* socket = m_socket.release()) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    if (std::exchange(m_connected, false))
        Q_EMIT connectedChanged();
}

void RealtimeClient::handleConnected()
{
    m_connected = true;
    m_reconnectAttempts = 0;
    m_pendingHeartbeat.reset();
    m_heartbeatTimer.startRepeating(heartbeatInterval, [this] { sendHeartbeat(); });
    Q_EMIT connectedChanged();
    for (const auto& channel : channels())
        if (channel->state() == RealtimeChannel::State::joining ||
            channel->state() == RealtimeChannel::State::rejoining)
            sendJoin(channel);
}

void RealtimeClient::handleDisconnected()
{
    QWebSocket* socket = m_socket.release();
    if (!socket)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_heartbeatTimer.stop();
    m_pendingHeartbeat.reset();
    for (const auto& channel : channels()) {
        channel->m_joinRef.reset();
        if (channel->state() == RealtimeChannel::State::joined)
            channel->setState(RealtimeChannel::State::rejoining);
    }
    if (std::exchange(m_connected, false))
        Q_EMIT connectedChanged();
    if (m_wantsSocket && !m_channels.empty())
        scheduleReconnect();
}

void RealtimeClient::scheduleReconnect()
{
    const std::vector<Duration>& backoff = reconnectBackoff();
    const Duration delay = backoff[std::min(m_reconnectAttempts, backoff.size() - 1)];
    ++m_reconnectAttempts;
    qCDebug(lcBackend) << "realtime reconnecting in" << toSeconds(delay) << "s";
    m_reconnectTimer.start(delay, [this] { openSocket(); });
}

void RealtimeClient::sendHeartbeat()
{
    if (!m_connected)
        return;
    if (m_pendingHeartbeat) {
        // The last heartbeat went unanswered: the connection is dead even if the socket has
        // not noticed.
        qCInfo(lcBackend) << "realtime heartbeat unanswered; reconnecting";
        handleDisconnected();
        return;
    }
    const QString ref = nextRef();
    m_pendingHeartbeat = ref;
    sendMessage(realtimePhoenixTopic, QStringLiteral("heartbeat"), Json::object(), ref, std::nullopt);
}

void RealtimeClient::sendJoin(const std::shared_ptr<RealtimeChannel>& channel)
{
    const QString ref = nextRef();
    channel->m_joinRef = ref;
    const std::weak_ptr<RealtimeChannel> weak = channel;
    // The token may need a refresh first; the join goes out once it is known, unless the
    // channel was removed, or the connection dropped or joined it again meanwhile.
    startTask(m_clock, this, QStringLiteral("realtime join token"),
              [this, weak, ref](TaskContext context) -> QCoro::Task<> {
                  QString token = m_endpoint.publishableKey;
                  // Held here: the client may go while the token is refreshed.
                  if (const std::shared_ptr<BackendSession> session = m_session) {
                      try {
                          QCoro::Task<std::optional<QString>> validating = session->validAccessToken();
                          if (const std::optional<QString> valid = co_await std::move(validating))
                              token = *valid;
                      } catch (const std::exception& error) {
                          qCInfo(lcBackend) << "realtime join without a fresh token:" << error.what();
                          if (session->tokens())
                              token = session->tokens()->accessToken;
                      }
                      // The client went meanwhile: its destruction cancelled this task.
                      if (context.isCancelled())
                          co_return;
                  }
                  const auto channel = weak.lock();
                  if (!channel || !m_connected || channel->m_joinRef != ref ||
                      findChannel(channel->topic()) != channel)
                      co_return;
                  Json payload = Json::object();
                  payload["config"] = channel->joinConfig();
                  payload["access_token"] = token.toStdString();
                  sendMessage(channel->topic(), QStringLiteral("phx_join"), payload, ref, ref);
              });
}

void RealtimeClient::sendMessage(const QString& topic, const QString& event, const Json& payload,
                                 const QString& ref, const std::optional<QString>& joinRef)
{
    if (!m_socket || !m_connected)
        return;
    Json message = Json::object();
    message["topic"] = topic.toStdString();
    message["event"] = event.toStdString();
    message["payload"] = payload;
    message["ref"] = ref.toStdString();
    message["join_ref"] = joinRef ? Json(joinRef->toStdString()) : Json(nullptr);
    m_socket->sendTextMessage(QString::fromStdString(message.dump()));
}

void RealtimeClient::handleText(const QString& text)
{
    RealtimeMessage message;
    try {
        message = RealtimeMessage::decode(text.toUtf8());
    } catch (const DecodeError& error) {
        qCWarning(lcBackend) << "realtime message is not a JSON object:" << error.what();
        return;
    }
    if (message.event == QLatin1String("phx_reply")) {
        handleReply(message.topic, message.ref, message.payload);
        return;
    }
    const std::shared_ptr<RealtimeChannel> channel = findChannel(message.topic);
    if (!channel)
        return;
    if (message.event == QLatin1String("broadcast")) {
        if (channel->state() == RealtimeChannel::State::joined && message.payload.is_object())
            channel->deliverBroadcast(message.payload);
    } else if (message.event == QLatin1String("presence_state") ||
               message.event == QLatin1String("presence_diff")) {
        handlePresence(channel, message.event, message.joinRef, message.payload);
    } else if (message.event == QLatin1String("phx_error") || message.event == QLatin1String("phx_close")) {
        // Only the current join's end counts; a late close of an earlier join changes nothing.
        if (message.joinRef.isEmpty() || channel->m_joinRef == message.joinRef)
            handleChannelFailure(channel);
    }
}

void RealtimeClient::handleReply(const QString& topic, const QString& ref, const Json& payload)
{
    if (topic == realtimePhoenixTopic) {
        if (m_pendingHeartbeat == ref)
            m_pendingHeartbeat.reset();
        return;
    }
    const std::shared_ptr<RealtimeChannel> channel = findChannel(topic);
    if (channel && channel->m_joinRef == ref)
        handleJoinReply(channel, payload);
}

void RealtimeClient::handleJoinReply(const std::shared_ptr<RealtimeChannel>& channel, const Json& payload)
{
    const bool wasRejoining = channel->state() == RealtimeChannel::State::rejoining;
    if (realtimeText(payload, "status") == QLatin1String("ok")) {
        channel->setState(RealtimeChannel::State::joined);
        // The service forgot this client's presence with the connection or join it lost.
        sendTrack(channel);
        channel->settleJoin(std::nullopt);
        if (wasRejoining) {
            bool allJoined = true;
            for (const auto& [topic, other] : m_channels)
                allJoined = allJoined && other->state() == RealtimeChannel::State::joined;
            if (allJoined)
                Q_EMIT rejoined();
        }
        return;
    }
    const QString reason = realtimeRefusalReason(payload);
    qCInfo(lcBackend) << "realtime join of" << channel->topic() << "refused:" << reason;
    channel->m_joinRef.reset();
    if (channel->m_joinWait) {
        // A first join answers its caller, which forgets the channel.
        channel->settleJoin(RealtimeError(RealtimeError::Kind::joinRefused, channel->topic(), reason));
        return;
    }
    handleChannelFailure(channel);
}

void RealtimeClient::handlePresence(const std::shared_ptr<RealtimeChannel>& channel, const QString& event,
                                    const QString& joinRef, const Json& payload)
{
    // Presence of an earlier join, or of a channel not joined now, is no longer this one's.
    if (channel->state() != RealtimeChannel::State::joined ||
        (!joinRef.isEmpty() && channel->m_joinRef != joinRef))
        return;
    channel->deliverPresence(event == QLatin1String("presence_state")
                                 ? channel->m_presence.sync(payload)
                                 : channel->m_presence.applyDiff(payload));
}

void RealtimeClient::handleChannelFailure(const std::shared_ptr<RealtimeChannel>& channel)
{
    channel->m_joinRef.reset();
    channel->setState(RealtimeChannel::State::rejoining);
    const std::weak_ptr<RealtimeChannel> weak = channel;
    const Duration delay = reconnectBackoff().back();
    singleShot(m_clock, delay, this, [this, weak] {
        const auto channel = weak.lock();
        if (channel && m_connected && channel->state() == RealtimeChannel::State::rejoining &&
            !channel->m_joinRef && findChannel(channel->topic()) == channel)
            sendJoin(channel);
    });
}

void RealtimeClient::pushAccessToken()
{
    if (!m_connected || !m_session || !m_session->tokens())
        return;
    Json payload = Json::object();
    payload["access_token"] = m_session->tokens()->accessToken.toStdString();
    for (const auto& channel : channels())
        if (channel->state() == RealtimeChannel::State::joined && channel->m_joinRef)
            sendMessage(channel->topic(), QStringLiteral("access_token"), payload, nextRef(),
                        channel->m_joinRef);
}

QString RealtimeClient::nextRef()
{
    return QString::number(m_nextRef++);
}

} // namespace plumora
