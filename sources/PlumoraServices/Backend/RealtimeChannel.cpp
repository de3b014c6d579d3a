#include "PlumoraServices/Backend/RealtimeChannel.h"

namespace plumora {

RealtimeError::RealtimeError(Kind kind, QString topic, QString reason)
    : PlumoraError([&] {
          switch (kind) {
          case Kind::joinRefused:
              return QStringLiteral("Joining %1 was refused: %2").arg(topic, reason).toStdString();
          case Kind::timedOut:
              return QStringLiteral("Joining %1 timed out").arg(topic).toStdString();
          case Kind::removed:
              break;
          }
          return QStringLiteral("%1 was removed while joining").arg(topic).toStdString();
      }()),
      m_kind(kind), m_topic(std::move(topic)), m_reason(std::move(reason))
{
}

RealtimeChannel::RealtimeChannel(QString name, RealtimeChannelOptions options)
    : m_name(std::move(name)), m_options(options)
{
}

RealtimeChannel::~RealtimeChannel()
{
    settleJoin(RealtimeError(RealtimeError::Kind::removed, topic(), {}));
}

RealtimeChannel::HandlerId RealtimeChannel::onBroadcast(const QString& event, BroadcastHandler handler)
{
    const HandlerId id = m_nextHandler++;
    m_handlers.emplace(id, std::make_pair(event, std::move(handler)));
    return id;
}

RealtimeChannel::HandlerId RealtimeChannel::onPresence(PresenceHandler handler)
{
    const HandlerId id = m_nextHandler++;
    m_presenceHandlers.emplace(id, std::move(handler));
    return id;
}

void RealtimeChannel::removeHandler(HandlerId id)
{
    m_handlers.erase(id);
    m_presenceHandlers.erase(id);
}

Json RealtimeChannel::joinConfig() const
{
    Json broadcast = Json::object();
    broadcast["ack"] = false;
    broadcast["self"] = false;
    Json presence = Json::object();
    presence["key"] = "";
    Json config = Json::object();
    config["broadcast"] = broadcast;
    config["presence"] = presence;
    config["postgres_changes"] = Json::array();
    config["private"] = m_options.isPrivate;
    return config;
}

void RealtimeChannel::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void RealtimeChannel::deliverBroadcast(const Json& message)
{
    const auto event = message.find("event");
    if (event == message.end() || !event->is_string())
        return;
    const QString name = QString::fromStdString(event->get<std::string>());
    // A handler may remove handlers, this one included: walk a copy of the ids.
    std::vector<HandlerId> ids;
    for (const auto& [id, entry] : m_handlers)
        if (entry.first == name)
            ids.push_back(id);
    for (HandlerId id : ids) {
        const auto found = m_handlers.find(id);
        if (found == m_handlers.end())
            continue;
        const BroadcastHandler handler = found->second.second;
        handler(message);
    }
}

void RealtimeChannel::deliverPresence(const RealtimePresenceChange& change)
{
    if (change.isEmpty())
        return;
    std::vector<HandlerId> ids;
    for (const auto& [id, handler] : m_presenceHandlers)
        ids.push_back(id);
    for (HandlerId id : ids) {
        const auto found = m_presenceHandlers.find(id);
        if (found == m_presenceHandlers.end())
            continue;
        const PresenceHandler handler = found->second;
        handler(change);
    }
}

void RealtimeChannel::settleJoin(std::optional<RealtimeError> failure)
{
    const std::shared_ptr<JoinWait> wait = std::exchange(m_joinWait, {});
    if (!wait || wait->settled)
        return;
    wait->settled = true;
    wait->failure = std::move(failure);
    if (auto handle = std::exchange(wait->handle, {}))
        handle.resume();
}

} // namespace plumora
