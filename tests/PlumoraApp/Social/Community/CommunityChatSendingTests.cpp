#include "CommunityChatTestParts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using A = PlumoraFeatureAvailability;
using Channel = PlumoraCommunityChatChannel;
using Kind = CommunityChatSendResult::Kind;

class CommunityChatSending : public CommunityChatTest
{
protected:
    CommunityChatSending()
    {
        service.sendAnswer = [this](const FakeCommunityChatService::SentRequest& request) {
            return CommunityChatSendResult{Kind::sent, storedMessage(request)};
        };
    }
    PlumoraCommunityChatMessage storedMessage(const FakeCommunityChatService::SentRequest& request) const
    {
        return {.id = QUuid::createUuid(),
                .channel = request.channel,
                .author = {.id = kUserID.toLower(), .displayName = QStringLiteral("Ada")},
                .body = request.body,
                .createdAt = clock.now()};
    }
    void send(const QString& draft)
    {
        state.setCommunityChatDraft(draft);
        controller.sendCommunityChatDraft();
    }
};

TEST_F(CommunityChatSending, TheLimitIsSixHundredCharactersAfterTrimming)
{
    send(QStringLiteral("  ") + QString(601, QLatin1Char('x')) + QStringLiteral("\n"));
    EXPECT_TRUE(service.sends.empty());
    EXPECT_EQ(statusLine(), QStringLiteral("Community chat messages max out at 600 characters."));
    EXPECT_EQ(state.communityChatDraft().size(), 604) << "the draft stays as typed";

    send(QStringLiteral("  ") + QString(600, QLatin1Char('x')) + QStringLiteral("\n"));
    ASSERT_EQ(service.sends.size(), 1u);
    EXPECT_EQ(service.sends[0].body, QString(600, QLatin1Char('x')));
    EXPECT_TRUE(state.communityChatDraft().isEmpty());
    EXPECT_EQ(general().size(), 1);
    EXPECT_EQ(statusLine(), QStringLiteral("Sent to Global Chat"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Sent a Global Chat message"));
    EXPECT_FALSE(state.communityChatSending());
}

TEST_F(CommunityChatSending, BlankDraftsDisabledChannelsAndGuestsSendNothing)
{
    send(QStringLiteral(" \n \t"));
    EXPECT_TRUE(service.sends.empty());
    EXPECT_FALSE(state.communityChatStatusMessage());

    settings.setFeatureFlags(flags(A::visibleDisabled, A::enabled));
    send(QStringLiteral("hi"));
    EXPECT_EQ(statusLine(), QStringLiteral("Global Chat is not available yet."));

    settings.setFeatureFlags(flags(A::enabled, A::enabled));
    access.setUserProfile(PlumoraUserProfile::guest());
    send(QStringLiteral("hi"));
    EXPECT_TRUE(service.sends.empty());
    EXPECT_EQ(page.gateMessages.size(), 1);
    EXPECT_TRUE(page.lastGateRevealedMenu);
    EXPECT_EQ(state.communityChatDraft(), QStringLiteral("hi"));
}

TEST_F(CommunityChatSending, OnlyAMessageStoredInGlobalChatCountsForTheMissions)
{
    struct RecordedMissions
    {
        int messages = 0;
    } missions;
    QObject::connect(&controller, &CommunityChatController::globalChatMessageStored,
                     [&missions] { ++missions.messages; });
    settings.setFeatureFlags(flags(A::enabled, A::enabled));

    Kind answer = Kind::replayed;
    service.sendAnswer = [&](const FakeCommunityChatService::SentRequest& request) {
        return CommunityChatSendResult{answer, storedMessage(request), answer == Kind::rateLimited ? 3 : 0};
    };
    send(QStringLiteral("again"));
    answer = Kind::rateLimited;
    send(QStringLiteral("too fast"));
    EXPECT_EQ(missions.messages, 0) << "a replay or a refusal stores nothing now";

    answer = Kind::sent;
    state.setCommunityChatSelectedChannel(Channel::support);
    send(QStringLiteral("help"));
    EXPECT_EQ(missions.messages, 0) << "the support channel is not the community";
    state.setCommunityChatSelectedChannel(Channel::general);
    send(QStringLiteral("hello all"));
    EXPECT_EQ(missions.messages, 1);
}

TEST_F(CommunityChatSending, ASecondSubmitWhileOneIsInFlightIsIgnored)
{
    service.sendLatency = std::chrono::seconds(1);
    send(QStringLiteral("first"));
    EXPECT_TRUE(state.communityChatSending());
    EXPECT_EQ(statusLine(), QStringLiteral("Sending to Global Chat\u2026"));
    send(QStringLiteral("second"));
    EXPECT_EQ(service.sends.size(), 1u);
    advanceSeconds(1);
    EXPECT_FALSE(state.communityChatSending());
}

TEST_F(CommunityChatSending, AFailedSendRestoresTheDraftAndTheSameTextReusesItsRequestId)
{
    service.sendAnswer = [](const auto&) -> CommunityChatSendResult {
        throw std::runtime_error(
            "Send Global Chat message timed out while waiting for Supabase community chat.");
    };
    send(QStringLiteral("  hello  "));
    EXPECT_EQ(state.communityChatDraft(), QStringLiteral("  hello  "));
    EXPECT_EQ(
        statusLine(),
        QStringLiteral("Send Global Chat message timed out while waiting for Supabase community chat."));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Fablewisp couldn't send the community chat message"));
    ASSERT_EQ(sink.messages(), QStringList({"community_chat_send_failed"}));
    EXPECT_EQ(sink.events.back().metadata, (DiagnosticsMetadata{{"channel", "general"}}));

    // The first attempt had reached the backend after all: the retry is answered as a replay.
    service.sendAnswer = [this](const auto& request) {
        return CommunityChatSendResult{Kind::replayed, storedMessage(request)};
    };
    controller.sendCommunityChatDraft();
    ASSERT_EQ(service.sends.size(), 2u);
    EXPECT_EQ(service.sends[1].clientRequestID, service.sends[0].clientRequestID);
    EXPECT_EQ(statusLine(), QStringLiteral("Recovered your last Global Chat message"));

    send(QStringLiteral("hello"));
    EXPECT_NE(service.sends[2].clientRequestID, service.sends[0].clientRequestID)
        << "a confirmed send forgets it";
}

TEST_F(CommunityChatSending, EditedTextAfterARefusalGetsANewRequestId)
{
    service.sendAnswer = [](const auto&) {
        return CommunityChatSendResult{Kind::rateLimited, std::nullopt, 30};
    };
    send(QStringLiteral("hello"));
    EXPECT_EQ(state.communityChatDraft(), QStringLiteral("hello"));
    EXPECT_EQ(statusLine(), QStringLiteral("You're sending too fast. Wait 30s and try again."));
    EXPECT_TRUE(sink.messages().isEmpty()) << "refusals are not reported";
    send(QStringLiteral("hello!"));
    EXPECT_NE(service.sends[1].clientRequestID, service.sends[0].clientRequestID);
}

TEST_F(CommunityChatSending, ADuplicateWithoutMessageRestoresTheDraftAndChangesNoList)
{
    service.sendAnswer = [](const auto&) {
        return CommunityChatSendResult{Kind::duplicateSuppressed, std::nullopt, 12};
    };
    send(QStringLiteral("hello"));
    EXPECT_EQ(state.communityChatDraft(), QStringLiteral("hello"));
    EXPECT_TRUE(general().isEmpty());
    EXPECT_EQ(statusLine(), QStringLiteral("That message just landed already. Edit it or wait 12s."));
}

TEST_F(CommunityChatSending, TheLiveEchoOfASentMessageReplacesItInPlace)
{
    controller.startCommunityChatMonitoring(false);
    send(QStringLiteral("hello"));
    ASSERT_EQ(general().size(), 1);
    EXPECT_EQ(statusLine(), QStringLiteral("Live in Global Chat"));
    PlumoraCommunityChatMessage echo = general().first();
    echo.author.displayName = QStringLiteral("Ada L.");
    service.broadcast(CommunityChatServiceEvent::upsert(echo));
    ASSERT_EQ(general().size(), 1);
    EXPECT_EQ(general().first().author.displayName, QStringLiteral("Ada L."));
    EXPECT_FALSE(state.communityChatHasUnreadMessages()) << "the user's own message is no arrival";
}

TEST_F(CommunityChatSending, TheProfileIsWrittenOnceUntilItChanges)
{
    send(QStringLiteral("one"));
    send(QStringLiteral("two"));
    EXPECT_EQ(service.profileSyncCount, 1);
    PlumoraUserProfile renamed = access.userProfile();
    renamed.displayName = QStringLiteral("Ada Lovelace");
    access.setUserProfile(renamed);
    send(QStringLiteral("three"));
    EXPECT_EQ(service.profileSyncCount, 2);
}

TEST_F(CommunityChatSending, AResyncDuringASendLeavesTheSendingLineAlone)
{
    service.liveStartAnswer = [] { throw std::runtime_error("no live stream"); };
    controller.startCommunityChatMonitoring(false);
    service.sendLatency = std::chrono::seconds(30);
    send(QStringLiteral("slow"));
    advanceSeconds(20); // at least one resync (12 to 18 s) lands meanwhile
    EXPECT_EQ(service.fetchCount, 2);
    EXPECT_EQ(statusLine(), QStringLiteral("Sending to Global Chat\u2026"));
    advanceSeconds(10);
    EXPECT_EQ(statusLine(), QStringLiteral("Sent to Global Chat"));
}

TEST_F(CommunityChatSending, AnAnswerArrivingAfterASignOutIsDropped)
{
    service.sendLatency = std::chrono::seconds(1);
    send(QStringLiteral("secret"));
    controller.dismissCommunityChat(true);
    advanceSeconds(1);
    EXPECT_TRUE(general().isEmpty());
    EXPECT_TRUE(state.communityChatDraft().isEmpty());
    EXPECT_FALSE(state.communityChatSending());
}

} // namespace
} // namespace plumora::testing
