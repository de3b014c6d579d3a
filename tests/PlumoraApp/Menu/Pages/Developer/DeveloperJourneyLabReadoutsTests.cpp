// The journey lab's readouts: the day, theme and progress chips with and without a day's set,
// the step captions clamped at the journey's ends, and the mission row of each case.
#include "PlumoraApp/Menu/Pages/Developer/DeveloperJourneyLabReadouts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace DeveloperJourneyLabReadouts;

PlumoraMissionLedgerEntry mission(const char* id, PlumoraV1MissionFeature feature, bool completed,
                                  std::optional<qint64> tokens)
{
    return {.id = QString::fromLatin1(id),
            .title = QStringLiteral("Say hi"),
            .feature = feature,
            .completed = completed,
            .rewardTokens = tokens};
}

TEST(DeveloperJourneyLabReadouts, TheStepCaptionsNameTheDayThePressMakes)
{
    const struct
    {
        const char* name;
        std::optional<qint64> tutorialDay;
        const char* day;
        const char* previous;
        const char* next;
    } cases[] = {
        {"dayOne", 1, "1/30", "Jump to Day 1", "Jump to Day 2"},
        {"midJourney", 12, "12/30", "Jump to Day 11", "Jump to Day 13"},
        {"lastDay", 30, "30/30", "Jump to Day 29", "Jump to Day 30"},
        {"offJourneyCountsAsTheLastDay", std::nullopt, "Off journey", "Jump to Day 29", "Jump to Day 30"},
    };
    for (const auto& each : cases) {
        const qint64 today = currentDay(each.tutorialDay);
        EXPECT_EQ(dayText(each.tutorialDay), QString::fromLatin1(each.day)) << each.name;
        EXPECT_EQ(previousDayCaption(today), QString::fromLatin1(each.previous)) << each.name;
        EXPECT_EQ(nextDayCaption(today), QString::fromLatin1(each.next)) << each.name;
    }
}

TEST(DeveloperJourneyLabReadouts, ChipsWithoutASetFallBack)
{
    EXPECT_EQ(themeText(nullptr), QStringLiteral("\u2014"));
    EXPECT_EQ(progressText(nullptr), QStringLiteral("0/0 done"));
    EXPECT_EQ(completeAllLabel(nullptr), QStringLiteral("Complete all 0"));

    PlumoraDailyMissionSetState set{.title = QStringLiteral("First Hello"), .tutorialDay = 1};
    set.missions = {mission("d1-a", PlumoraV1MissionFeature::selfConfirm, true, 5),
                    mission("d1-b", PlumoraV1MissionFeature::selfConfirm, false, 5),
                    mission("d1-c", PlumoraV1MissionFeature::selfConfirm, true, 5)};
    EXPECT_EQ(themeText(&set), QStringLiteral("First Hello"));
    EXPECT_EQ(progressText(&set), QStringLiteral("2/3 done"));
    EXPECT_EQ(completeAllLabel(&set), QStringLiteral("Complete all 3")) << "completed ones count";
}

TEST(DeveloperJourneyLabReadouts, EachMissionRowTakesTheFirstCaseThatMatches)
{
    const struct
    {
        const char* name;
        PlumoraMissionLedgerEntry mission;
        const char* icon;
        const char* caption;
        const char* identifier;
        DeveloperJourneyQuestAction action;
    } cases[] = {
        {"doneIsDoneWhateverItsFeature",
         mission("d3-friend", PlumoraV1MissionFeature::friendRosterGoal, true, 20), "checkmark.circle.fill",
         "20 tokens \u00b7 done", "dev.journey.done.d3-friend", DeveloperJourneyQuestAction::none},
        {"friendRosterAddsATestFriend",
         mission("d3-friend", PlumoraV1MissionFeature::friendRosterGoal, false, 20), "person.badge.plus",
         "20 tokens \u00b7 tap to add a test friend", "dev.journey.injectFriend.d3-friend",
         DeveloperJourneyQuestAction::addTestFriend},
        {"otherCompletes", mission("d1-hello", PlumoraV1MissionFeature::selfConfirm, false, 15), "circle",
         "15 tokens \u00b7 tap to complete", "dev.journey.complete.d1-hello",
         DeveloperJourneyQuestAction::complete},
        {"noTokensReadsZero", mission("d1-hello", PlumoraV1MissionFeature::selfConfirm, false, std::nullopt),
         "circle", "0 tokens \u00b7 tap to complete", "dev.journey.complete.d1-hello",
         DeveloperJourneyQuestAction::complete},
    };
    for (const auto& each : cases) {
        const DeveloperJourneyQuestRow row = questRow(each.mission);
        EXPECT_EQ(row.icon, QString::fromLatin1(each.icon)) << each.name;
        EXPECT_EQ(row.caption, QString::fromUtf8(each.caption)) << each.name;
        EXPECT_EQ(row.identifier, QString::fromLatin1(each.identifier)) << each.name;
        EXPECT_EQ(row.action, each.action) << each.name;
        EXPECT_EQ(row.label, QStringLiteral("Say hi")) << each.name;
        EXPECT_EQ(row.missionID, each.mission.id) << each.name;
    }
}

} // namespace
} // namespace plumora::testing
