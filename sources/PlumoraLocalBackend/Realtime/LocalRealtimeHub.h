#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeConnection.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimePresence.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <vector>

namespace plumora {

class LocalJwt;
struct LocalRealtimeAccess;
struct LocalRealtimeFrame;
struct LocalRealtimeUserBroadcast;

// One WebSocket connection as the hub sees it; the transport implements it.
class LocalRealtimePeer
{
public:
    virtual ~LocalRealtimePeer() = default;
    virtual void sendText(const QString& text) = 0;
    virtual void sendBinary(const QByteArray& bytes) = 0;
    virtual void close(int code, const QString& reason) = 0;
};

// "/realtime/v1/websocket": Phoenix channels (join, leave, heartbeat, broadcast, presence,
// access-token pushes) in the JSON form the connection's "vsn" asks for, and in "2.0.0" the
// binary frames of users' broadcasts. The transport has checked
// the key before it opens a connection here. A join of a private channel needs a signed-in
// token, and the user that token names must pass the channel's rule when one is set; a member
// whose token runs out, or whose pushed token names a user the rule refuses, is shut out of
// the channel ("system" then "phx_close") and rejoins with a fresh one. Nothing runs while nobody is
// connected: the only timers are the token expiries of signed-in members. Main thread.
class LocalRealtimeHub : public QObject
{
    Q_OBJECT

public:
    // Where a server broadcast's members sit in the delivered message: under "payload", as the
    // hosted service sends them, or beside "type" and "event".
    enum class Placement { inPayload, topLevel };

    struct Join
    {
        int connection = 0;
        QString topic;
        QString joinRef;
        QString accessToken;
        bool isPrivate = false;
    };

    // On `serverOnlyTopics` only broadcast() publishes: a connection's broadcast there is
    // refused, so no member can speak as another in what the server relays.
    struct Parts
    {
        LocalJwt& jwt;
        Clock& clock;
        QStringList serverOnlyTopics = {};
    };

    explicit LocalRealtimeHub(Parts parts, QObject* parent = nullptr);
    ~LocalRealtimeHub() override;

    // A new connection; answers its id for the calls below. The peer outlives the id. The
    // transport has refused a "vsn" the service does not speak.
    int open(LocalRealtimePeer& peer, const QUrlQuery& query);
    void receive(int connection, const QString& text);
    // A binary frame: in "2.0.0", a user's broadcast (LocalRealtimeUserBroadcast); the first
    // version has none.
    void receiveBinary(int connection, const QByteArray& bytes);
    // The transport saw the connection end: its channels are left, its presence with them.
    void closed(int connection);

    // Who may be a member of a channel whose name (the topic without "realtime:") starts with
    // `namePrefix`: `rule` is asked with the user's id and the rest of the name, as a hosted
    // project's policy decides a private channel. Such a channel is private whatever the join
    // asks, so a public join cannot listen in. Private channels without a rule admit every
    // signed-in user.
    using PrivateChannelRule = std::function<bool(const QString& userId, const QString& nameRest)>;
    void addPrivateChannelRule(QString namePrefix, PrivateChannelRule rule);
    // Asks `topic`'s rule again for each of its members and shuts out at once those it now
    // refuses (their friendship ended), as a refused token push does: their broadcasts and
    // presence no longer reach the others, nor theirs them.
    void recheckMembers(const QString& topic);

    // A broadcast from the server side (a function that stored a message) to every connection
    // that joined `topic` ("realtime:<name>"). Answers how many it went to.
    int broadcast(const QString& topic, const QString& event, const Json& payload,
                  Placement placement = Placement::inPayload);
    // Closes every connection with `code` and `reason` (the server going away) and forgets
    // them; the transport's later closed() calls find nothing.
    void closeAll(int code, const QString& reason);

    int connectionCount() const { return int(m_connections.size()); }
    // Joins of `topic` accepted on a connection that is still open and not left since.
    int activeJoins(const QString& topic) const;
    // The presences tracked on `topic` now.
    int trackedPresences(const QString& topic) const;

    // Faults for tests. Joins of `topic` answered with an error carrying `reason`.
    void refuseJoins(const QString& topic, const QString& reason) { m_refusals[topic] = reason; }
    void allowJoins(const QString& topic) { m_refusals.erase(topic); }
    // Joins are recorded but never answered (nor accepted).
    void setJoinsAnswered(bool answered) { m_answerJoins = answered; }
    void setHeartbeatsAnswered(bool answered) { m_answerHeartbeats = answered; }

    // Records for tests, kept only while recording is on (off by default: a long-running
    // program would keep every token it was sent).
    void setRecording(bool recording) { m_recording = recording; }
    // Every join received, accepted or not, in order.
    const std::vector<Join>& joins() const { return m_joins; }
    // The topics of the leaves received, in order.
    const std::vector<QString>& leaves() const { return m_leaves; }
    // Access tokens pushed by clients, in order.
    const std::vector<QString>& pushedTokens() const { return m_pushedTokens; }
    // What a client sent against the protocol (a message that is not JSON, one without a ref,
    // an event nobody serves).
    const std::vector<QString>& violations() const { return m_violations; }
    int heartbeats() const { return m_heartbeats; }

private:
    void handle(int connection, const LocalRealtimeFrame& frame);
    void join(int connection, const LocalRealtimeFrame& frame);
    void leave(int connection, const LocalRealtimeFrame& frame);
    // `binary` is the push when the broadcast came as one.
    void relayBroadcast(int connection, const LocalRealtimeFrame& frame,
                        const LocalRealtimeUserBroadcast* binary = nullptr);
    void updatePresence(int connection, const LocalRealtimeFrame& frame);
    void updateToken(int connection, const LocalRealtimeFrame& frame);
    void answerMalformed(int connection, const QString& fault, const LocalRealtimeFrame& partial);

    // Takes the member's user from `access` and arms the end of its token.
    void applyAccess(int connection, const QString& topic, const LocalRealtimeAccess& access);
    // Ends a membership from the server side: "system" with `message`, then "phx_close".
    void shutOut(int connection, const QString& topic, const QString& message);
    // Forgets a membership and tells the others what presence it took with it.
    void dropMembership(int connection, const QString& topic);
    void sendPresenceDiff(const QString& topic, const LocalRealtimePresence::Diff& diff);

    void send(int connection, const LocalRealtimeFrame& frame);
    LocalRealtimeMembership* membership(int connection, const QString& topic);
    std::vector<int> members(const QString& topic) const;
    void recordViolation(const QString& violation);
    // The rule of `topic`'s name, if any.
    const PrivateChannelRule* ruleOf(const QString& topic, QString* nameRest) const;

    LocalJwt& m_jwt;
    Clock& m_clock;
    const QStringList m_serverOnlyTopics;
    std::vector<std::pair<QString, PrivateChannelRule>> m_privateRules;
    std::map<int, LocalRealtimeConnection> m_connections;
    std::map<QString, LocalRealtimePresence> m_presence; // by topic, while someone is tracked
    int m_nextConnection = 1;
    quint64 m_nextPresenceRef = 1;

    std::map<QString, QString> m_refusals;
    bool m_answerJoins = true;
    bool m_answerHeartbeats = true;
    bool m_recording = false;
    std::vector<Join> m_joins;
    std::vector<QString> m_leaves;
    std::vector<QString> m_pushedTokens;
    std::vector<QString> m_violations;
    int m_heartbeats = 0;
};

} // namespace plumora
