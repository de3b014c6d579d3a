#pragma once

#include "TestSupport/BackendServiceDouble.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace plumora::testing {

// The backend's realtime service on the backend double's WebSocket: Phoenix channels at
// "/realtime/v1/websocket" (heartbeats, joins checked against the double's access tokens,
// leaves, broadcasts). The server can be stopped and started again on the same port.
class RealtimeServiceDouble
{
public:
    // Where a broadcast's members sit in the delivered message.
    enum class Placement { topLevel, inPayload };

    struct Join
    {
        int connection = 0;
        QString topic;
        QString joinRef;
        QString accessToken;
        bool isPrivate = false;
    };

    explicit RealtimeServiceDouble(BackendServiceDouble& backend);

    // Joins of `topic` ("realtime:<name>") answered with an error carrying `reason`.
    void refuseJoins(const QString& topic, const QString& reason) { m_refusals[topic] = reason; }
    void allowJoins(const QString& topic) { m_refusals.erase(topic); }
    // Joins are recorded but never answered.
    void setJoinsAnswered(bool answered) { m_answerJoins = answered; }
    void setHeartbeatsAnswered(bool answered) { m_answerHeartbeats = answered; }

    // Sends a broadcast of `event` on `topic` to every open connection that joined it.
    // Returns how many connections it went to.
    int broadcast(const QString& topic, const QString& event, const Json& members,
                  Placement placement = Placement::topLevel);

    // Closes every connection ("going away") and stops listening: new connections are refused.
    void stop();
    // Listens again on the same port.
    void restart();

    // Every join received, accepted or not, in order.
    const std::vector<Join>& joins() const { return m_joins; }
    // Joins of `topic` accepted on a connection that is still open and not left since.
    int activeJoins(const QString& topic) const;
    // Leaves received, by topic.
    std::vector<QString> leaves() const { return m_leaves; }
    int heartbeats() const { return m_heartbeats; }
    // Access tokens pushed on joined channels.
    const std::vector<QString>& pushedTokens() const { return m_pushedTokens; }
    const std::vector<QString>& violations() const { return m_violations; }

private:
    WebSocketActions answer(const WebSocketMessage& message);
    WebSocketActions answerJoin(const WebSocketMessage& message, const Json& frame);

    BackendServiceDouble& m_backend;
    quint16 m_port = 0;
    std::map<QString, QString> m_refusals;
    bool m_answerJoins = true;
    bool m_answerHeartbeats = true;
    std::vector<Join> m_joins;
    // Accepted joins by (connection, topic).
    std::set<std::pair<int, QString>> m_active;
    std::vector<QString> m_leaves;
    std::vector<QString> m_pushedTokens;
    std::vector<QString> m_violations;
    int m_heartbeats = 0;
};

} // namespace plumora::testing
