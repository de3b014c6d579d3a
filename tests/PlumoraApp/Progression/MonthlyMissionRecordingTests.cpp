#include "PlumoraCore/Models/PlumoraMonthlyMissionProgress.h"
#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = PlumoraMissionEvent;
namespace Monthly = PlumoraMonthlyMissionProgress;

// The month's missions as the recordings and the settling reach them: May 2026's set, which
// the roll-over gives Ada's ledger on its own.
class MonthlyMissionRecording : public VirtualClockTest
{
protected:
    MonthlyMissionRecording()
    {
        clock.setWallTime(localTime(1));
        world.enable(&PlumoraFeatureFlags::quests);
    }

    void record(const Event& event, const QDateTime& at)
    {
        world.progression.recordMissionEvent(event, at, kAuckland);
    }
    PlumoraMonthlyMissionSetState month() const
    {
        return *world.userState.missionLedgerStateByUserKey().at(kAda).monthlyMissionSet;
    }
    static const PlumoraMissionLedgerEntry& entry(const PlumoraMonthlyMissionSetState& set, const char* id)
    {
        return *std::ranges::find(set.missions, QString::fromLatin1(id), &PlumoraMissionLedgerEntry::id);
    }

    // The "quest_claimed" events of the month's claims; the day's set claims its own.
    std::vector<std::array<QString, 3>> monthlyClaims() const
    {
        std::vector<std::array<QString, 3>> claims;
        for (const auto& claim : world.claimsCaptured)
            if (claim[2] == u"monthly")
                claims.push_back(claim);
        return claims;
    }

    ProgressionTestWorld world{clock};
};

TEST_F(MonthlyMissionRecording, ASharedCaptureClaimsTheShareMissionWithMonthlyAnalytics)
{
    record(Event::plain(Event::Kind::mediaShared), localTime(1, 9));

    EXPECT_TRUE(entry(month(), Monthly::showMeToTheWorldID).claimed);
    ASSERT_EQ(monthlyClaims().size(), 1u);
    EXPECT_EQ(monthlyClaims().front(),
              (std::array<QString, 3>{kPip, QString::fromLatin1(Monthly::showMeToTheWorldID),
                                      QStringLiteral("monthly")}));
}

TEST_F(MonthlyMissionRecording, ChatMessagesFeedTheStreakAndGiftsTheGiftMission)
{
    for (int message = 0; message < 5; ++message)
        record(Event::companionMessage(1), localTime(1, 10));
    record(Event::friendGift(3), localTime(1, 10));

    EXPECT_EQ(month().qualifiedConversationStreak, 1);
    EXPECT_EQ(entry(month(), Monthly::bestFriendsForeverID).progressValue, 1);
    EXPECT_EQ(entry(month(), Monthly::theGenerousOneID).progressValue, 3);
}

TEST_F(MonthlyMissionRecording, SettlingWithoutAnEventBreaksALapsedStreak)
{
    for (int day = 1; day <= 2; ++day)
        for (int message = 0; message < 5; ++message)
            record(Event::companionMessage(1), localTime(day, 10));
    ASSERT_EQ(month().qualifiedConversationStreak, 2);

    world.progression.reconcileMissionLedgerStateIfNeeded(localTime(4, 8), kAuckland);
    EXPECT_EQ(month().qualifiedConversationStreak, 0);
    EXPECT_EQ(entry(month(), Monthly::bestFriendsForeverID).progressValue, 0);
}

TEST_F(MonthlyMissionRecording, ThePresentationCopyMarksMonthlyClaimsAndSendsNothing)
{
    record(Event::companionMessage(1), localTime(1, 10));
    PlumoraMissionLedgerState ledger = world.userState.missionLedgerStateByUserKey().at(kAda);
    PlumoraMissionLedgerEntry& first = ledger.monthlyMissionSet->missions.front();
    first.progressValue = first.goalValue;
    const std::size_t claimsBefore = world.claimsCaptured.size();

    const PlumoraMissionLedgerState shown =
        world.progression.settledMissionLedgerPresentationState(ledger, localTime(1, 10), kAuckland);
    EXPECT_TRUE(shown.monthlyMissionSet->missions.front().claimed);
    EXPECT_EQ(world.claimsCaptured.size(), claimsBefore);
}

} // namespace
} // namespace plumora::testing
