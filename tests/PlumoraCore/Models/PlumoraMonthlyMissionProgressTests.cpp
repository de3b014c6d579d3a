#include "PlumoraCore/Models/PlumoraMonthlyMissionProgress.h"

#include "PlumoraCore/Models/PlumoraMissionProgressRules.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

namespace Monthly = PlumoraMonthlyMissionProgress;

// A zone with daylight saving, so a streak that counts elapsed hours as days shows.
const QTimeZone kMonthZone("Europe/Berlin");

QDateTime atLocal(int month, int day, int hour = 12)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), kMonthZone);
}

PlumoraMonthlyMissionSetState
maySet(PlumoraMonthlyMissionAvailability availability = PlumoraMonthlyMissionAvailability::currentMonth)
{
    return PlumoraMissionLedgerState::freshMonthlyMissionSet(*PlumoraV1MissionCatalog::monthlySet(2026, 5),
                                                             availability);
}

const PlumoraMissionLedgerEntry& mission(const PlumoraMonthlyMissionSetState& set, const char* id)
{
    const auto found = std::find_if(set.missions.begin(), set.missions.end(),
                                    [&](const auto& entry) { return entry.id == QLatin1String(id); });
    EXPECT_NE(found, set.missions.end()) << id;
    return *found;
}

qint64 streakProgress(const PlumoraMonthlyMissionSetState& set)
{
    return mission(set, Monthly::bestFriendsForeverID).progressValue;
}

// What a recording of `count` messages does to the month: the event, then the settling passes.
Monthly::Settlement sendMessages(PlumoraMonthlyMissionSetState& set, const QDateTime& now, int count)
{
    Monthly::Settlement last;
    for (int message = 0; message < count; ++message) {
        Monthly::recordCompanionMessages(set, 1, now, kMonthZone);
        last = Monthly::settle(set, now, kMonthZone);
    }
    return last;
}

// --- The conversation streak

TEST(MonthlyConversationStreak, TheFifthMessageOfADayQualifiesIt)
{
    auto set = maySet();
    sendMessages(set, atLocal(5, 1, 9), 4);
    EXPECT_EQ(set.qualifiedConversationStreak, 0);
    EXPECT_EQ(streakProgress(set), 0);
    sendMessages(set, atLocal(5, 1, 20), 1);
    EXPECT_EQ(set.qualifiedConversationStreak, 1);
    EXPECT_EQ(streakProgress(set), 1);
    EXPECT_EQ(set.lastQualifiedConversationDayKey, QStringLiteral("2026-05-01"));
    EXPECT_EQ(set.companionConversationMessageCountsByLocalDay.at(QStringLiteral("2026-05-01")), 5);
}

TEST(MonthlyConversationStreak, ADayWithoutMessagesBreaksItAtTheNextSettling)
{
    auto set = maySet();
    sendMessages(set, atLocal(5, 1), 5);
    sendMessages(set, atLocal(5, 2), 5);
    EXPECT_EQ(set.qualifiedConversationStreak, 2);

    const auto settlement = Monthly::settle(set, atLocal(5, 4, 8), kMonthZone); // nothing on 3 May
    EXPECT_TRUE(settlement.changed);
    EXPECT_EQ(set.qualifiedConversationStreak, 0);
    EXPECT_EQ(streakProgress(set), 0);
    EXPECT_EQ(set.lastQualifiedConversationDayKey, QStringLiteral("2026-05-02")) << "kept";

    sendMessages(set, atLocal(5, 4), 5);
    EXPECT_EQ(set.qualifiedConversationStreak, 1);
}

TEST(MonthlyConversationStreak, AShortDayBetweenTwoQualifiedDaysStartsItAgain)
{
    auto set = maySet();
    sendMessages(set, atLocal(5, 1), 5);
    sendMessages(set, atLocal(5, 2), 4);
    EXPECT_FALSE(Monthly::settle(set, atLocal(5, 2, 23), kMonthZone).changed);
    EXPECT_EQ(set.qualifiedConversationStreak, 1) << "a day since the last qualified one";

    sendMessages(set, atLocal(5, 3), 5);
    EXPECT_EQ(set.qualifiedConversationStreak, 1) << "not consecutive with 1 May";
    EXPECT_EQ(set.lastQualifiedConversationDayKey, QStringLiteral("2026-05-03"));
}

TEST(MonthlyConversationStreak, CountsCalendarDaysAcrossTheEndOfSummerTime)
{
    auto set = maySet(); // the rules do not look at the set's month
    for (int day : {24, 25, 26})
        sendMessages(set, atLocal(10, day), 5); // 25 October has 25 hours
    EXPECT_EQ(set.qualifiedConversationStreak, 3);
}

TEST(MonthlyConversationStreak, TheTenthDayClaimsTheMissionOnceAndLaterDaysStayAtTen)
{
    auto set = maySet();
    std::vector<QString> claimed;
    for (int day = 1; day <= 12; ++day) {
        for (int message = 0; message < 5; ++message) {
            Monthly::recordCompanionMessages(set, 1, atLocal(5, day), kMonthZone);
            const auto settlement = Monthly::settle(set, atLocal(5, day), kMonthZone);
            claimed.insert(claimed.end(), settlement.claimedMissionIDs.begin(),
                           settlement.claimedMissionIDs.end());
        }
        if (day == 9) {
            EXPECT_FALSE(mission(set, Monthly::bestFriendsForeverID).claimed);
        }
    }
    EXPECT_EQ(claimed, std::vector<QString>{QString::fromLatin1(Monthly::bestFriendsForeverID)});
    EXPECT_EQ(set.qualifiedConversationStreak, 12);
    EXPECT_EQ(streakProgress(set), 10);
    EXPECT_TRUE(mission(set, Monthly::bestFriendsForeverID).completed);
    EXPECT_FALSE(set.allCompleteRewardClaimed);
}

TEST(MonthlyConversationStreak, AStreakThatFallsAfterTheClaimLowersProgressButKeepsTheClaim)
{
    auto set = maySet();
    for (int day = 1; day <= 10; ++day)
        sendMessages(set, atLocal(5, day), 5);
    ASSERT_TRUE(mission(set, Monthly::bestFriendsForeverID).claimed);

    const auto settlement = Monthly::settle(set, atLocal(5, 13), kMonthZone);
    EXPECT_TRUE(settlement.claimedMissionIDs.empty());
    EXPECT_EQ(streakProgress(set), 0);
    EXPECT_FALSE(mission(set, Monthly::bestFriendsForeverID).completed);
    EXPECT_TRUE(mission(set, Monthly::bestFriendsForeverID).claimed);
}

// --- Gifts, shares and the whole set

TEST(MonthlyMissions, TwentyGiftsClaimTheGiftMissionAndAnEmptyGiftCountsNothing)
{
    auto set = maySet();
    Monthly::recordFriendGifts(set, 0);
    Monthly::recordFriendGifts(set, -3);
    EXPECT_EQ(mission(set, Monthly::theGenerousOneID).progressValue, 0);
    Monthly::recordFriendGifts(set, 19);
    EXPECT_TRUE(Monthly::settle(set, atLocal(5, 8), kMonthZone).claimedMissionIDs.empty());
    Monthly::recordFriendGifts(set, 5);
    EXPECT_EQ(mission(set, Monthly::theGenerousOneID).progressValue, 20) << "up to the goal";
    EXPECT_EQ(Monthly::settle(set, atLocal(5, 8), kMonthZone).claimedMissionIDs,
              std::vector<QString>{QString::fromLatin1(Monthly::theGenerousOneID)});
}

TEST(MonthlyMissions, ClaimingTheLastMissionFinishesTheSetInTheSameSettling)
{
    auto set = maySet();
    for (int day = 1; day <= 10; ++day)
        sendMessages(set, atLocal(5, day), 5);
    Monthly::recordFriendGifts(set, 20);
    Monthly::settle(set, atLocal(5, 10), kMonthZone);
    EXPECT_FALSE(set.allCompleteRewardClaimed);

    Monthly::recordMediaShared(set);
    const auto settlement = Monthly::settle(set, atLocal(5, 10, 18), kMonthZone);
    EXPECT_EQ(settlement.claimedMissionIDs,
              std::vector<QString>{QString::fromLatin1(Monthly::showMeToTheWorldID)})
        << "a share claims at once";
    EXPECT_TRUE(set.allCompleteRewardClaimed);
    EXPECT_FALSE(Monthly::settle(set, atLocal(5, 10, 19), kMonthZone).changed);
}

TEST(MonthlyMissions, APreviewSetCountsAndClaimsLikeThePublishedOne)
{
    auto set = maySet(PlumoraMonthlyMissionAvailability::upcomingPreview);
    Monthly::recordMediaShared(set);
    EXPECT_EQ(Monthly::settle(set, atLocal(4, 28), kMonthZone).claimedMissionIDs,
              std::vector<QString>{QString::fromLatin1(Monthly::showMeToTheWorldID)});
}

TEST(MonthlyMissions, ASetWithoutTheNamedMissionsOnlyBreaksTheStreakAndClaims)
{
    PlumoraMonthlyMissionSetState set;
    set.qualifiedConversationStreak = 3;
    set.lastQualifiedConversationDayKey = QStringLiteral("2026-05-01");
    set.missions.push_back(
        PlumoraMissionLedgerEntry{.id = QStringLiteral("2026-06-other"), .progressValue = 2, .goalValue = 2});
    Monthly::recordCompanionMessages(set, 5, atLocal(5, 5), kMonthZone);
    Monthly::recordFriendGifts(set, 5);
    Monthly::recordMediaShared(set);
    EXPECT_TRUE(set.companionConversationMessageCountsByLocalDay.empty());

    const auto settlement = Monthly::settle(set, atLocal(5, 5), kMonthZone);
    EXPECT_EQ(set.qualifiedConversationStreak, 0);
    EXPECT_EQ(settlement.claimedMissionIDs, std::vector<QString>{QStringLiteral("2026-06-other")});
    EXPECT_TRUE(set.allCompleteRewardClaimed);
}

// --- Pieces

TEST(MonthlyDayKeys, ParseToTheStartOfTheirDayOrToNone)
{
    struct Case
    {
        const char* key;
        std::optional<QDate> day;
    };
    const Case cases[] = {
        {"2026-05-03", QDate(2026, 5, 3)}, {"2026--05-03", QDate(2026, 5, 3)}, // empty pieces are dropped
        {"2026-05", std::nullopt},         {"2026-05-xx", std::nullopt},       {"ab-cd-ef", std::nullopt},
        {"2026-02-30", std::nullopt},      {"2026-05-03-01", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto date = Monthly::localDate(QString::fromLatin1(c.key), kMonthZone);
        if (!c.day) {
            EXPECT_EQ(date, std::nullopt) << c.key;
            continue;
        }
        ASSERT_TRUE(date) << c.key;
        EXPECT_EQ(*date, c.day->startOfDay(kMonthZone)) << c.key;
    }
}

TEST(MonthlyConversationMinimum, IsTheCatalogsForTheStreakMissionOnly)
{
    EXPECT_EQ(Monthly::conversationMinimumMessages(QString::fromLatin1(Monthly::bestFriendsForeverID)), 5);
    EXPECT_EQ(Monthly::conversationMinimumMessages(QString::fromLatin1(Monthly::theGenerousOneID)),
              std::nullopt);
    EXPECT_EQ(Monthly::conversationMinimumMessages(QStringLiteral("2030-01-unknown")), std::nullopt);
}

TEST(MissionProgressRules, MoveProgressWithinZeroAndTheGoal)
{
    using namespace PlumoraMissionProgressRules;
    struct Case
    {
        const char* what;
        qint64 progress;
        bool completed;
        std::function<bool(PlumoraMissionLedgerEntry&)> rule;
        qint64 expectedProgress;
        bool expectedCompleted;
        bool changed;
    };
    const Case cases[] = {
        {"add up to the goal", 3, false, [](auto& m) { return add(m, 9); }, 5, true, true},
        {"add nothing", 3, false, [](auto& m) { return add(m, 0); }, 3, false, false},
        {"add to an absurd progress", std::numeric_limits<qint64>::max(), true,
         [](auto& m) { return add(m, 1); }, 5, true, true},
        {"complete", 1, false, [](auto& m) { return complete(m); }, 5, true, true},
        {"complete again", 5, true, [](auto& m) { return complete(m); }, 5, true, false},
        {"derive lower clears completed", 5, true, [](auto& m) { return setDerived(m, 2); }, 2, false, true},
        {"derive below zero", 2, false, [](auto& m) { return setDerived(m, -4); }, 0, false, true},
        {"same values with a flag that disagrees", 2, true, [](auto& m) { return setDerived(m, 2); }, 2,
         false, true},
        {"same values", 2, false, [](auto& m) { return setDerived(m, 2); }, 2, false, false},
    };
    for (const Case& c : cases) {
        PlumoraMissionLedgerEntry entry{.id = QStringLiteral("m"),
                                        .completed = c.completed,
                                        .claimed = true,
                                        .progressValue = c.progress,
                                        .goalValue = 5};
        EXPECT_EQ(c.rule(entry), c.changed) << c.what;
        EXPECT_EQ(entry.progressValue, c.expectedProgress) << c.what;
        EXPECT_EQ(entry.completed, c.expectedCompleted) << c.what;
        EXPECT_TRUE(entry.claimed) << c.what;
    }
}

} // namespace
} // namespace plumora
