#include "CommunityChatTestParts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using A = PlumoraFeatureAvailability;
using Channel = PlumoraCommunityChatChannel;

class CommunityChatMonitoring : public CommunityChatTest
{
};

TEST_F(CommunityChatMonitoring, FirstFetchMarksNothingUnreadThenAnotherUsersLiveMessageDoes)
{
    service.fetchAnswer = [] { return snapshotOf({message(-30, QStringLiteral("old news"))}); };
    controller.startCommunityChatMonitoring(false);
    ASSERT_TRUE(service.liveSessionOpen());
    EXPECT_EQ(service.lastFetchLimit, 80);
    EXPECT_EQ(general().size(), 1);
    EXPECT_FALSE(state.communityChatHasUnreadMessages());
    EXPECT_TRUE(state.communityChatLiveConnected());
    EXPECT_FALSE(state.communityChatLoading());
    EXPECT_EQ(statusLine(), QStringLiteral("Live in Global Chat"));

    service.broadcast(CommunityChatServiceEvent::upsert(message(1, QStringLiteral("hello"))));
    EXPECT_EQ(general().size(), 2);
    EXPECT_TRUE(state.communityChatHasUnreadMessages());

    controller.toggleCommunityChatPresentation();
    EXPECT_TRUE(page.presented);
    EXPECT_FALSE(state.communityChatHasUnreadMessages());
    EXPECT_EQ(service.liveStartCount, 1) << "opening keeps the running monitoring";
}

TEST_F(CommunityChatMonitoring, OwnOlderAndRepeatedMessagesAreNoArrival)
{
    const auto known = message(-10);
    service.fetchAnswer = [&] { return snapshotOf({known}); };
    controller.startCommunityChatMonitoring(false);

    service.broadcast(CommunityChatServiceEvent::upsert(known));        // echo, same position
    service.broadcast(CommunityChatServiceEvent::upsert(message(-20))); // older, unknown
    service.broadcast(
        CommunityChatServiceEvent::upsert(message(5, "mine", Channel::general, // own, lower case
                                                  kUserID.toLower())));
    EXPECT_EQ(general().size(), 3);
    EXPECT_FALSE(state.communityChatHasUnreadMessages());
    EXPECT_FALSE(controller.mentions().pending());
    EXPECT_TRUE(companion.desktopMentions.isEmpty());
}

TEST_F(CommunityChatMonitoring, DeletingTheNewestMovesTheCursorBackSoANewerMessageArrivesAgain)
{
    const auto older = message(-20);
    const auto newest = message(-10);
    service.fetchAnswer = [&] { return snapshotOf({older, newest}); };
    controller.startCommunityChatMonitoring(false);

    service.broadcast(CommunityChatServiceEvent::remove(newest.id, std::nullopt)); // channel unknown
    EXPECT_EQ(general().size(), 1);
    EXPECT_TRUE(controller.lists().observedCursors().at(Channel::general) ==
                CommunityChatMessageCursor::of(older));
    service.broadcast(CommunityChatServiceEvent::upsert(message(-15)));
    EXPECT_TRUE(state.communityChatHasUnreadMessages());
}

TEST_F(CommunityChatMonitoring, ResyncKeepsALiveMessageTheSnapshotCannotHoldYet)
{
    service.fetchAnswer = [] { return snapshotOf({}); };
    controller.startCommunityChatMonitoring(false);
    const auto live = message(1);
    service.broadcast(CommunityChatServiceEvent::upsert(live));
    const auto fetched = message(0);
    service.fetchAnswer = [&] { return snapshotOf({fetched}); };

    advanceSeconds(68); // the longest delay while live
    EXPECT_EQ(service.fetchCount, 2);
    ASSERT_EQ(general().size(), 2);
    EXPECT_EQ(general().last().id, live.id);
    advanceSeconds(68);
    EXPECT_EQ(service.fetchCount, 3);
}

TEST_F(CommunityChatMonitoring, AFailedStreamIsTriedAgainWithAGrowingWaitWhileTheResyncPolls)
{
    service.liveStartAnswer = [] { throw std::runtime_error("Connect community chat timed out"); };
    controller.startCommunityChatMonitoring(false);
    EXPECT_FALSE(state.communityChatLiveConnected());
    EXPECT_EQ(statusLine(), QStringLiteral("Connect community chat timed out"));
    EXPECT_EQ(sink.messages(), QStringList({"community_chat_stream_failed"}));
    EXPECT_EQ(sink.events.back().level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_TRUE(controller.monitor().eventsTaskExists()) << "it waits to try again";

    // 2, 4, 8 and 16 seconds apart; history is fetched once, the resync polls meanwhile.
    for (const auto& [wait, starts] : {std::pair{2, 2}, {4, 3}, {8, 4}, {16, 5}}) {
        advanceSeconds(wait - 0.001);
        EXPECT_EQ(service.liveStartCount, starts - 1);
        advanceSeconds(0.001);
        EXPECT_EQ(service.liveStartCount, starts);
    }
    EXPECT_GE(service.fetchCount, 2) << "the first load and the resyncs";
    EXPECT_EQ(sink.messages().size(), 1u) << "a run of failures is reported once";

    service.liveStartAnswer = [] {};
    advanceSeconds(20);
    EXPECT_EQ(service.liveStartCount, 6);
    EXPECT_TRUE(state.communityChatLiveConnected());
}

TEST_F(CommunityChatMonitoring, AnOfflineStartGoesLiveOnceTheServiceAnswers)
{
    service.fetchAnswer = []() -> CommunityChatChannelMessages { throw std::runtime_error("offline"); };
    service.liveStartAnswer = [] { throw std::runtime_error("offline"); };
    controller.startCommunityChatMonitoring(false);
    advanceSeconds(180);
    EXPECT_EQ(service.liveStartCount, 0) << "no stream before the history loads";
    EXPECT_FALSE(state.communityChatLiveConnected());

    service.fetchAnswer = [] { return snapshotOf({message(-5)}); };
    service.liveStartAnswer = [] {};
    advanceSeconds(30);
    EXPECT_TRUE(state.communityChatLiveConnected());
    EXPECT_EQ(service.liveStartCount, 1);
    EXPECT_FALSE(general().isEmpty());
}

TEST_F(CommunityChatMonitoring, AFailedFirstFetchIsReportedOnceAndTriedAgain)
{
    service.fetchAnswer = []() -> CommunityChatChannelMessages { throw std::runtime_error("Load failed"); };
    controller.startCommunityChatMonitoring(false);
    EXPECT_EQ(sink.messages(), QStringList({"community_chat_fetch_failed"}));
    EXPECT_FALSE(state.communityChatLoading());
    EXPECT_EQ(statusLine(), QStringLiteral("Load failed"));
    EXPECT_EQ(service.liveStartCount, 0);

    advanceSeconds(2);
    EXPECT_EQ(service.fetchCount, 2);
    EXPECT_EQ(sink.messages().size(), 1) << "a run of failures is reported once";

    service.fetchAnswer = [] { return snapshotOf({message(-5)}); };
    advanceSeconds(4);
    EXPECT_EQ(general().size(), 1);
    EXPECT_EQ(service.liveStartCount, 1);
    EXPECT_TRUE(state.communityChatLiveConnected());
}

TEST_F(CommunityChatMonitoring, AProfileSyncFailureIsReportedAndTheFetchStillRuns)
{
    service.profileSyncAnswer = [] { throw std::runtime_error("profile refused"); };
    service.fetchAnswer = [] { return snapshotOf({message(-5)}); };
    controller.startCommunityChatMonitoring(false);
    EXPECT_EQ(sink.messages(), QStringList({"community_chat_profile_sync_failed"}));
    EXPECT_EQ(general().size(), 1);
}

TEST_F(CommunityChatMonitoring, AResetWhileTheFirstFetchRunsLeavesItsAnswerUnused)
{
    service.fetchLatency = std::chrono::seconds(2);
    service.fetchAnswer = [] { return snapshotOf({message(-5)}); };
    controller.startCommunityChatMonitoring(false);
    EXPECT_TRUE(state.communityChatLoading());
    controller.dismissCommunityChat(true);
    advanceSeconds(2);
    EXPECT_TRUE(general().isEmpty());
    EXPECT_EQ(service.liveStartCount, 0);
    EXPECT_FALSE(state.communityChatLoading());
}

TEST_F(CommunityChatMonitoring, TheResetForgetsEverythingAndTheNextLoadMarksNothingUnread)
{
    service.fetchAnswer = [] { return snapshotOf({message(-5)}); };
    controller.startCommunityChatMonitoring(false);
    service.broadcast(CommunityChatServiceEvent::upsert(message(1)));
    state.setCommunityChatDraft(QStringLiteral("half typed"));
    ASSERT_TRUE(state.communityChatHasUnreadMessages());

    controller.dismissCommunityChat(true);
    EXPECT_TRUE(general().isEmpty());
    EXPECT_FALSE(state.communityChatHasUnreadMessages());
    EXPECT_FALSE(state.communityChatLastSyncedAt());
    EXPECT_TRUE(state.communityChatDraft().isEmpty());
    EXPECT_TRUE(controller.lists().observedCursors().empty());
    EXPECT_FALSE(controller.mentions().pending());
    EXPECT_FALSE(service.liveSessionOpen()) << "the queued stop ran";

    service.fetchAnswer = [] { return snapshotOf({message(-5), message(2)}); };
    controller.startCommunityChatMonitoring(false);
    EXPECT_EQ(general().size(), 2);
    EXPECT_FALSE(state.communityChatHasUnreadMessages());
    EXPECT_TRUE(service.liveSessionOpen());
}

TEST_F(CommunityChatMonitoring, AFinishedStreamPausesLiveUpdatesOnTheOpenPage)
{
    controller.toggleCommunityChatPresentation();
    ASSERT_TRUE(state.communityChatLiveConnected());
    service.finishLiveSession();
    EXPECT_FALSE(state.communityChatLiveConnected());
    EXPECT_EQ(statusLine(), QStringLiteral("History is still synced, but live updates paused."));
    EXPECT_FALSE(controller.monitor().eventsTaskExists());
}

TEST_F(CommunityChatMonitoring, ChannelAvailabilityDecidesWhatOpensAndWhatMonitors)
{
    settings.setFeatureFlags(flags(A::off, A::visibleDisabled));
    controller.startCommunityChatMonitoring(false);
    EXPECT_EQ(service.fetchCount, 0) << "nothing enabled: nothing to monitor";
    controller.toggleCommunityChatPresentation();
    EXPECT_TRUE(page.presented);
    EXPECT_EQ(state.communityChatSelectedChannel(), Channel::support);

    settings.setFeatureFlags(flags(A::off, A::off));
    controller.selectCommunityChatChannel(Channel::general);
    EXPECT_FALSE(page.presented);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Community chat is not available yet"));
}

TEST_F(CommunityChatMonitoring, GuestsAndBlockedAccountsGetTheRegistrationGate)
{
    access.setUserProfile(PlumoraUserProfile::guest());
    controller.toggleCommunityChatPresentation();
    EXPECT_FALSE(page.presented);
    EXPECT_EQ(page.gateMessages,
              QStringList({"Create an account or sign in to join Global Chat and Support."}));
    EXPECT_FALSE(page.lastGateRevealedMenu);
    controller.startCommunityChatMonitoring(false);
    EXPECT_EQ(service.fetchCount, 0);
}

} // namespace
} // namespace plumora::testing
