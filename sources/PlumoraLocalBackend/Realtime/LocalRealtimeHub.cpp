#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"

#include "PlumoraLocalBackend/Realtime/LocalRealtimeAccess.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeUserBroadcast.h"

#include <QUuid>

namespace plumora {

namespace {

const QString hubPhoenixTopic = QStringLiteral("phoenix");
const QString hubTopicPrefix = QStringLiteral("realtime:");
const QString hubUnmatchedTopic = QStringLiteral("unmatched topic");
const QString hubUnauthorized =
    QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic");
const QString hubWriteUnauthorized =
    QStringLiteral("Unauthorized: You do not have permissions to write to this Channel topic");

bool hubFlag(const Json& object, const char* key)
{
    if (!object.is_object())
        return false;
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const Json& hubMember(const Json& object, const char* key)
{
    static const Json none = Json::object();
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : none;
}

} // namespace

LocalRealtimeHub::LocalRealtimeHub(Parts parts, QObject* parent)
    : QObject(parent), m_jwt(parts.jwt), m_clock(parts.clock),
      m_serverOnlyTopics(std::move(parts.serverOnlyTopics))
{
}

LocalRealtimeHub::~LocalRealtimeHub() = default;

int LocalRealtimeHub::open(LocalRealtimePeer& peer, const QUrlQuery& query)
{
    const int id = m_nextConnection++;
    LocalRealtimeConnection& connection = m_connections[id];
    connection.peer = &peer;
    connection.publishableKey = query.queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded);
    connection.version = localRealtimeVersion(query.queryItemValue(QStringLiteral("vsn"), QUrl::FullyDecoded))
                             .value_or(LocalRealtimeVersion::objects);
    return id;
}

void LocalRealtimeHub::receive(int connection, const QString& text)
{
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return;
    QString fault;
    LocalRealtimeFrame partial;
    const std::optional<LocalRealtimeFrame> frame =
        LocalRealtimeFrame::parse(text, found->second.version, &fault, &partial);
    if (!frame) {
        answerMalformed(connection, fault, partial);
        return;
    }
    if (frame->refText().isEmpty())
        recordViolation(QStringLiteral("%1 without a ref").arg(frame->event));
    handle(connection, *frame);
}

void LocalRealtimeHub::receiveBinary(int connection, const QByteArray& bytes)
{
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return;
    if (found->second.version != LocalRealtimeVersion::arrays) {
        answerMalformed(connection, QStringLiteral("a binary message on a socket of the first version"), {});
        return;
    }
    QString fault;
    LocalRealtimeFrame partial;
    const std::optional<LocalRealtimeUserBroadcast> push =
        LocalRealtimeUserBroadcast::parsePush(bytes, &fault, &partial);
    if (!push) {
        answerMalformed(connection, fault, partial);
        return;
    }
    const LocalRealtimeFrame request = push->request();
    if (request.refText().isEmpty())
        recordViolation(QStringLiteral("a user broadcast push without a ref"));
    if (!membership(connection, request.topic))
        send(connection, LocalRealtimeFrame::refusal(request, hubUnmatchedTopic));
    else
        relayBroadcast(connection, request, &*push);
}

void LocalRealtimeHub::closed(int connection)
{
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return;
    std::vector<QString> topics;
    for (const auto& [topic, membership] : found->second.channels)
        topics.push_back(topic);
    for (const QString& topic : topics)
        dropMembership(connection, topic);
    m_connections.erase(connection);
}

void LocalRealtimeHub::closeAll(int code, const QString& reason)
{
    // Everyone goes at once, so nobody is left to hear presence leave.
    const std::map<int, LocalRealtimeConnection> connections = std::exchange(m_connections, {});
    m_presence.clear();
    for (const auto& [id, connection] : connections)
        connection.peer->close(code, reason);
}

void LocalRealtimeHub::handle(int connection, const LocalRealtimeFrame& frame)
{
    if (frame.topic == hubPhoenixTopic) {
        if (frame.event != QLatin1String("heartbeat")) {
            recordViolation(QStringLiteral("unexpected event %1 on %2").arg(frame.event, frame.topic));
            send(connection, LocalRealtimeFrame::refusal(frame, hubUnmatchedTopic));
            return;
        }
        ++m_heartbeats;
        if (m_answerHeartbeats)
            send(connection, LocalRealtimeFrame::reply(frame, true));
        return;
    }
    if (frame.event == QLatin1String("phx_join"))
        join(connection, frame);
    else if (frame.event == QLatin1String("phx_leave"))
        leave(connection, frame);
    else if (frame.event == QLatin1String("access_token"))
        updateToken(connection, frame);
    else if (!membership(connection, frame.topic))
        send(connection, LocalRealtimeFrame::refusal(frame, hubUnmatchedTopic));
    else if (frame.event == QLatin1String("broadcast"))
        relayBroadcast(connection, frame);
    else if (frame.event == QLatin1String("presence"))
        updatePresence(connection, frame);
    else {
        recordViolation(QStringLiteral("unexpected event %1 on %2").arg(frame.event, frame.topic));
        send(connection, LocalRealtimeFrame::refusal(frame, QStringLiteral("unknown event")));
    }
}

void LocalRealtimeHub::join(int connection, const LocalRealtimeFrame& frame)
{
    const Json& config = hubMember(frame.payload, "config");
    const QString token = localRealtimeText(frame.payload, "access_token");
    if (m_recording)
        m_joins.push_back(
            Join{connection, frame.topic, frame.joinRefText(), token, hubFlag(config, "private")});
    if (frame.joinRefText() != frame.refText())
        recordViolation(QStringLiteral("a join whose join_ref is not its ref"));
    if (!m_answerJoins)
        return;

    // A second join of a topic on one connection replaces the first, whose close the client
    // tells apart by its join ref.
    if (const LocalRealtimeMembership* earlier = membership(connection, frame.topic)) {
        const QString earlierRef = earlier->joinRef;
        dropMembership(connection, frame.topic);
        send(connection,
             LocalRealtimeFrame::push(frame.topic, QStringLiteral("phx_close"), Json::object(), earlierRef));
    }

    if (!frame.topic.startsWith(hubTopicPrefix)) {
        send(connection, LocalRealtimeFrame::refusal(frame, hubUnmatchedTopic));
        return;
    }
    if (const auto refusal = m_refusals.find(frame.topic); refusal != m_refusals.end()) {
        send(connection, LocalRealtimeFrame::refusal(frame, refusal->second));
        return;
    }
    const LocalRealtimeAccess access =
        checkLocalRealtimeAccess(m_jwt, m_clock.now(), token, m_connections.at(connection).publishableKey);
    if (!access.accepted) {
        send(connection,
             LocalRealtimeFrame::refusal(frame, QStringLiteral("InvalidJWTToken: ") + access.refusal));
        return;
    }
    QString nameRest;
    const PrivateChannelRule* rule = ruleOf(frame.topic, &nameRest);
    const bool isPrivate = hubFlag(config, "private") || rule;
    if (isPrivate && (!access.isSignedIn() || (rule && !(*rule)(access.userId, nameRest)))) {
        send(connection, LocalRealtimeFrame::refusal(frame, hubUnauthorized));
        return;
    }

    LocalRealtimeMembership& member = m_connections.at(connection).channels[frame.topic];
    member.joinRef = frame.joinRefText();
    member.isPrivate = isPrivate;
    member.broadcastSelf = hubFlag(hubMember(config, "broadcast"), "self");
    member.broadcastAck = hubFlag(hubMember(config, "broadcast"), "ack");
    member.presenceKey = localRealtimeText(hubMember(config, "presence"), "key");
    // Without a key of its own, a member is told apart by one the service makes up.
    if (member.presenceKey.isEmpty())
        member.presenceKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString joinRef = member.joinRef;
    applyAccess(connection, frame.topic, access);

    Json response = Json::object();
    response["postgres_changes"] = Json::array();
    send(connection, LocalRealtimeFrame::reply(frame, true, std::move(response)));
    const auto presence = m_presence.find(frame.topic);
    send(connection, LocalRealtimeFrame::push(
                         frame.topic, QStringLiteral("presence_state"),
                         presence == m_presence.end() ? Json::object() : presence->second.state(), joinRef));
}

void LocalRealtimeHub::leave(int connection, const LocalRealtimeFrame& frame)
{
    if (m_recording)
        m_leaves.push_back(frame.topic);
    const LocalRealtimeMembership* member = membership(connection, frame.topic);
    const QString joinRef = member ? member->joinRef : QString();
    if (member)
        dropMembership(connection, frame.topic);
    send(connection, LocalRealtimeFrame::reply(frame, true));
    if (!joinRef.isEmpty())
        send(connection,
             LocalRealtimeFrame::push(frame.topic, QStringLiteral("phx_close"), Json::object(), joinRef));
}

void LocalRealtimeHub::relayBroadcast(int connection, const LocalRealtimeFrame& frame,
                                      const LocalRealtimeUserBroadcast* binary)
{
    if (m_serverOnlyTopics.contains(frame.topic)) {
        send(connection, LocalRealtimeFrame::refusal(frame, hubWriteUnauthorized));
        return;
    }
    const LocalRealtimeMembership& sender = *membership(connection, frame.topic);
    const bool self = sender.broadcastSelf;
    const bool ack = sender.broadcastAck;
    // A binary push reaches "2.0.0" members as a binary broadcast and the others as text, when
    // its payload is JSON: raw bytes have no text form.
    const std::optional<LocalRealtimeFrame> relayed =
        binary ? binary->textBroadcast()
               : std::optional(
                     LocalRealtimeFrame::push(frame.topic, QStringLiteral("broadcast"), frame.payload));
    const QByteArray relayedBinary = binary ? binary->encodeBroadcast() : QByteArray();
    for (const int member : members(frame.topic)) {
        if (member == connection && !self)
            continue;
        const auto receiver = m_connections.find(member);
        if (receiver == m_connections.end())
            continue;
        if (binary && receiver->second.version == LocalRealtimeVersion::arrays)
            receiver->second.peer->sendBinary(relayedBinary);
        else if (relayed)
            send(member, *relayed);
    }
    if (ack)
        send(connection, LocalRealtimeFrame::reply(frame, true));
}

void LocalRealtimeHub::updatePresence(int connection, const LocalRealtimeFrame& frame)
{
    const QString event = localRealtimeText(frame.payload, "event");
    LocalRealtimePresence::Diff diff;
    if (event == QLatin1String("track")) {
        const QString key = membership(connection, frame.topic)->presenceKey;
        const auto meta = frame.payload.find("payload");
        diff = m_presence[frame.topic].track(connection, key,
                                             meta != frame.payload.end() ? *meta : Json::object(),
                                             QString::number(m_nextPresenceRef++));
    } else if (event == QLatin1String("untrack")) {
        if (const auto presence = m_presence.find(frame.topic); presence != m_presence.end()) {
            diff = presence->second.untrack(connection);
            if (presence->second.isEmpty())
                m_presence.erase(presence);
        }
    } else {
        recordViolation(QStringLiteral("unexpected presence event %1 on %2").arg(event, frame.topic));
        send(connection, LocalRealtimeFrame::refusal(frame, QStringLiteral("unknown presence event")));
        return;
    }
    send(connection, LocalRealtimeFrame::reply(frame, true));
    sendPresenceDiff(frame.topic, diff);
}

void LocalRealtimeHub::updateToken(int connection, const LocalRealtimeFrame& frame)
{
    const QString token = localRealtimeText(frame.payload, "access_token");
    if (m_recording)
        m_pushedTokens.push_back(token);
    const LocalRealtimeMembership* member = membership(connection, frame.topic);
    if (!member) {
        send(connection, LocalRealtimeFrame::refusal(frame, hubUnmatchedTopic));
        return;
    }
    const LocalRealtimeAccess access =
        checkLocalRealtimeAccess(m_jwt, m_clock.now(), token, m_connections.at(connection).publishableKey);
    if (!access.accepted) {
        const bool expired = access.refusal.startsWith(QLatin1String("Token has expired"));
        shutOut(connection, frame.topic,
                expired ? access.refusal
                        : QStringLiteral("Received an invalid access token from client: ") + access.refusal);
        return;
    }
    QString nameRest;
    const PrivateChannelRule* rule = ruleOf(frame.topic, &nameRest);
    if (member->isPrivate && (!access.isSignedIn() || (rule && !(*rule)(access.userId, nameRest)))) {
        shutOut(connection, frame.topic, hubUnauthorized);
        return;
    }
    applyAccess(connection, frame.topic, access);
}

void LocalRealtimeHub::answerMalformed(int connection, const QString& fault,
                                       const LocalRealtimeFrame& partial)
{
    recordViolation(fault);
    LocalRealtimeFrame request = partial;
    if (request.topic.isEmpty())
        request.topic = hubPhoenixTopic;
    send(connection, LocalRealtimeFrame::refusal(request, QStringLiteral("malformed message")));
}

void LocalRealtimeHub::applyAccess(int connection, const QString& topic, const LocalRealtimeAccess& access)
{
    LocalRealtimeMembership* member = membership(connection, topic);
    member->userId = access.userId;
    if (!access.expiresAt) {
        member->expiry.reset();
        return;
    }
    if (!member->expiry)
        member->expiry = std::make_unique<ClockTimer>(m_clock);
    const qint64 remaining = m_clock.now().msecsTo(*access.expiresAt);
    member->expiry->start(std::chrono::milliseconds(std::max<qint64>(0, remaining)),
                          [this, connection, topic] {
                              shutOut(connection, topic, QStringLiteral("Token has expired 0 seconds ago"));
                          });
}

void LocalRealtimeHub::shutOut(int connection, const QString& topic, const QString& message)
{
    const LocalRealtimeMembership* member = membership(connection, topic);
    if (!member)
        return;
    const QString joinRef = member->joinRef;
    dropMembership(connection, topic);
    Json system = Json::object();
    system["message"] = message.toStdString();
    system["status"] = "error";
    system["extension"] = "system";
    system["channel"] = topic.mid(hubTopicPrefix.size()).toStdString();
    send(connection, LocalRealtimeFrame::push(topic, QStringLiteral("system"), std::move(system), joinRef));
    send(connection, LocalRealtimeFrame::push(topic, QStringLiteral("phx_close"), Json::object(), joinRef));
}

void LocalRealtimeHub::dropMembership(int connection, const QString& topic)
{
    const auto found = m_connections.find(connection);
    if (found == m_connections.end() || found->second.channels.erase(topic) == 0)
        return;
    const auto presence = m_presence.find(topic);
    if (presence == m_presence.end())
        return;
    const LocalRealtimePresence::Diff diff = presence->second.untrack(connection);
    if (presence->second.isEmpty())
        m_presence.erase(presence);
    sendPresenceDiff(topic, diff);
}

void LocalRealtimeHub::sendPresenceDiff(const QString& topic, const LocalRealtimePresence::Diff& diff)
{
    if (diff.isEmpty())
        return;
    const LocalRealtimeFrame frame =
        LocalRealtimeFrame::push(topic, QStringLiteral("presence_diff"), diff.payload());
    for (const int member : members(topic))
        send(member, frame);
}

int LocalRealtimeHub::broadcast(const QString& topic, const QString& event, const Json& payload,
                                Placement placement)
{
    Json message = Json::object();
    if (placement == Placement::topLevel && payload.is_object())
        message = payload;
    else
        message["payload"] = payload;
    message["type"] = "broadcast";
    message["event"] = event.toStdString();
    const LocalRealtimeFrame frame = LocalRealtimeFrame::push(topic, QStringLiteral("broadcast"), message);
    const std::vector<int> reached = members(topic);
    for (const int member : reached)
        send(member, frame);
    return int(reached.size());
}

int LocalRealtimeHub::activeJoins(const QString& topic) const
{
    return int(members(topic).size());
}

void LocalRealtimeHub::send(int connection, const LocalRealtimeFrame& frame)
{
    const auto found = m_connections.find(connection);
    if (found != m_connections.end())
        found->second.peer->sendText(frame.encode(found->second.version));
}

LocalRealtimeMembership* LocalRealtimeHub::membership(int connection, const QString& topic)
{
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return nullptr;
    const auto member = found->second.channels.find(topic);
    return member == found->second.channels.end() ? nullptr : &member->second;
}

std::vector<int> LocalRealtimeHub::members(const QString& topic) const
{
    std::vector<int> ids;
    for (const auto& [id, connection] : m_connections)
        if (connection.channels.contains(topic))
            ids.push_back(id);
    return ids;
}

void LocalRealtimeHub::addPrivateChannelRule(QString namePrefix, PrivateChannelRule rule)
{
    m_privateRules.emplace_back(std::move(namePrefix), std::move(rule));
}

void LocalRealtimeHub::recheckMembers(const QString& topic)
{
    QString nameRest;
    const PrivateChannelRule* rule = ruleOf(topic, &nameRest);
    if (!rule)
        return;
    for (const int connection : members(topic))
        if (!(*rule)(membership(connection, topic)->userId, nameRest))
            shutOut(connection, topic, hubUnauthorized);
}

const LocalRealtimeHub::PrivateChannelRule* LocalRealtimeHub::ruleOf(const QString& topic,
                                                                     QString* nameRest) const
{
    const QString name = topic.mid(hubTopicPrefix.size());
    for (const auto& [prefix, rule] : m_privateRules) {
        if (name.startsWith(prefix)) {
            *nameRest = name.mid(prefix.size());
            return &rule;
        }
    }
    return nullptr;
}

int LocalRealtimeHub::trackedPresences(const QString& topic) const
{
    const auto presence = m_presence.find(topic);
    return presence == m_presence.end() ? 0 : presence->second.size();
}

void LocalRealtimeHub::recordViolation(const QString& violation)
{
    if (m_recording)
        m_violations.push_back(violation);
}

} // namespace plumora
