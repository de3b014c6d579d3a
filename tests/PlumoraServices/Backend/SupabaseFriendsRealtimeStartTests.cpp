#include "FriendsRealtimeTestSupport.h"

namespace plumora::testing {
namespace {

class FriendsRuntime : public FriendsRealtimeTest
{
protected:
    // A friendship of Ada's with a new user, stored as the database holds one.
    PlumoraHostedFriendship adaFriendshipWithStranger()
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
        putRow(LocalFriendsRows::friendshipsTable, Json{{"id", id.toStdString()},
                                                        {"user_low", std::min(adaId, other).toStdString()},
                                                        {"user_high", std::max(adaId, other).toStdString()},
                                                        {"created_at", "2025-01-01T00:00:00.000Z"},
                                                        {"gift_streak", 0},
                                                        {"removed", false}});
        PlumoraHostedFriendship friendship;
        friendship.friendshipID = QUuid(id);
        friendship.otherUserID = QUuid(other);
        return friendship;
    }

    static QString topicOf(const PlumoraHostedFriendship& friendship)
    {
        return QStringLiteral("realtime:") + FriendsLiveWire::channelName(friendship.friendshipID);
    }
};

TEST_F(FriendsRuntime, WithoutConfigurationOrSignInNothingIsJoined)
{
    SupabaseFriendsService unconfigured(
        {.client = nullptr, .realtime = nullptr, .clock = clock, .diagnostics = &diagnostics});
    const auto missing = ServiceCall<std::shared_ptr<FriendLiveFeed>>(clock, [&](TaskContext context) {
                             return unconfigured.startFriendRuntime(context, friendshipsOf(ada()));
                         }).failure<FriendsError>();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), FriendsError::Kind::missingConfiguration);

    auto guestClient = makeClient(std::chrono::seconds(12));
    SupabaseFriendsService signedOut({.client = guestClient,
                                      .realtime = std::make_shared<RealtimeClient>(*guestClient, clock),
                                      .clock = clock,
                                      .diagnostics = &diagnostics});
    const auto guest = ServiceCall<std::shared_ptr<FriendLiveFeed>>(clock, [&](TaskContext context) {
                           return signedOut.startFriendRuntime(context, friendshipsOf(ada()));
                       }).failure<FriendsError>();
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->kind(), FriendsError::Kind::missingAuthenticatedUser);
    EXPECT_FALSE(signedOut.isRuntimeRunning());
    EXPECT_TRUE(hub().joins().empty());
}

TEST_F(FriendsRuntime, AnEmptyListOpensAQuietStreamThatStopFinishes)
{
    LiveReader live(starting(ada(), {}).result());
    EXPECT_TRUE(ada().service.isRuntimeRunning());
    EXPECT_FALSE(live.feed->isFinished());
    EXPECT_TRUE(live.updates().empty());
    EXPECT_TRUE(hub().joins().empty());

    ada().service.stopFriendRuntime();
    EXPECT_TRUE(live.feed->isFinished());
    EXPECT_FALSE(ada().service.isRuntimeRunning());
    ada().service.stopFriendRuntime(); // stopping a stopped runtime changes nothing
}

TEST_F(FriendsRuntime, AStartWhileRunningEndsTheOldStreamAndLeavesItsChannelsBeforeJoiningAgain)
{
    const PlumoraHostedFriendship stranger = adaFriendshipWithStranger();
    LiveReader first(starting(ada(), friendshipsOf(ada())).result());
    ASSERT_EQ(hub().activeJoins(topic), 1);
    ASSERT_EQ(ada().service.liveFriendships().size(), 2u);

    std::vector<PlumoraHostedFriendship> fewer = {stranger};
    LiveReader second(starting(ada(), fewer).result());
    EXPECT_TRUE(first.feed->isFinished());
    EXPECT_FALSE(second.feed->isFinished());
    EXPECT_EQ(second.updates(), (std::vector<PlumoraFriendLiveUpdate>{
                                    Presence{stranger.friendshipID, stranger.otherUserID, false}}));
    ASSERT_TRUE(waitUntil([&] { return hub().activeJoins(topic) == 0; }))
        << "a friendship missing from the new list has no channel";
    EXPECT_EQ(hub().activeJoins(topicOf(stranger)), 1);
    EXPECT_EQ(ada().service.liveFriendships(), (std::vector<QUuid>{stranger.friendshipID}));
}

TEST_F(FriendsRuntime, AFailedJoinOnTheThirdOfFiveLeavesTheFirstTwoAndThrowsTheMappedError)
{
    std::vector<PlumoraHostedFriendship> five;
    for (int index = 0; index < 5; ++index)
        five.push_back(adaFriendshipWithStranger());
    hub().refuseJoins(topicOf(five[2]), QStringLiteral("rateLimited: too many channels"));

    const auto failed = starting(ada(), five).failure<FriendsError>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->requestError(), PlumoraFriendRequestError::rateLimited);
    EXPECT_FALSE(ada().service.isRuntimeRunning());
    EXPECT_TRUE(ada().service.liveFriendships().empty());
    ASSERT_EQ(hub().joins().size(), 3u) << "no channel after the failed one was opened";
    ASSERT_TRUE(waitUntil([&] {
        return hub().activeJoins(topicOf(five[0])) == 0 && hub().activeJoins(topicOf(five[1])) == 0;
    }));
    EXPECT_TRUE(ada().realtime->channels().empty());
}

TEST_F(FriendsRuntime, AJoinLeftUnansweredTimesOutAsConnectingFriendPresence)
{
    hub().setJoinsAnswered(false);
    auto start = starting(ada(), friendshipsOf(ada()));
    ASSERT_TRUE(waitUntil([&] { return hub().joins().size() == 1; }));
    advance(RealtimeClient::joinTimeout);
    const auto timedOut = start.failure<FriendsError>();
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->kind(), FriendsError::Kind::requestTimedOut);
    EXPECT_EQ(timedOut->action(), QStringLiteral("Connect friend presence"));
    EXPECT_FALSE(ada().service.isRuntimeRunning());
}

TEST_F(FriendsRuntime, AReaderThatStopsEndsTheRuntimeButAnOldStreamEndingChangesNothing)
{
    LiveReader old(starting(ada(), friendshipsOf(ada())).result());
    LiveReader current(starting(ada(), friendshipsOf(ada())).result());
    old.feed->close();
    EXPECT_TRUE(ada().service.isRuntimeRunning());
    EXPECT_FALSE(current.feed->isFinished());
    ASSERT_TRUE(waitUntil([&] { return hub().activeJoins(topic) == 1; }));

    current.feed->close();
    EXPECT_FALSE(ada().service.isRuntimeRunning());
    ASSERT_TRUE(waitUntil([&] { return hub().activeJoins(topic) == 0; }));
}

TEST_F(FriendsRuntime, AStartOvertakenWhileJoiningLeavesItsChannelAndTouchesNothingNewer)
{
    hub().setJoinsAnswered(false);
    auto overtaken = starting(ada(), friendshipsOf(ada()));
    ASSERT_TRUE(waitUntil([&] { return hub().joins().size() == 1; }));
    hub().setJoinsAnswered(true);

    LiveReader current(starting(ada(), friendshipsOf(ada())).result());
    const std::shared_ptr<FriendLiveFeed> overtakenFeed = overtaken.result();
    EXPECT_TRUE(overtakenFeed->isFinished());
    EXPECT_TRUE(ada().service.isRuntimeRunning());
    EXPECT_FALSE(current.feed->isFinished());
    EXPECT_EQ(ada().service.liveFriendships(), (std::vector<QUuid>{friendship}));
    EXPECT_EQ(hub().activeJoins(topic), 1);
    EXPECT_EQ(ada().realtime->channels().size(), 1u);

    // The runtime that won still works: Bea coming on line is seen.
    LiveReader beaLive = start(bea());
    EXPECT_TRUE(current.waitForPresence(friendship, true));
}

} // namespace
} // namespace plumora::testing
