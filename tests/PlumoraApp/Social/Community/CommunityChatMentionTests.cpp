#include "CommunityChatTestParts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Policy = PlumoraCommunityChatNotificationPolicy;

struct FakeNotch final : CommunityChatNotch
{
    void setNotchPresenceSpeaking(const QString& value) override { message = value, ++speakingCount; }
    void setNotchPresenceCrown() override { message.reset(), ++crownCount; }
    std::optional<QString> notchPresenceMessage() const override { return message; }
    bool notchIsSpeaking() const override { return speaking; }
    void queueNotchPhrase(const QString& phrase) override { queued.append(phrase); }
    std::optional<QString> message;
    bool speaking = false;
    int speakingCount = 0;
    int crownCount = 0;
    QStringList queued;
};

class CommunityChatMentions : public CommunityChatTest
{
protected:
    CommunityChatMentions()
    {
        service.fetchAnswer = [] { return snapshotOf({message(-100)}); };
        controller.startCommunityChatMonitoring(false);
    }
    void arrive(const PlumoraCommunityChatMessage& message)
    {
        service.broadcast(CommunityChatServiceEvent::upsert(message));
    }
    FakeNotch notch;
    CommunityChatNotchRelay::Joined notchJoined{relays.notch, notch};
};

TEST_F(CommunityChatMentions, AFirstArrivalIsSaidAtOnceOnTheDesktop)
{
    const auto posted = message(0, QStringLiteral("anyone up?"));
    arrive(posted);
    ASSERT_EQ(companion.desktopMentions, QStringList({Policy::mentionPhrase(posted)}));
    EXPECT_EQ(companion.lastStatus, QStringLiteral("Pip noticed a new Global Chat message"));
    EXPECT_EQ(companion.lastHoldSeconds, 5.6);
    EXPECT_EQ(controller.mentions().lastMentionAt(), clock.now());
}

// With no companion to say it, a mention is taken as said (it is not said later) and nothing
// reaches the desktop, the notch or the status line.
TEST_F(CommunityChatMentions, WithNoCompanionJoinedAMentionIsTakenAndSaidNowhere)
{
    companionJoined.reset();
    const QString statusBefore = status.statusMessage();
    arrive(message(0, QStringLiteral("anyone up?")));
    EXPECT_EQ(controller.mentions().lastMentionAt(), clock.now());
    EXPECT_FALSE(controller.mentions().pending().has_value());
    companionJoined.emplace(relays.companion, companion);
    advanceSeconds(120);
    EXPECT_TRUE(companion.desktopMentions.isEmpty());
    EXPECT_TRUE(notch.queued.isEmpty());
    EXPECT_EQ(notch.speakingCount, 0);
    EXPECT_EQ(status.statusMessage(), statusBefore);
}

TEST_F(CommunityChatMentions, DuringTheCooldownTheNewestArrivalWaitsAndIsSaidOnce)
{
    arrive(message(0, QStringLiteral("first")));
    advanceSeconds(20);
    arrive(message(20, QStringLiteral("second")));
    advanceSeconds(10);
    const auto third = message(30, QStringLiteral("third"));
    arrive(third);
    advanceSeconds(29.9);
    EXPECT_EQ(companion.desktopMentions.size(), 1) << "the 60 s cooldown still runs";
    advanceSeconds(0.1);
    ASSERT_EQ(companion.desktopMentions.size(), 2);
    EXPECT_EQ(companion.desktopMentions.last(), Policy::mentionPhrase(third));
    advanceSeconds(120);
    EXPECT_EQ(companion.desktopMentions.size(), 2);
}

TEST_F(CommunityChatMentions, ABusyCompanionDelaysInTenSecondStepsUntilTheMessageIsStale)
{
    companion.activity.conversationPending = true;
    arrive(message(0));
    EXPECT_TRUE(controller.mentions().pending());
    advanceSeconds(140);
    EXPECT_TRUE(controller.mentions().pending());
    companion.activity = {};
    companion.activity.airborne = true;
    advanceSeconds(20); // 160 s: older than 150 s
    EXPECT_FALSE(controller.mentions().pending());
    EXPECT_TRUE(companion.desktopMentions.isEmpty());

    companion.activity = {};
    arrive(message(165));
    EXPECT_EQ(companion.desktopMentions.size(), 1) << "the next arrival is staged normally";
}

TEST_F(CommunityChatMentions, AnOpenPageStagesNothingAndHoldsAPendingOne)
{
    companion.activity.speaking = true;
    arrive(message(0));
    ASSERT_TRUE(controller.mentions().pending());
    page.presented = true;
    companion.activity = {};
    arrive(message(1));
    EXPECT_EQ(controller.mentions().pending()->createdAt, start) << "not replaced while the page is open";
    advanceSeconds(200);
    EXPECT_FALSE(controller.mentions().pending());
    EXPECT_TRUE(companion.desktopMentions.isEmpty());
}

TEST_F(CommunityChatMentions, TheSameMessageIsAnnouncedOnlyOnce)
{
    const auto posted = message(0);
    arrive(posted);
    controller.mentions().stageIfNeeded(posted); // as a later snapshot would hand it over
    advanceSeconds(120);
    EXPECT_EQ(companion.desktopMentions.size(), 1);
}

TEST_F(CommunityChatMentions, TheNotchReturnsToItsCrownOnlyWhenNothingElseTookIt)
{
    companion.onDesktop = false;
    const auto posted = message(0);
    arrive(posted);
    ASSERT_EQ(notch.message, Policy::mentionPhrase(posted));
    EXPECT_EQ(notch.queued, QStringList({Policy::mentionPhrase(posted)}));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Pip noticed a new Global Chat message"));
    advanceSeconds(6);
    EXPECT_EQ(notch.crownCount, 1);

    advanceSeconds(60);
    arrive(message(66));
    notch.message = QStringLiteral("something else");
    advanceSeconds(6);
    EXPECT_EQ(notch.crownCount, 1);
}

} // namespace
} // namespace plumora::testing
