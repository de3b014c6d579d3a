#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <set>

namespace plumora::testing {

void PrintTo(const std::set<PlumoraV1MissionFeature>& features, std::ostream* out)
{
    for (const PlumoraV1MissionFeature feature : features)
        *out << int(feature) << ' ';
}

namespace {

using Feature = PlumoraV1MissionFeature;

// What the libraries below the progression report, as the day's missions see it: a mission per
// feature, each completed by one event.
class MissionReports : public VirtualClockTest
{
protected:
    MissionReports()
    {
        clock.setWallTime(localTime(5, 15));
        world.enable(&PlumoraFeatureFlags::quests);
    }

    void storeDay(const std::vector<Feature>& features)
    {
        PlumoraDailyMissionSetState day{.startOfDay =
                                            ReferenceDate(localTime(5, 0).date().startOfDay(kAuckland))};
        for (const Feature feature : features)
            day.missions.push_back({.id = QStringLiteral("m%1").arg(int(feature)), .feature = feature});
        // One mission more that nothing completes keeps the day's bonus out of the way.
        day.missions.push_back({.id = QStringLiteral("open"), .feature = Feature::patting, .goalValue = 99});
        PlumoraMissionLedgerState ledger;
        ledger.dailyMissionSet = day;
        world.userState.setMissionLedgerStateByUserKey({{kAda, ledger}});
    }
    std::set<Feature> completed() const
    {
        std::set<Feature> features;
        for (const PlumoraMissionLedgerEntry& mission :
             world.userState.missionLedgerStateByUserKey().at(kAda).dailyMissionSet->missions)
            if (mission.completed)
                features.insert(mission.feature);
        return features;
    }

    ProgressionTestWorld world{clock};
};

TEST_F(MissionReports, AToolThatRanWellCountsForEachMissionItsNameAndDataName)
{
    const struct
    {
        const char* name;
        const char* tool;
        std::map<QString, QString> data;
        std::set<Feature> completed;
    } rows[] = {
        {"music tools play music", "spotify_control", {}, {Feature::musicPlayback}},
        {"a search that lands on the TikTok page counts twice",
         "open_browser_search",
         {{"companion_destination", "tiktok_fablewisp"}},
         {Feature::browserOpen, Feature::tiktokFablewispVisit}},
        {"opening the calendar app", "open_app", {{"opened_app", "calendar"}}, {Feature::calendarPreview}},
        {"reading the calendar", "query_calendar_events", {}, {Feature::calendarPreview}},
        {"another app opened counts for nothing", "open_app", {{"opened_app", "notes"}}, {}},
        {"an unknown tool counts for nothing", "get_weather", {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storeDay({Feature::musicPlayback, Feature::browserOpen, Feature::tiktokFablewispVisit,
                  Feature::calendarPreview});
        world.progression.recordToolSucceeded(QString::fromLatin1(row.tool),
                                              MacAgentToolResult{.ok = true, .data = row.data});
        EXPECT_EQ(completed(), row.completed);
    }
}

TEST_F(MissionReports, EachLibrarysReportCompletesItsFeature)
{
    const struct
    {
        const char* name;
        std::function<void(ProgressionModel&)> report;
        Feature feature;
    } rows[] = {
        {"a meal", [](ProgressionModel& p) { p.recordFoodFed(PlumoraInventoryFood::cake); },
         Feature::feeding},
        {"a community message", [](ProgressionModel& p) { p.recordGlobalChatMessage(); },
         Feature::globalChatMessage},
        {"launch at login", [](ProgressionModel& p) { p.recordLaunchAtLoginEnabled(); },
         Feature::launchAtLogin},
        {"a bug report", [](ProgressionModel& p) { p.recordBugReportSubmitted(); },
         Feature::bugReportSubmission},
        {"an accessory", [](ProgressionModel& p) { p.recordAccessoryEquipped(false); },
         Feature::accessoryEquip},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storeDay({row.feature});
        row.report(world.progression);
        EXPECT_EQ(completed(), std::set<Feature>{row.feature});
    }
}

// A day without the accessory mission, so no claim adds its own care and XP.
TEST_F(MissionReports, PuttingAnAccessoryOnIsCareWithItsXP)
{
    storeDay({});
    world.setCare(kPip, 50);
    world.progression.recordAccessoryEquipped(false);
    EXPECT_EQ(world.care(kPip), 60);
    EXPECT_EQ(world.userState.companionProgressionState(kPip).totalXP, 3);

    // Uncapped: every accessory put on counts again.
    world.progression.recordAccessoryEquipped(false);
    EXPECT_EQ(world.care(kPip), 70);
}

} // namespace
} // namespace plumora::testing
