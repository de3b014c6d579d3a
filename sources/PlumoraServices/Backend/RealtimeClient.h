#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/BackendExchange.h"
#include "PlumoraServices/Backend/RealtimeChannel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWebSocket;

namespace plumora {

class BackendClient;
class BackendSession;

// The backend's realtime service: Phoenix channels over one WebSocket at
// "/realtime/v1/websocket", shared by every feature that listens. The socket opens with the
// first channel and closes with the last. A channel stays wanted until it is removed: after a
// dropped connection (a close, a refused connection, a heartbeat left unanswered) the client
// reconnects after a backoff of 1, 2, 5, then 10 seconds on the clock, rejoins every wanted
// channel with the session's current access token and tracks again what it tracked there.
// Main thread.
class RealtimeClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)

public:
    static constexpr std::chrono::seconds heartbeatInterval{25};
    static constexpr std::chrono::seconds joinTimeout{10};
    // Waits before each reconnection attempt in a row; the last repeats.
    static const std::vector<Duration>& reconnectBackoff();

    // `session` may be null (then joins carry the publishable key).
    RealtimeClient(BackendEndpoint endpoint, std::shared_ptr<BackendSession> session, Clock& clock,
                   QObject* parent = nullptr);
    // Of the same backend and session as `client`.
    RealtimeClient(const BackendClient& client, Clock& clock, QObject* parent = nullptr);
    ~RealtimeClient() override;

    // "ws(s)://<host>/realtime/v1/websocket?apikey=<key>&vsn=1.0.0".
    QUrl socketUrl() const;
    bool isConnected() const { return m_connected; }
    // Reconnections scheduled since the connection was last open; picks the next backoff step.
    std::size_t reconnectAttempts() const { return m_reconnectAttempts; }

    // The channel of that name ("realtime:<name>" on the wire). A name already in use answers
    // its channel as it is: one topic is joined once per socket.
    std::shared_ptr<RealtimeChannel> channel(const QString& name, RealtimeChannelOptions options = {});
    // Joins `channel`, opening the socket when needed, and returns once the service accepted.
    // A refusal, no answer within joinTimeout or the caller's cancellation throws RealtimeError
    // (TaskCancelled for the cancellation) and forgets the channel.
    QCoro::Task<> subscribe(TaskContext context, std::shared_ptr<RealtimeChannel> channel);
    // Leaves the channel and forgets it; its handlers hear nothing more. The socket closes when
    // no channel is left.
    void removeChannel(const std::shared_ptr<RealtimeChannel>& channel);
    // Announces this client's presence on `channel` with `state` (an object), replacing what it
    // tracked there before. Sent now when the channel is joined, else at its next join; kept and
    // sent again after every rejoin until the channel is removed.
    void track(const std::shared_ptr<RealtimeChannel>& channel, Json state);
    // Sends `message` (an object) as a broadcast of `event` to the channel's other members.
    // Unacknowledged: a channel that is not joined at this moment sends nothing.
    void sendBroadcast(const std::shared_ptr<RealtimeChannel>& channel, const QString& event, Json message);
    std::vector<std::shared_ptr<RealtimeChannel>> channels() const;

Q_SIGNALS:
    void connectedChanged();
    // Every wanted channel is joined again after a reconnection.
    void rejoined();

private:
    friend class RealtimeChannel;

    void ensureSocket();
    void openSocket();
    void closeSocket();
    void handleConnected();
    void handleDisconnected();
    void handleText(const QString& text);
    void scheduleReconnect();
    void sendHeartbeat();
    void sendJoin(const std::shared_ptr<RealtimeChannel>& channel);
    void sendMessage(const QString& topic, const QString& event, const Json& payload, const QString& ref,
                     const std::optional<QString>& joinRef);
    void handleReply(const QString& topic, const QString& ref, const Json& payload);
    void handleJoinReply(const std::shared_ptr<RealtimeChannel>& channel, const Json& payload);
    void handlePresence(const std::shared_ptr<RealtimeChannel>& channel, const QString& event,
                        const QString& joinRef, const Json& payload);
    void sendTrack(const std::shared_ptr<RealtimeChannel>& channel);
    void handleChannelFailure(const std::shared_ptr<RealtimeChannel>& channel);
    void pushAccessToken();
    QString nextRef();
    std::shared_ptr<RealtimeChannel> findChannel(const QString& topic) const;

    BackendEndpoint m_endpoint;
    std::shared_ptr<BackendSession> m_session;
    Clock& m_clock;
    std::map<QString, std::shared_ptr<RealtimeChannel>> m_channels; // by topic
    std::unique_ptr<QWebSocket> m_socket;
    bool m_connected = false;
    bool m_wantsSocket = false;
    std::size_t m_reconnectAttempts = 0;
    std::optional<QString> m_pendingHeartbeat;
    std::uint64_t m_nextRef = 1;
    ClockTimer m_heartbeatTimer;
    ClockTimer m_reconnectTimer;
};

} // namespace plumora
