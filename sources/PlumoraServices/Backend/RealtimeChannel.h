#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/RealtimePresence.h"

#include <QObject>
#include <QString>

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace plumora {

class RealtimeClient;

struct RealtimeChannelOptions
{
    // Private channels are authorised by the backend's policies for the joining user.
    bool isPrivate = false;
};

// Why a join did not succeed.
class RealtimeError : public PlumoraError
{
public:
    enum class Kind {
        joinRefused, // the service answered the join with an error; reason() holds its words
        timedOut,    // no answer to the join in time
        removed,     // the channel was removed while the join was waiting
    };

    RealtimeError(Kind kind, QString topic, QString reason);

    Kind kind() const { return m_kind; }
    const QString& topic() const { return m_topic; }
    // The service's reason, as it gave it; empty unless joinRefused.
    const QString& reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_topic;
    QString m_reason;
};

// One channel of the realtime socket. Handlers of a broadcast event are called with the
// broadcast message as delivered: the object that carries "type", "event" and "payload".
// Presence handlers hear every change of the channel's presence; the presences already there
// when the channel is joined arrive as joins. Made and joined through RealtimeClient. Main
// thread.
class RealtimeChannel : public QObject
{
    Q_OBJECT

public:
    enum class State { closed, joining, joined, rejoining, leaving };
    Q_ENUM(State)

    using BroadcastHandler = std::function<void(const Json& message)>;
    using PresenceHandler = std::function<void(const RealtimePresenceChange& change)>;
    using HandlerId = std::uint64_t;

    RealtimeChannel(QString name, RealtimeChannelOptions options);
    ~RealtimeChannel() override;

    const QString& name() const { return m_name; }
    // "realtime:<name>".
    QString topic() const { return QStringLiteral("realtime:") + m_name; }
    const RealtimeChannelOptions& options() const { return m_options; }
    State state() const { return m_state; }

    // Hears every broadcast of `event` from now on, in the order they arrive. Open the handlers
    // before joining, so that nothing sent right after the join is missed.
    HandlerId onBroadcast(const QString& event, BroadcastHandler handler);
    // Hears every presence change from now on; open it before joining, like a broadcast handler.
    HandlerId onPresence(PresenceHandler handler);
    // Removes a broadcast or presence handler.
    void removeHandler(HandlerId id);

    // The presences known on the channel now.
    std::vector<RealtimePresence> presences() const { return m_presence.presences(); }
    // What this client tracks here, kept to track it again after a rejoin; none before track().
    const std::optional<Json>& trackedState() const { return m_trackedState; }

    // The join payload's "config" object.
    Json joinConfig() const;

Q_SIGNALS:
    void stateChanged(plumora::RealtimeChannel::State state);

private:
    friend class RealtimeClient;

    struct JoinWait
    {
        bool settled = false;
        std::optional<RealtimeError> failure;
        std::coroutine_handle<> handle;
    };

    void setState(State state);
    void deliverBroadcast(const Json& message);
    void deliverPresence(const RealtimePresenceChange& change);
    void settleJoin(std::optional<RealtimeError> failure);

    QString m_name;
    RealtimeChannelOptions m_options;
    State m_state = State::closed;
    std::map<HandlerId, std::pair<QString, BroadcastHandler>> m_handlers;
    std::map<HandlerId, PresenceHandler> m_presenceHandlers;
    RealtimePresenceState m_presence;
    std::optional<Json> m_trackedState;
    HandlerId m_nextHandler = 1;
    // The ref of the join in flight, which later messages of this join carry as "join_ref".
    std::optional<QString> m_joinRef;
    std::shared_ptr<JoinWait> m_joinWait;
};

} // namespace plumora
