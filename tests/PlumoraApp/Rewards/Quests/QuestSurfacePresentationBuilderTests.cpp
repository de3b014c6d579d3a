// The quests page's texts, decided from a ledger, the companion's level and care, in Berlin's
// time zone and the United States' English.

#include "PlumoraApp/Rewards/Quests/QuestSurfacePresentationBuilder.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora::testing {
namespace {

namespace Builder = QuestSurfacePresentationBuilder;

const QTimeZone kBerlin(QByteArrayLiteral("Europe/Berlin"));
const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);
// An evening in May, a fortnight before the month's end.
const QDateTime kEvening(QDate(2026, 5, 14), QTime(20, 30), kBerlin);

PlumoraMissionLedgerEntry entry(const QString& id, bool completed = false, std::optional<bool> optional = {})
{
    return PlumoraMissionLedgerEntry{.id = id,
                                     .title = QStringLiteral("Title of ") + id,
                                     .objective = QStringLiteral("Objective of ") + id,
                                     .specNote = QStringLiteral("Note of ") + id,
                                     .completed = completed,
                                     .optional = optional};
}

PlumoraDailyMissionSetState tutorialSet(std::optional<qint64> day,
                                        std::vector<PlumoraMissionLedgerEntry> missions)
{
    return PlumoraDailyMissionSetState{.source = PlumoraDailyMissionSource::tutorial,
                                       .title = QStringLiteral("Getting to know each other"),
                                       .tutorialDay = day,
                                       .rewardSummary = QStringLiteral("Each quest pays tokens."),
                                       .allCompleteBonusSummary = QStringLiteral("Finish all for a bonus."),
                                       .missions = std::move(missions)};
}

PlumoraQuestSurfaceMissionSet daily(const PlumoraDailyMissionSetState& set, const QDateTime& now = kEvening,
                                    const QTimeZone& zone = kBerlin)
{
    return Builder::dailyMissionSet(set, now, zone, kUsEnglish);
}

QuestSurfaceInputs inputs(const PlumoraMissionLedgerState& ledger = PlumoraMissionLedgerState::empty())
{
    return QuestSurfaceInputs{.companionName = QStringLiteral("Pip"),
                              .progression = {.level = 3, .totalXP = 90, .levelXP = 40, .xpToNextLevel = 100},
                              .care = 55,
                              .ledger = ledger,
                              .now = kEvening,
                              .calendar = kBerlin,
                              .locale = kUsEnglish};
}

// --- The page's heading

TEST(QuestSurfacePresentation, TitleSubtitleAndFooterDescribeTheCompanion)
{
    const PlumoraQuestSurfacePresentation presentation = Builder::presentation(inputs());
    EXPECT_EQ(presentation.title, QStringLiteral("Pip's Progress"));
    EXPECT_EQ(presentation.subtitle,
              QString::fromUtf8("Level 3 \u00B7 40 / 100 XP to Level 4 \u00B7 Care 55 / 100 Normal"));
    EXPECT_EQ(
        presentation.footer,
        QStringLiteral("Mission scheduling is account-scoped from the first authenticated Quests unlock. "
                       "Level, XP, care, thriving, sleeping, and treasure eligibility stay "
                       "companion-owned."));
}

TEST(QuestSurfacePresentation, CareBandsSplitAtTheirThresholds)
{
    const struct
    {
        qint64 care;
        const char* band;
    } cases[] = {{19, "Sleeping"}, {20, "Redzone"},  {39, "Redzone"},   {40, "Normal"},
                 {69, "Normal"},   {70, "Thriving"}, {100, "Thriving"}, {120, "Thriving"}};
    for (const auto& row : cases) {
        EXPECT_EQ(Builder::careBand(row.care), QString::fromLatin1(row.band)) << row.care;
        QuestSurfaceInputs withCare = inputs();
        withCare.care = row.care;
        EXPECT_TRUE(Builder::presentation(withCare).subtitle.endsWith(
            QStringLiteral("Care %1 / 100 %2").arg(row.care).arg(QString::fromLatin1(row.band))))
            << row.care;
    }
}

// --- The daily set's three forms

TEST(QuestSurfacePresentation, AnEmptyLedgerShowsTheLockedDailySetAndNoMonthlySet)
{
    const PlumoraQuestSurfacePresentation presentation = Builder::presentation(inputs());
    const PlumoraQuestSurfaceMissionSet& locked = presentation.daily;
    EXPECT_EQ(locked.symbol, QStringLiteral("checklist"));
    EXPECT_EQ(locked.eyebrow, QStringLiteral("3 PER DAY"));
    EXPECT_EQ(locked.title, QStringLiteral("Daily missions unlock after sign-in."));
    EXPECT_EQ(locked.summary,
              QStringLiteral("The V1 daily mission ledger is account-scoped and starts on the "
                             "first authenticated Quests unlock."));
    EXPECT_EQ(locked.detail,
              QStringLiteral("Each mission grants 5 to 20 XP plus random food. Finish the day's "
                             "quests for the 2x XP bond bonus and rarer daily treasure odds."));
    EXPECT_TRUE(locked.missions.isEmpty());
    EXPECT_EQ(locked.allCompleteBonusTokens, 0);
    EXPECT_EQ(locked.tutorialDay, std::nullopt);
    EXPECT_EQ(locked.tutorialDayCount, 30);
    EXPECT_EQ(locked.chest, std::nullopt);
    EXPECT_FALSE(locked.tutorialJourneyComplete);
    EXPECT_EQ(presentation.monthly, std::nullopt);
}

TEST(QuestSurfacePresentation, TheJourneyCompleteSetHasOnlyItsHeading)
{
    PlumoraDailyMissionSetState done = tutorialSet(std::nullopt, {});
    done.tutorialJourneyComplete = true;
    done.allCompleteBonusTokens = 40;
    const PlumoraQuestSurfaceMissionSet set = daily(done);
    EXPECT_EQ(set.symbol, QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(set.eyebrow, QStringLiteral("JOURNEY COMPLETE"));
    EXPECT_EQ(set.title, QStringLiteral("Congratulations! You've completed the 30 day quests!"));
    EXPECT_TRUE(set.summary.isEmpty());
    EXPECT_TRUE(set.detail.isEmpty());
    EXPECT_EQ(set.allCompleteBonusTokens, 0);
    EXPECT_EQ(set.tutorialDayCount, 30);
    EXPECT_TRUE(set.tutorialJourneyComplete);
}

TEST(QuestSurfacePresentation, ALiveTutorialDayNamesItsDayCountAndResetTime)
{
    PlumoraDailyMissionSetState set = tutorialSet(4, {entry("a"), entry("b"), entry("c")});
    set.allCompleteBonusTokens = 30;
    const PlumoraQuestSurfaceMissionSet live = daily(set);
    EXPECT_EQ(live.symbol, QStringLiteral("checklist"));
    EXPECT_EQ(live.eyebrow, QStringLiteral("TUTORIAL DAY 4"));
    EXPECT_EQ(live.title, QStringLiteral("Getting to know each other"));
    EXPECT_EQ(live.summary, QStringLiteral("3 tutorial missions are live today and reset at 12:00 AM."));
    EXPECT_EQ(live.detail, QStringLiteral("Each quest pays tokens. Finish all for a bonus."));
    EXPECT_EQ(live.allCompleteBonusTokens, 30);
    EXPECT_EQ(live.tutorialDay, 4);
    EXPECT_EQ(live.tutorialDayCount, 30);
    EXPECT_FALSE(live.tutorialJourneyComplete);
    ASSERT_EQ(live.missions.size(), 3);
    EXPECT_EQ(live.missions[0].eyebrow, QStringLiteral("MISSION 1"));
    EXPECT_EQ(live.missions[2].eyebrow, QStringLiteral("MISSION 3"));
}

TEST(QuestSurfacePresentation, ATutorialSetWithoutADayReadsDayOneWithoutChestOrHelp)
{
    // Day 2's catalog has a chest; without a stored day neither it nor the catalog is consulted.
    const PlumoraDailyMissionDefinition known = PlumoraV1MissionCatalog::tutorialDay(2)->missions.front();
    const PlumoraQuestSurfaceMissionSet set = daily(tutorialSet(std::nullopt, {entry(known.id, true)}));
    EXPECT_EQ(set.eyebrow, QStringLiteral("TUTORIAL DAY 1"));
    EXPECT_EQ(set.tutorialDay, std::nullopt);
    EXPECT_EQ(set.chest, std::nullopt);
    ASSERT_EQ(set.missions.size(), 1);
    EXPECT_EQ(set.missions[0].helpNote, std::nullopt);
    EXPECT_EQ(set.missions[0].spendCost, std::nullopt);
}

TEST(QuestSurfacePresentation, AStandardSetAlwaysSaysThreeAndHasNoChestOrHelp)
{
    const PlumoraDailyMissionDefinition known = PlumoraV1MissionCatalog::tutorialDay(2)->missions.front();
    PlumoraDailyMissionSetState set = tutorialSet(2, {entry(known.id), entry("other")});
    set.source = PlumoraDailyMissionSource::standard;
    const PlumoraQuestSurfaceMissionSet standard = daily(set);
    EXPECT_EQ(standard.eyebrow, QStringLiteral("3 PER DAY"));
    EXPECT_EQ(standard.summary,
              QStringLiteral("Three standard missions are live today and reset at 12:00 AM."));
    EXPECT_EQ(standard.chest, std::nullopt);
    for (const PlumoraQuestSurfaceMission& mission : standard.missions) {
        EXPECT_EQ(mission.helpNote, std::nullopt);
        EXPECT_EQ(mission.spendCost, std::nullopt);
    }
}

TEST(QuestSurfacePresentation, AnAbsentBonusPresentsFifteenTokens)
{
    EXPECT_EQ(daily(tutorialSet(4, {entry("a")})).allCompleteBonusTokens, 15);
}

TEST(QuestSurfacePresentation, TheResetTimeIsTheNextLocalMidnightInTheCalendar)
{
    // 23:30 UTC is already the next day in Berlin; Santiago's clocks skip from midnight to one
    // on the 6th of September, so that day starts at 1:00.
    const QTimeZone santiago(QByteArrayLiteral("America/Santiago"));
    const struct
    {
        const char* name;
        QDateTime now;
        QTimeZone zone;
        QDateTime reset;
    } cases[] = {
        {"late UTC evening is Berlin's next day", QDateTime(QDate(2026, 5, 14), QTime(23, 30), Qt::UTC),
         kBerlin, QDateTime(QDate(2026, 5, 16), QTime(0, 0), kBerlin)},
        {"a second before midnight", QDateTime(QDate(2026, 5, 14), QTime(23, 59, 59), kBerlin), kBerlin,
         QDateTime(QDate(2026, 5, 15), QTime(0, 0), kBerlin)},
        {"a day without a midnight", QDateTime(QDate(2026, 9, 5), QTime(20, 0), santiago), santiago,
         QDateTime(QDate(2026, 9, 6), QTime(1, 0), santiago)},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Builder::nextLocalDayStart(row.now, row.zone), row.reset) << row.name;
        EXPECT_TRUE(
            daily(tutorialSet(1, {entry("a")}), row.now, row.zone)
                .summary.endsWith(QStringLiteral("reset at %1.")
                                      .arg(kUsEnglish.toString(row.reset.time(), QLocale::ShortFormat))))
            << row.name;
    }
    EXPECT_EQ(kUsEnglish.toString(QTime(1, 0), QLocale::ShortFormat), QStringLiteral("1:00 AM"));
}

// --- Quest rows

TEST(QuestSurfacePresentation, AQuestRowCarriesItsLedgerEntry)
{
    PlumoraMissionLedgerEntry claimed = entry("d4-feed");
    claimed.feature = PlumoraV1MissionFeature::feeding;
    claimed.claimed = true;
    claimed.progressValue = 2;
    claimed.goalValue = 3;
    claimed.rewardTokens = 12;
    const PlumoraQuestSurfaceMission row = daily(tutorialSet(4, {entry("a"), claimed})).missions[1];
    EXPECT_EQ(row.id, QStringLiteral("d4-feed"));
    EXPECT_EQ(row.feature, PlumoraV1MissionFeature::feeding);
    EXPECT_EQ(row.featureName(), QStringLiteral("feeding"));
    EXPECT_EQ(row.featureSymbol, QStringLiteral("fork.knife"));
    EXPECT_EQ(row.eyebrow, QStringLiteral("MISSION 2"));
    EXPECT_EQ(row.title, QStringLiteral("Title of d4-feed"));
    EXPECT_EQ(row.objective, QStringLiteral("Objective of d4-feed"));
    EXPECT_EQ(row.progressValue, 2);
    EXPECT_EQ(row.goalValue, 3);
    EXPECT_FALSE(row.isComplete);
    EXPECT_TRUE(row.isClaimed);
    EXPECT_FALSE(row.isOptional);
    EXPECT_EQ(row.rewardTokens, 12);
    // Absent tokens and an absent optional flag read as 0 and false.
    const PlumoraQuestSurfaceMission plain = daily(tutorialSet(4, {entry("a")})).missions[0];
    EXPECT_EQ(plain.rewardTokens, 0);
    EXPECT_FALSE(plain.isOptional);
}

TEST(QuestSurfacePresentation, StoredNumbersBeyondQmlsIntAreHeldToItsRange)
{
    PlumoraMissionLedgerEntry huge = entry("a");
    huge.progressValue = -5'000'000'000;
    huge.goalValue = 5'000'000'000;
    huge.rewardTokens = 5'000'000'000;
    const PlumoraQuestSurfaceMission row = daily(tutorialSet(4, {huge})).missions[0];
    EXPECT_EQ(row.progressValue, std::numeric_limits<int>::min());
    EXPECT_EQ(row.goalValue, std::numeric_limits<int>::max());
    EXPECT_EQ(row.rewardTokens, std::numeric_limits<int>::max());
    // The label writes what is stored.
    EXPECT_EQ(row.stateLabel, QStringLiteral("-5000000000 / 5000000000"));
}

TEST(QuestSurfacePresentation, NotesJoinTheSpecNoteXPAndFood)
{
    const struct
    {
        const char* name;
        QString specNote;
        qint64 xp;
        std::optional<PlumoraInventoryFood> food;
        QString note;
    } cases[] = {
        {"an empty spec note still leads", QString(), 10, std::nullopt, QString::fromUtf8(" \u00B7 10 XP")},
        {"no XP and no food leave the spec note alone", QStringLiteral("Say hi"), 0, std::nullopt,
         QStringLiteral("Say hi")},
        {"all three", QStringLiteral("Say hi"), 15, PlumoraInventoryFood::starCandy,
         QString::fromUtf8("Say hi \u00B7 15 XP \u00B7 Star Candy")},
        {"food without XP", QStringLiteral("Say hi"), 0, PlumoraInventoryFood::apple,
         QString::fromUtf8("Say hi \u00B7 Apple")},
    };
    for (const auto& row : cases) {
        PlumoraMissionLedgerEntry mission = entry("a");
        mission.specNote = row.specNote;
        mission.rewardXP = row.xp;
        mission.rewardFood = row.food;
        EXPECT_EQ(Builder::missionNote(mission), row.note) << row.name;
    }
}

TEST(QuestSurfacePresentation, StateLabelsPutClaimedBeforeCompleteBeforeProgress)
{
    const struct
    {
        const char* name;
        bool completed;
        bool claimed;
        qint64 progress;
        qint64 goal;
        const char* label;
    } cases[] = {
        {"goal 1, open", false, false, 0, 1, "Pending"},
        {"goal 3, one done", false, false, 1, 3, "1 / 3"},
        {"claimed without complete", false, true, 1, 3, "Claimed"},
        {"complete and claimed", true, true, 3, 3, "Claimed"},
        {"complete, not claimed", true, false, 3, 3, "Complete"},
    };
    for (const auto& row : cases) {
        PlumoraMissionLedgerEntry mission = entry("a", row.completed);
        mission.claimed = row.claimed;
        mission.progressValue = row.progress;
        mission.goalValue = row.goal;
        EXPECT_EQ(Builder::missionStateLabel(mission), QString::fromLatin1(row.label)) << row.name;
    }
}

TEST(QuestSurfacePresentation, TutorialRowsTakeHelpNoteAndSpendCostFromTheCatalogDay)
{
    // The first journey day whose catalog has a quest with a spend cost.
    for (const PlumoraTutorialMissionDay& day : PlumoraV1MissionCatalog::tutorialWeek())
        for (const PlumoraDailyMissionDefinition& definition : day.missions) {
            if (!definition.spendCost)
                continue;
            const PlumoraQuestSurfaceMissionSet set =
                daily(tutorialSet(day.day, {entry("a"), entry(definition.id)}));
            EXPECT_EQ(set.missions[0].helpNote, std::nullopt);
            EXPECT_EQ(set.missions[1].helpNote, definition.helpNote);
            EXPECT_EQ(set.missions[1].spendCost, definition.spendCost);
            // The same ID on a day whose catalog does not list it gets nothing.
            const qint64 otherDay = day.day == 1 ? 2 : 1;
            EXPECT_EQ(daily(tutorialSet(otherDay, {entry(definition.id)})).missions[0].spendCost,
                      std::nullopt);
            return;
        }
    FAIL() << "no catalog quest has a spend cost";
}

// --- The day's chest

TEST(QuestSurfacePresentation, TheChestOpensOnceEveryRequiredQuestIsDone)
{
    const PlumoraQuestChestReward reward = *PlumoraQuestChestCatalog::chest(2);
    const struct
    {
        const char* name;
        std::vector<PlumoraMissionLedgerEntry> missions;
        std::optional<bool> chestClaimed;
        bool claimed;
        bool unlockable;
    } cases[] = {
        {"all complete but an optional one",
         {entry("a", true), entry("b", false, true)},
         std::nullopt,
         false,
         true},
        {"an open quest without the flag is required",
         {entry("a", true), entry("b")},
         std::nullopt,
         false,
         false},
        {"an open quest marked not optional",
         {entry("a", true), entry("b", false, false)},
         false,
         false,
         false},
        {"no quests", {}, std::nullopt, false, false},
        {"claimed", {entry("a", true)}, true, true, false},
    };
    for (const auto& row : cases) {
        PlumoraDailyMissionSetState set = tutorialSet(2, row.missions);
        set.mysteryChestClaimed = row.chestClaimed;
        const std::optional<PlumoraQuestSurfaceChest> chest = daily(set).chest;
        ASSERT_TRUE(chest) << row.name;
        EXPECT_EQ(*chest, (PlumoraQuestSurfaceChest{.day = 2,
                                                    .tokens = int(reward.tokens),
                                                    .parts = int(reward.parts),
                                                    .claimed = row.claimed,
                                                    .unlockable = row.unlockable,
                                                    .sealedYesterday = true}))
            << row.name;
    }
}

TEST(QuestSurfacePresentation, OnlyChestDaysHaveAChestAndOnlyAfterASealingDayIsItSealed)
{
    for (qint64 day = 1; day <= 30; ++day) {
        const std::optional<PlumoraQuestSurfaceChest> chest = daily(tutorialSet(day, {entry("a")})).chest;
        const std::optional<PlumoraQuestChestReward> reward = PlumoraQuestChestCatalog::chest(day);
        ASSERT_EQ(chest.has_value(), reward.has_value()) << day;
        if (!chest)
            continue;
        EXPECT_EQ(chest->tokens, reward->tokens) << day;
        EXPECT_EQ(chest->parts, reward->parts) << day;
        EXPECT_EQ(chest->sealedYesterday, PlumoraQuestChestCatalog::sealsChestForNextDay(day - 1)) << day;
    }
    // Day 2 follows a sealing day; day 3 does not.
    EXPECT_TRUE(daily(tutorialSet(2, {entry("a")})).chest->sealedYesterday);
    EXPECT_FALSE(daily(tutorialSet(3, {entry("a")})).chest->sealedYesterday);
}

// --- The monthly set

PlumoraMonthlyMissionSetState monthlySet(PlumoraMonthlyMissionAvailability availability)
{
    PlumoraMonthlyMissionSetState set{.catalogID = QStringLiteral("2026-05"),
                                      .title = QStringLiteral("May mysteries"),
                                      .availability = availability,
                                      .allCompleteReward = QStringLiteral("A rare hat")};
    set.missions = {entry("gift"), entry("share")};
    set.missions[0].rewardTokens = 5;
    return set;
}

TEST(QuestSurfacePresentation, TheCurrentMonthResetsAtTheStartOfNextMonth)
{
    const std::optional<PlumoraQuestSurfaceMissionSet> monthly = Builder::monthlyMissionSet(
        monthlySet(PlumoraMonthlyMissionAvailability::currentMonth), kEvening, kBerlin, kUsEnglish);
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->symbol, QStringLiteral("sparkles"));
    EXPECT_EQ(monthly->eyebrow, QStringLiteral("3 PER MONTH"));
    EXPECT_EQ(monthly->title, QStringLiteral("May mysteries"));
    EXPECT_EQ(monthly->summary,
              QStringLiteral("This month's mystery set is live now and resets on 6/1/26 12:00 AM."));
    EXPECT_EQ(monthly->detail, QStringLiteral("A rare hat"));
    EXPECT_EQ(monthly->allCompleteBonusTokens, 0);
    EXPECT_EQ(monthly->tutorialDay, std::nullopt);
    EXPECT_EQ(monthly->chest, std::nullopt);
    ASSERT_EQ(monthly->missions.size(), 2);
    EXPECT_EQ(monthly->missions[0].eyebrow, QStringLiteral("MONTHLY 1"));
    EXPECT_EQ(monthly->missions[1].eyebrow, QStringLiteral("MONTHLY 2"));
    EXPECT_EQ(monthly->missions[0].rewardTokens, 5);
    EXPECT_EQ(monthly->missions[0].helpNote, std::nullopt);
}

TEST(QuestSurfacePresentation, AMonthlyPreviewNamesNoResetDate)
{
    const std::optional<PlumoraQuestSurfaceMissionSet> preview = Builder::monthlyMissionSet(
        monthlySet(PlumoraMonthlyMissionAvailability::upcomingPreview), kEvening, kBerlin, kUsEnglish);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->eyebrow, QStringLiteral("NEXT MONTHLY DROP"));
    EXPECT_EQ(preview->summary, QStringLiteral("No mystery set is live for this month yet, so Quests is "
                                               "previewing the next published drop."));
    EXPECT_EQ(Builder::monthlyMissionSet(std::nullopt, kEvening, kBerlin, kUsEnglish), std::nullopt);
}

TEST(QuestSurfacePresentation, TheLedgerFillsBothSets)
{
    PlumoraMissionLedgerState ledger;
    ledger.dailyMissionSet = tutorialSet(4, {entry("a")});
    ledger.monthlyMissionSet = monthlySet(PlumoraMonthlyMissionAvailability::currentMonth);
    const PlumoraQuestSurfacePresentation presentation = Builder::presentation(inputs(ledger));
    EXPECT_EQ(presentation.daily, daily(*ledger.dailyMissionSet));
    EXPECT_EQ(presentation.monthly,
              Builder::monthlyMissionSet(ledger.monthlyMissionSet, kEvening, kBerlin, kUsEnglish));
}

} // namespace
} // namespace plumora::testing
