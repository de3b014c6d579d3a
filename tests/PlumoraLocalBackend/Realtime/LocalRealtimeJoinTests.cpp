#include "RealtimeHubFixture.h"

namespace plumora::testing {
namespace {

const QString userA = QStringLiteral("0b5c3f5e-6a1d-4c6e-9a51-1f2d3c4b5a61");
const QString userB = QStringLiteral("7d2e9c41-3b8a-4f60-8e1d-5a4b3c2d1e0f");

using RealtimeJoins = RealtimeHubTest;

TEST_F(RealtimeJoins, AnAcceptedJoinEchoesItsRefsAndSendsThePresenceState)
{
    const Client guest = connect();
    ASSERT_EQ(join(guest, room, QString::fromLatin1(key), {}, QStringLiteral("3")), QStringLiteral("ok"));

    const Json reply = *guest.peer->replyTo(QStringLiteral("3"));
    EXPECT_EQ(reply["topic"], room.toStdString());
    EXPECT_EQ(reply["join_ref"], "3");
    EXPECT_EQ(reply["payload"]["response"]["postgres_changes"], Json::array());
    const std::vector<Json> state = guest.peer->sent(room, QStringLiteral("presence_state"));
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["payload"], Json::object());
    EXPECT_EQ(state[0]["join_ref"], "3");

    ASSERT_EQ(hub.joins().size(), 1u);
    EXPECT_EQ(hub.joins()[0].connection, guest.id);
    EXPECT_EQ(hub.joins()[0].joinRef, QStringLiteral("3"));
    EXPECT_EQ(hub.joins()[0].accessToken, QString::fromLatin1(key));
    EXPECT_FALSE(hub.joins()[0].isPrivate);
    EXPECT_EQ(hub.activeJoins(room), 1);
    EXPECT_TRUE(hub.violations().empty());
}

TEST_F(RealtimeJoins, ASignedInUserJoinsAPrivateChannel)
{
    const Client user = connect();
    EXPECT_EQ(join(user, room, tokenFor(userA), {.isPrivate = true}), QStringLiteral("ok"));
    EXPECT_TRUE(hub.joins()[0].isPrivate);
    EXPECT_EQ(hub.activeJoins(room), 1);
}

TEST_F(RealtimeJoins, RefusedJoinsCarryTheReasonTheClientShows)
{
    const LocalJwt otherInstall(QByteArray("another secret"));
    const QString forged = QString::fromLatin1(
        otherInstall.sign({{"sub", userA.toStdString()}, {"exp", clock.now().toSecsSinceEpoch() + 3600}}));
    hub.refuseJoins(QStringLiteral("realtime:closed"),
                    QStringLiteral("permission denied for table messages"));
    struct Row
    {
        const char* name;
        QString topic;
        QString token;
        bool isPrivate;
        QString reason;
    };
    const Row rows[] = {
        {"a guest on a private channel", room, QString::fromLatin1(key), true,
         QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic")},
        {"an expired token", room, tokenFor(userA, seconds(-30)), true,
         QStringLiteral("InvalidJWTToken: Token has expired 30 seconds ago")},
        {"a token another install signed", room, forged, false,
         QStringLiteral("InvalidJWTToken: invalid JWT: signature is invalid")},
        {"a token that is not a JWT", room, QStringLiteral("not-a-token"), false,
         QStringLiteral("InvalidJWTToken: invalid JWT")},
        {"a topic the test refuses", QStringLiteral("realtime:closed"), tokenFor(userA), true,
         QStringLiteral("permission denied for table messages")},
        {"a topic outside realtime", QStringLiteral("lobby"), tokenFor(userA), false,
         QStringLiteral("unmatched topic")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Client client = connect();
        EXPECT_EQ(joinRefusal(client, row.topic, row.token, {.isPrivate = row.isPrivate}), row.reason);
        EXPECT_TRUE(client.peer->sent(row.topic, QStringLiteral("presence_state")).empty());
        EXPECT_EQ(hub.activeJoins(row.topic), 0);
    }
    hub.allowJoins(QStringLiteral("realtime:closed"));
    EXPECT_EQ(join(connect(), QStringLiteral("realtime:closed"), tokenFor(userA), {.isPrivate = true}),
              QStringLiteral("ok"));
}

TEST_F(RealtimeJoins, UnansweredJoinsAreRecordedButNotAccepted)
{
    hub.setJoinsAnswered(false);
    const Client guest = connect();
    EXPECT_EQ(join(guest, room, QString::fromLatin1(key), {}), QString());
    EXPECT_TRUE(guest.peer->frames.empty());
    EXPECT_EQ(hub.joins().size(), 1u);
    EXPECT_EQ(hub.activeJoins(room), 0);
}

TEST_F(RealtimeJoins, HeartbeatsAreAnsweredOnThePhoenixTopicUnlessSilenced)
{
    const Client client = connect();
    send(client, QStringLiteral("phoenix"), QStringLiteral("heartbeat"), Json::object(), QStringLiteral("7"));
    const std::optional<Json> reply = client.peer->replyTo(QStringLiteral("7"));
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["topic"], "phoenix");
    EXPECT_EQ((*reply)["payload"]["status"], "ok");

    hub.setHeartbeatsAnswered(false);
    send(client, QStringLiteral("phoenix"), QStringLiteral("heartbeat"), Json::object(), QStringLiteral("8"));
    EXPECT_FALSE(client.peer->replyTo(QStringLiteral("8")));
    EXPECT_EQ(hub.heartbeats(), 2);
}

TEST_F(RealtimeJoins, ALeaveIsAnsweredAndClosesThatJoinOnly)
{
    const Client client = connect();
    join(client, room, QString::fromLatin1(key), {}, QStringLiteral("1"));
    join(client, QStringLiteral("realtime:hall"), QString::fromLatin1(key), {}, QStringLiteral("2"));
    send(client, room, QStringLiteral("phx_leave"), Json::object(), QStringLiteral("3"), QStringLiteral("1"));

    EXPECT_EQ(client.peer->replyTo(QStringLiteral("3")).value()["payload"]["status"], "ok");
    const std::vector<Json> closes = client.peer->sent(room, QStringLiteral("phx_close"));
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["join_ref"], "1");
    EXPECT_EQ(hub.leaves(), std::vector<QString>{room});
    EXPECT_EQ(hub.activeJoins(room), 0);
    EXPECT_EQ(hub.activeJoins(QStringLiteral("realtime:hall")), 1);
}

TEST_F(RealtimeJoins, JoiningATopicAgainClosesTheEarlierJoinByItsRef)
{
    const Client client = connect();
    join(client, room, QString::fromLatin1(key), {}, QStringLiteral("1"));
    ASSERT_EQ(join(client, room, QString::fromLatin1(key), {}, QStringLiteral("5")), QStringLiteral("ok"));
    const std::vector<Json> closes = client.peer->sent(room, QStringLiteral("phx_close"));
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["join_ref"], "1");
    EXPECT_EQ(hub.activeJoins(room), 1);
}

TEST_F(RealtimeJoins, AMemberWhoseTokenRunsOutIsShutOutOfTheChannel)
{
    const Client client = connect();
    join(client, room, tokenFor(userA, seconds(60)), {.isPrivate = true}, QStringLiteral("4"));
    advance(seconds(59));
    EXPECT_EQ(hub.activeJoins(room), 1);
    advance(seconds(1));

    EXPECT_EQ(hub.activeJoins(room), 0);
    const std::vector<Json> system = client.peer->sent(room, QStringLiteral("system"));
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0]["payload"]["status"], "error");
    EXPECT_EQ(system[0]["payload"]["channel"], "room");
    EXPECT_EQ(system[0]["join_ref"], "4");
    const std::vector<Json> closes = client.peer->sent(room, QStringLiteral("phx_close"));
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["join_ref"], "4") << "the client rejoins only when the close is its current join's";
    EXPECT_FALSE(client.peer->closedWith) << "the connection itself stays";
}

TEST_F(RealtimeJoins, APushedFreshTokenKeepsTheMemberPastTheFirstTokensEnd)
{
    const Client client = connect();
    join(client, room, tokenFor(userA, seconds(60)), {.isPrivate = true}, QStringLiteral("1"));
    advance(seconds(30));
    const QString fresh = tokenFor(userA);
    send(client, room, QStringLiteral("access_token"), {{"access_token", fresh.toStdString()}},
         QStringLiteral("2"), QStringLiteral("1"));
    advance(seconds(60));

    EXPECT_EQ(hub.activeJoins(room), 1);
    EXPECT_TRUE(client.peer->sent(room, QStringLiteral("phx_close")).empty());
    EXPECT_EQ(hub.pushedTokens(), std::vector<QString>{fresh});
}

TEST_F(RealtimeJoins, APushedTokenThatDoesNotHoldShutsTheMemberOut)
{
    struct Row
    {
        const char* name;
        QString token;
        QString message;
    };
    const Row rows[] = {
        {"an expired token", tokenFor(userA, seconds(-5)), QStringLiteral("Token has expired 5 seconds ago")},
        {"a token that is not a JWT", QStringLiteral("garbage"),
         QStringLiteral("Received an invalid access token from client: invalid JWT")},
        {"a signed-out client on a private channel", QString::fromLatin1(key),
         QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Client client = connect();
        join(client, room, tokenFor(userA), {.isPrivate = true}, QStringLiteral("1"));
        send(client, room, QStringLiteral("access_token"), {{"access_token", row.token.toStdString()}},
             QStringLiteral("2"), QStringLiteral("1"));
        const std::vector<Json> system = client.peer->sent(room, QStringLiteral("system"));
        ASSERT_EQ(system.size(), 1u);
        EXPECT_EQ(system[0]["payload"]["message"], row.message.toStdString());
        EXPECT_EQ(client.peer->sent(room, QStringLiteral("phx_close")).size(), 1u);
        EXPECT_EQ(hub.activeJoins(room), 0);
    }
}

TEST_F(RealtimeJoins, AChannelRuleAdmitsOnlyTheUsersItNamesWhateverTheJoinAsks)
{
    const QString guarded = QStringLiteral("realtime:pair:ab");
    hub.addPrivateChannelRule(QStringLiteral("pair:"), [](const QString& user, const QString& rest) {
        return rest == QLatin1String("ab") && user == userA;
    });
    const Client member = connect();
    EXPECT_EQ(join(member, guarded, tokenFor(userA), {.isPrivate = true}), QStringLiteral("ok"));

    const QString refused =
        QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic");
    const Client strangers[] = {connect(), connect(), connect(), connect()};
    EXPECT_EQ(joinRefusal(strangers[0], guarded, tokenFor(userB), {.isPrivate = true}), refused);
    EXPECT_EQ(joinRefusal(strangers[1], guarded, tokenFor(userB), {.isPrivate = false}), refused)
        << "a public join of a guarded name cannot listen in";
    EXPECT_EQ(joinRefusal(strangers[2], guarded, QString::fromLatin1(key), {.isPrivate = false}), refused);
    EXPECT_EQ(hub.activeJoins(guarded), 1);

    // A token of another user pushed on the member's join shuts it out.
    send(member, guarded, QStringLiteral("access_token"), {{"access_token", tokenFor(userB).toStdString()}},
         QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(member.peer->sent(guarded, QStringLiteral("phx_close")).size(), 1u);
    EXPECT_EQ(hub.activeJoins(guarded), 0);

    // Other names keep the plain private rule.
    EXPECT_EQ(join(strangers[3], room, tokenFor(userB), {.isPrivate = true}), QStringLiteral("ok"));
}

TEST_F(RealtimeJoins, NothingWaitsOnTheClockUnlessASignedInMemberDoes)
{
    const Client guest = connect();
    join(guest, room, QString::fromLatin1(key), {});
    EXPECT_EQ(clock.pendingTimerCount(), 0);

    const Client user = connect();
    join(user, room, tokenFor(userA), {.isPrivate = true});
    EXPECT_EQ(clock.pendingTimerCount(), 1);
    hub.closed(user.id);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST_F(RealtimeJoins, MalformedMessagesAreAnsweredAndHarmNoOtherConnection)
{
    const Client bystander = connect();
    join(bystander, room, QString::fromLatin1(key), {});
    const Client sender = connect();
    join(sender, room, QString::fromLatin1(key), {});
    struct Row
    {
        const char* name;
        QString text;
        std::string answeredTopic;
    };
    const Row rows[] = {
        {"not JSON", QStringLiteral("{\"topic\":"), "phoenix"},
        {"not an object", QStringLiteral("[null, \"1\", \"realtime:room\", \"phx_join\", {}]"), "phoenix"},
        {"no event", QStringLiteral(R"({"topic":"realtime:room","payload":{},"ref":"4"})"), "realtime:room"},
        {"an event nobody serves", QStringLiteral(R"({"topic":"realtime:room","event":"shout","ref":"5"})"),
         "realtime:room"},
        {"a broadcast on a topic not joined",
         QStringLiteral(R"({"topic":"realtime:hall","event":"broadcast","payload":{},"ref":"6"})"),
         "realtime:hall"},
        {"a presence event nobody serves",
         QStringLiteral(
             R"({"topic":"realtime:room","event":"presence","payload":{"event":"wave"},"ref":"7"})"),
         "realtime:room"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sender.peer->frames.clear();
        hub.receive(sender.id, row.text);
        ASSERT_FALSE(sender.peer->frames.empty());
        EXPECT_EQ(sender.peer->frames.front()["topic"], row.answeredTopic);
        EXPECT_EQ(sender.peer->frames.front()["event"], "phx_reply");
    }
    EXPECT_FALSE(hub.violations().empty());
    EXPECT_FALSE(bystander.peer->closedWith);
    EXPECT_FALSE(sender.peer->closedWith);
    EXPECT_EQ(hub.broadcast(room, QStringLiteral("ping"), Json::object()), 2);
}

} // namespace
} // namespace plumora::testing
