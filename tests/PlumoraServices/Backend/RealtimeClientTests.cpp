#include "RealtimeTestSupport.h"
#include "ServiceCallSupport.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

const QString roomTopic = QStringLiteral("realtime:room");

class Realtime : public RealtimeTest
{
protected:
    std::shared_ptr<RealtimeChannel> joinedChannel(const QString& name, bool isPrivate = true)
    {
        auto channel = client().channel(name, RealtimeChannelOptions{.isPrivate = isPrivate});
        ServiceCall<void> join(
            clock, [this, channel](TaskContext context) { return client().subscribe(context, channel); });
        join.result();
        return channel;
    }

    ServiceCall<void> subscribing(const std::shared_ptr<RealtimeChannel>& channel)
    {
        return ServiceCall<void>(
            clock, [this, channel](TaskContext context) { return client().subscribe(context, channel); });
    }

    // Collects the broadcasts of `event` on `channel`.
    std::shared_ptr<std::vector<Json>> collect(RealtimeChannel& channel, const QString& event)
    {
        auto received = std::make_shared<std::vector<Json>>();
        channel.onBroadcast(event, [received](const Json& message) { received->push_back(message); });
        return received;
    }

    static Json members(int number)
    {
        Json members = Json::object();
        members["number"] = number;
        return members;
    }
};

TEST_F(Realtime, TheSocketAddressCarriesTheKeyAndProtocolVersion)
{
    const QUrl url = client().socketUrl();
    EXPECT_EQ(url.scheme(), QStringLiteral("ws"));
    EXPECT_EQ(url.path(), QStringLiteral("/realtime/v1/websocket"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("apikey")), QLatin1String(TestBackend::publishableKey));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("vsn")), QStringLiteral("1.0.0"));
}

TEST_F(Realtime, APrivateJoinCarriesTheSignedInUsersTokenAndBroadcastsArriveInBothPlacements)
{
    auto channel = client().channel(QStringLiteral("room"), RealtimeChannelOptions{.isPrivate = true});
    auto received = collect(*channel, QStringLiteral("ping"));
    auto others = collect(*channel, QStringLiteral("other"));
    subscribing(channel).result();

    ASSERT_EQ(realtime().joins().size(), 1u);
    EXPECT_EQ(realtime().joins()[0].topic, roomTopic);
    EXPECT_TRUE(realtime().joins()[0].isPrivate);
    EXPECT_EQ(realtime().joins()[0].accessToken, factory().session()->tokens()->accessToken);
    EXPECT_EQ(channel->state(), RealtimeChannel::State::joined);

    EXPECT_EQ(realtime().broadcast(roomTopic, QStringLiteral("ping"), members(1), Placement::topLevel), 1);
    EXPECT_EQ(realtime().broadcast(roomTopic, QStringLiteral("ping"), members(2), Placement::inPayload), 1);
    ASSERT_TRUE(waitUntil([&] { return received->size() == 2; }));
    EXPECT_EQ((*received)[0].value("number", 0), 1) << "members at the top level stay there";
    EXPECT_EQ((*received)[0].value("event", ""), "ping");
    EXPECT_EQ((*received)[1]["payload"].value("number", 0), 2) << "members in the payload stay there";
    EXPECT_TRUE(others->empty());
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(Realtime, ARefusedJoinThrowsTheServiceReasonAndForgetsTheChannel)
{
    realtime().refuseJoins(roomTopic, QStringLiteral("permission denied for table messages"));
    auto channel = client().channel(QStringLiteral("room"), RealtimeChannelOptions{.isPrivate = true});

    const auto failure = subscribing(channel).failure<RealtimeError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), RealtimeError::Kind::joinRefused);
    EXPECT_EQ(failure->reason(), QStringLiteral("permission denied for table messages"));
    EXPECT_TRUE(client().channels().empty());
    EXPECT_EQ(channel->state(), RealtimeChannel::State::closed);
}

TEST_F(Realtime, AGuestIsRefusedAPrivateChannelButMayJoinAPublicOne)
{
    signedIn = false;
    const auto failure =
        subscribing(client().channel(QStringLiteral("room"), {.isPrivate = true})).failure<RealtimeError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(realtime().joins().back().accessToken, QLatin1String(TestBackend::publishableKey));

    auto open = joinedChannel(QStringLiteral("lobby"), false);
    EXPECT_EQ(open->state(), RealtimeChannel::State::joined);
}

TEST_F(Realtime, AJoinWithoutAnswerTimesOutOnTheClock)
{
    realtime().setJoinsAnswered(false);
    auto join = subscribing(client().channel(QStringLiteral("room"), {.isPrivate = true}));
    ASSERT_TRUE(waitUntil([&] { return realtime().joins().size() == 1; }));
    advance(RealtimeClient::joinTimeout - seconds(0.1));
    EXPECT_FALSE(join.done());
    advance(seconds(0.1));
    const auto failure = join.failure<RealtimeError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), RealtimeError::Kind::timedOut);
    EXPECT_TRUE(client().channels().empty());
}

TEST_F(Realtime, CancellingAJoinForgetsTheChannel)
{
    realtime().setJoinsAnswered(false);
    auto join = subscribing(client().channel(QStringLiteral("room"), {.isPrivate = true}));
    ASSERT_TRUE(waitUntil([&] { return realtime().joins().size() == 1; }));
    join.cancel();
    EXPECT_TRUE(join.done());
    EXPECT_TRUE(client().channels().empty());
}

TEST_F(Realtime, OneTopicIsOneChannelAndRemovingTheLastClosesTheSocket)
{
    auto first = joinedChannel(QStringLiteral("room"));
    EXPECT_EQ(client().channel(QStringLiteral("room"), {.isPrivate = true}), first);
    auto second = joinedChannel(QStringLiteral("hall"));
    auto silenced = collect(*first, QStringLiteral("ping"));

    client().removeChannel(first);
    ASSERT_TRUE(waitUntil([&] { return realtime().leaves().size() == 1; }));
    EXPECT_EQ(realtime().leaves()[0], roomTopic);
    EXPECT_TRUE(client().isConnected()) << "another channel still listens";
    realtime().broadcast(roomTopic, QStringLiteral("ping"), members(1));

    client().removeChannel(second);
    EXPECT_FALSE(client().isConnected());
    ASSERT_TRUE(waitUntil([&] { return !backend.server().webSocketConnections().at(0).open; }));
    EXPECT_TRUE(silenced->empty());
}

TEST_F(Realtime, HeartbeatsKeepTheConnectionAndAnUnansweredOneReconnects)
{
    joinedChannel(QStringLiteral("room"));
    // The service answers in order, so a join answered after a heartbeat shows that heartbeat's
    // answer has arrived.
    advance(RealtimeClient::heartbeatInterval);
    joinedChannel(QStringLiteral("hall"));
    advance(RealtimeClient::heartbeatInterval);
    joinedChannel(QStringLiteral("porch"));
    EXPECT_EQ(realtime().heartbeats(), 2);
    EXPECT_TRUE(client().isConnected());
    EXPECT_EQ(backend.server().webSocketConnections().size(), 1u);

    realtime().setHeartbeatsAnswered(false);
    advance(RealtimeClient::heartbeatInterval);
    ASSERT_TRUE(waitUntil([&] { return realtime().heartbeats() == 3; }));
    EXPECT_TRUE(client().isConnected());
    advance(RealtimeClient::heartbeatInterval);
    EXPECT_FALSE(client().isConnected()) << "the next tick finds the last heartbeat unanswered";
    advance(RealtimeClient::reconnectBackoff().front());
    ASSERT_TRUE(waitUntil([&] {
        const auto& connections = backend.server().webSocketConnections();
        return connections.size() == 2 && !connections[0].open && realtime().activeJoins(roomTopic) == 1 &&
               realtime().activeJoins(QStringLiteral("realtime:porch")) == 1;
    }));
}

TEST_F(Realtime, ARefreshedSessionPushesItsTokenToJoinedChannels)
{
    joinedChannel(QStringLiteral("room"));
    const QString before = factory().session()->tokens()->accessToken;
    backend.expireAccessTokens();
    waitForTaskResult(backendClient->currentUser());
    const QString after = factory().session()->tokens()->accessToken;
    ASSERT_NE(after, before);
    ASSERT_TRUE(waitUntil([&] { return !realtime().pushedTokens().empty(); }));
    EXPECT_EQ(realtime().pushedTokens().back(), after);
}

// The client goes (the feature that made it let it go) while its join waits for the session's
// token refresh: the refresh's answer, however late, must find nothing of the client.
TEST_F(Realtime, AClientGoneWhileItsJoinWaitsForAFreshTokenIsLeftAlone)
{
    const std::shared_ptr<BackendClient> signedIn = signedInClient();
    auto client = std::make_unique<RealtimeClient>(*signedIn, clock);
    auto channel = client->channel(QStringLiteral("room"), RealtimeChannelOptions{.isPrivate = true});
    // The token is within its refresh margin, and the refresh answers late (and fails).
    clock.advance(std::chrono::hours(2));
    backend.answerNextWith("POST", "/auth/v1/token",
                           ScriptedReply::dropConnection().afterDelay(std::chrono::milliseconds(200)),
                           Repeat::always);
    ServiceCall<void> join(
        clock, [&client, channel](TaskContext context) { return client->subscribe(context, channel); });
    ASSERT_TRUE(waitUntil([&] { return !backend.refreshRequests().empty(); })) << "the join asks for a token";

    client.reset();
    EXPECT_FALSE(waitUntil([] { return false; }, std::chrono::milliseconds(600)));
    EXPECT_TRUE(join.done()) << "the join ended with its client";
}

// The backend goes away and comes back 50 times. Each time the client must be back on every
// channel within the backoff, and every broadcast sent after the rejoin must arrive.
TEST_F(Realtime, SurvivesFiftyRestartsRejoiningEveryChannelWithoutLosingBroadcasts)
{
    auto room = joinedChannel(QStringLiteral("room"));
    auto hall = joinedChannel(QStringLiteral("hall"));
    auto roomReceived = collect(*room, QStringLiteral("ping"));
    auto hallReceived = collect(*hall, QStringLiteral("ping"));
    const QString hallTopic = QStringLiteral("realtime:hall");
    const auto& backoff = RealtimeClient::reconnectBackoff();

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        backend.stopRealtime();
        ASSERT_TRUE(waitUntil([&] { return !client().isConnected(); }));
        // Every third round the first attempt finds the server still down: the next waits longer.
        std::size_t attempt = 0;
        if (round % 3 == 0) {
            advance(backoff[attempt++]);
            ASSERT_TRUE(waitUntil([&] { return client().reconnectAttempts() == 2; }))
                << "the refused attempt";
        }
        backend.restartRealtime();
        advance(backoff[attempt]);
        ASSERT_TRUE(waitUntil([&] {
            return realtime().activeJoins(roomTopic) == 1 && realtime().activeJoins(hallTopic) == 1 &&
                   room->state() == RealtimeChannel::State::joined &&
                   hall->state() == RealtimeChannel::State::joined;
        }));
        ASSERT_EQ(
            realtime().broadcast(roomTopic, QStringLiteral("ping"), members(round), Placement::topLevel), 1);
        ASSERT_EQ(
            realtime().broadcast(hallTopic, QStringLiteral("ping"), members(round), Placement::topLevel), 1);
        ASSERT_TRUE(waitUntil([&] {
            return roomReceived->size() == std::size_t(round + 1) &&
                   hallReceived->size() == std::size_t(round + 1);
        }));
    }
    for (int round = 0; round < 50; ++round) {
        EXPECT_EQ((*roomReceived)[round].value("number", -1), round);
        EXPECT_EQ((*hallReceived)[round].value("number", -1), round);
    }
    EXPECT_TRUE(backend.violations().empty());
}

} // namespace
} // namespace plumora::testing
