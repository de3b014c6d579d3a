#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace plumora {
namespace {

// A zone with daylight saving, so day counting that leans on elapsed hours shows.
const QTimeZone kBerlin("Europe/Berlin");

QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kBerlin);
}

ReferenceDate startOf(int year, int month, int day)
{
    return ReferenceDate(QDate(year, month, day).startOfDay(kBerlin));
}

PlumoraMissionLedgerState resolve(const PlumoraMissionLedgerState& ledger, const QDateTime& now,
                                  qint64 acceptedFriends = 0, bool rosterLoaded = false)
{
    return ledger.resolved(true, now, kBerlin, 70, 1, acceptedFriends, rosterLoaded);
}

// A ledger that has just built journey day `day` on 2026-05-10 (its anchor day - 1 days back).
PlumoraMissionLedgerState ledgerOnJourneyDay(qint64 day)
{
    PlumoraMissionLedgerState ledger;
    ledger.tutorialAnchorDate = ReferenceDate(QDate(2026, 5, 10).addDays(1 - day).startOfDay(kBerlin));
    return resolve(ledger, at(2026, 5, 10));
}

enum class Claims { none, requiredOnly, all };

void claim(PlumoraMissionLedgerState& ledger, Claims claims)
{
    for (PlumoraMissionLedgerEntry& mission : ledger.dailyMissionSet->missions) {
        const bool optional = mission.optional.value_or(false);
        mission.claimed = claims == Claims::all || (claims == Claims::requiredOnly && !optional);
        mission.completed = mission.claimed;
    }
}

// --- The first resolution and the same day

TEST(MissionLedgerResolution, WithoutAuthenticationTheLedgerComesBackExactly)
{
    const PlumoraMissionLedgerState stored = ledgerOnJourneyDay(3);
    for (const PlumoraMissionLedgerState& ledger : {PlumoraMissionLedgerState::empty(), stored})
        EXPECT_EQ(ledger.resolved(false, at(2026, 6, 1), kBerlin, 70, 1, 0, false), ledger);
}

TEST(MissionLedgerResolution, TheFirstResolutionAnchorsTheJourneyAndBuildsDayOne)
{
    const QDateTime lateEvening = at(2026, 5, 3, 23, 59);
    const PlumoraMissionLedgerState ledger = resolve(PlumoraMissionLedgerState::empty(), lateEvening);

    EXPECT_EQ(ledger.tutorialAnchorDate, startOf(2026, 5, 3));
    EXPECT_EQ(ledger.tutorialSeedVersion, 18);
    EXPECT_EQ(ledger.lastResolvedAt, ReferenceDate(lateEvening));
    ASSERT_TRUE(ledger.dailyMissionSet);
    const PlumoraDailyMissionSetState& day = *ledger.dailyMissionSet;
    EXPECT_EQ(day.startOfDay, startOf(2026, 5, 3));
    EXPECT_EQ(day.source, PlumoraDailyMissionSource::tutorial);
    EXPECT_EQ(day.tutorialDay, 1);
    EXPECT_EQ(day.title, QString::fromUtf8("They’re MINE — named, dressed, and they know me"));
    ASSERT_EQ(day.missions.size(), 4u);
    EXPECT_EQ(day.rewardSummary, "Each mission grants 5 to 20 XP and a random food item.");
    EXPECT_EQ(day.allCompleteBonusSummary, "Finish all 4 for the 2x XP bond bonus and a 10% higher chance of "
                                           "rarer daily treasure items.");
    EXPECT_EQ(day.allCompleteBonusXP, 80);
    EXPECT_EQ(day.allCompleteBonusTokens, 15);
    EXPECT_EQ(day.allCompleteBonusPart, false);
    EXPECT_FALSE(day.allCompleteBonusClaimed);
    EXPECT_FALSE(day.mysteryChestClaimed);
    EXPECT_FALSE(day.tutorialJourneyComplete);
    for (const PlumoraMissionLedgerEntry& mission : day.missions) {
        EXPECT_EQ(mission.rewardXP, 10) << mission.id.toStdString();
        EXPECT_EQ(mission.goalValue, 1) << mission.id.toStdString();
        EXPECT_TRUE(mission.rewardFood) << mission.id.toStdString();
        EXPECT_FALSE(mission.optional) << "required missions leave the flag out";
    }
}

TEST(MissionLedgerResolution, WithinOneLocalDayOnlyTheResolutionTimeMoves)
{
    PlumoraMissionLedgerState ledger = resolve(PlumoraMissionLedgerState::empty(), at(2026, 5, 3, 0, 5));
    ledger.dailyMissionSet->missions[1].progressValue = 1;
    ledger.dailyMissionSet->missions[1].claimed = true;

    const PlumoraMissionLedgerState later = resolve(ledger, at(2026, 5, 3, 23, 50));
    EXPECT_EQ(later.dailyMissionSet, ledger.dailyMissionSet);
    EXPECT_EQ(later.monthlyMissionSet, ledger.monthlyMissionSet);
    EXPECT_EQ(later.tutorialAnchorDate, ledger.tutorialAnchorDate);
    EXPECT_EQ(later.lastResolvedAt, ReferenceDate(at(2026, 5, 3, 23, 50)));
}

// --- Moving on, or carrying the day over

struct RolloverCase
{
    const char* name;
    qint64 storedDay;
    Claims claims;
    int daysLater;                     // negative: the clock was set back
    std::optional<qint64> expectedDay; // none: the journey-complete set
    bool carriedOver;
};

class MissionLedgerRollover : public ::testing::TestWithParam<RolloverCase>
{
};

TEST_P(MissionLedgerRollover, MovesOnOnlyWhenTheRequiredMissionsWereClaimed)
{
    const RolloverCase& row = GetParam();
    PlumoraMissionLedgerState ledger = ledgerOnJourneyDay(row.storedDay);
    claim(ledger, row.claims);
    const QDateTime now = at(2026, 5, 10 + row.daysLater, 8);

    const PlumoraMissionLedgerState next = resolve(ledger, now);
    ASSERT_TRUE(next.dailyMissionSet);
    const PlumoraDailyMissionSetState& day = *next.dailyMissionSet;
    EXPECT_EQ(day.startOfDay, ReferenceDate(now.date().startOfDay(kBerlin)));
    EXPECT_EQ(day.tutorialDay, row.expectedDay);
    EXPECT_EQ(day.tutorialJourneyComplete, row.expectedDay ? std::nullopt : std::optional<bool>(true));
    if (row.carriedOver) {
        PlumoraDailyMissionSetState expected = *ledger.dailyMissionSet;
        expected.startOfDay = day.startOfDay;
        EXPECT_EQ(day, expected) << "claims, titles and rewards stay as they were";
    } else if (row.expectedDay) {
        EXPECT_TRUE(std::none_of(day.missions.begin(), day.missions.end(),
                                 [](const auto& mission) { return mission.claimed; }));
    }
    EXPECT_EQ(next.tutorialAnchorDate, ledger.tutorialAnchorDate) << "the anchor never moves";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLedgerRollover,
    ::testing::Values(RolloverCase{"dayOneClearedNextDay", 1, Claims::all, 1, 2, false},
                      RolloverCase{"dayOneClearedFiveDaysLater", 1, Claims::all, 5, 2, false},
                      RolloverCase{"optionalMissionOpenStillMovesOn", 2, Claims::requiredOnly, 1, 3, false},
                      RolloverCase{"requiredMissionOpenIsCarriedOver", 1, Claims::none, 1, 1, true},
                      RolloverCase{"requiredMissionOpenFiveDaysLater", 2, Claims::none, 5, 2, true},
                      RolloverCase{"optionalOnlyDayAlwaysMovesOn", 7, Claims::none, 1, 8, false},
                      RolloverCase{"clockSetBackClearedMovesOn", 3, Claims::requiredOnly, -1, 4, false},
                      RolloverCase{"clockSetBackOpenIsCarriedBack", 3, Claims::none, -1, 3, true},
                      RolloverCase{"dayThirtyClearedCompletesTheJourney", 30, Claims::none, 1, std::nullopt,
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissionLedgerResolution, ACarriedOverPartMissionCountsAsCompletedButNotClaimed)
{
    PlumoraMissionLedgerState ledger = ledgerOnJourneyDay(18);
    const auto isPartMission = [](const PlumoraMissionLedgerEntry& mission) {
        return mission.feature == PlumoraV1MissionFeature::collectionPartEarn;
    };
    ASSERT_EQ(std::count_if(ledger.dailyMissionSet->missions.begin(), ledger.dailyMissionSet->missions.end(),
                            isPartMission),
              1);
    EXPECT_TRUE(ledger.dailyMissionSet->allCompleteBonusPart.value_or(false));

    const PlumoraMissionLedgerState next = resolve(ledger, at(2026, 5, 11));
    EXPECT_EQ(next.dailyMissionSet->tutorialDay, 18);
    for (const PlumoraMissionLedgerEntry& mission : next.dailyMissionSet->missions) {
        if (isPartMission(mission)) {
            EXPECT_EQ(mission.title, "Collect an accessory part");
            EXPECT_TRUE(mission.completed);
            EXPECT_EQ(mission.progressValue, mission.goalValue);
            EXPECT_FALSE(mission.claimed);
        } else {
            EXPECT_FALSE(mission.completed) << mission.id.toStdString();
        }
    }
}

TEST(MissionLedgerResolution, AJourneyDayWithoutMissionsIsCarriedOverNeverAdvanced)
{
    PlumoraMissionLedgerState ledger = ledgerOnJourneyDay(5);
    ledger.dailyMissionSet->missions.clear();
    const PlumoraMissionLedgerState next = resolve(ledger, at(2026, 5, 12));
    EXPECT_EQ(next.dailyMissionSet->tutorialDay, 5);
    EXPECT_TRUE(next.dailyMissionSet->missions.empty());
    EXPECT_EQ(next.dailyMissionSet->startOfDay, startOf(2026, 5, 12));
}

// --- Counting from the anchor

struct AnchorCase
{
    const char* name;
    QDate anchor;
    QDateTime now;
    std::optional<qint64> expectedDay; // none: the journey-complete set
};

class MissionLedgerAnchor : public ::testing::TestWithParam<AnchorCase>
{
};

TEST_P(MissionLedgerAnchor, CountsLocalCalendarDaysFromTheAnchor)
{
    PlumoraMissionLedgerState ledger;
    ledger.tutorialAnchorDate = ReferenceDate(GetParam().anchor.startOfDay(kBerlin));
    const PlumoraMissionLedgerState resolved = resolve(ledger, GetParam().now);
    EXPECT_EQ(resolved.dailyMissionSet->tutorialDay, GetParam().expectedDay);
    EXPECT_EQ(resolved.tutorialAnchorDate, ledger.tutorialAnchorDate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLedgerAnchor,
    ::testing::Values(
        AnchorCase{"fortyFiveDaysBackIsComplete", QDate(2026, 3, 27), at(2026, 5, 11), std::nullopt},
        AnchorCase{"futureAnchorGivesDayOne", QDate(2026, 5, 20), at(2026, 5, 11), 1},
        // 47.5 hours across the spring change are still two calendar days.
        AnchorCase{"acrossTheSpringChange", QDate(2026, 3, 28), at(2026, 3, 30, 0, 30), 3},
        AnchorCase{"acrossTheAutumnChange", QDate(2026, 10, 24), at(2026, 10, 26, 23, 59), 3},
        AnchorCase{"dayThirtyFromTheAnchor", QDate(2026, 4, 11), at(2026, 5, 10), 30},
        AnchorCase{"dayThirtyOneIsComplete", QDate(2026, 4, 11), at(2026, 5, 11), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissionLedgerResolution, TheJourneyCompleteSetHasNoMissionsAndExplicitZeroBonus)
{
    PlumoraMissionLedgerState ledger;
    ledger.tutorialAnchorDate = startOf(2026, 1, 1);
    const PlumoraDailyMissionSetState day = *resolve(ledger, at(2026, 5, 3)).dailyMissionSet;
    EXPECT_EQ(day.source, PlumoraDailyMissionSource::standard);
    EXPECT_EQ(day.title, "Congratulations! You've completed the 30 day quests!");
    EXPECT_TRUE(day.missions.empty());
    EXPECT_EQ(day.rewardSummary, "");
    EXPECT_EQ(day.allCompleteBonusXP, 0);
    EXPECT_EQ(day.allCompleteBonusTokens, 0);
    EXPECT_EQ(day.allCompleteBonusPart, false);
    EXPECT_EQ(day.tutorialJourneyComplete, true);

    // A standard set counts from the anchor again the next day: it stays complete.
    PlumoraMissionLedgerState complete = resolve(ledger, at(2026, 5, 3));
    EXPECT_EQ(resolve(complete, at(2026, 5, 4)).dailyMissionSet->tutorialJourneyComplete, true);
}

// --- Mission entries

TEST(MissionLedgerEntries, TheFoodIsDrawnFromTheDayAndTheMissionAlone)
{
    const PlumoraMissionLedgerState ledger = resolve(PlumoraMissionLedgerState::empty(), at(2026, 5, 1, 7));
    const PlumoraMissionLedgerEntry& adopt = ledger.dailyMissionSet->missions.front();
    ASSERT_EQ(adopt.id, "d1-adopt");
    EXPECT_EQ(PlumoraMissionLedgerState::stableHash64(QStringLiteral("2026-05-01-d1-adopt")) % 6, 4u);
    EXPECT_EQ(adopt.rewardFood, PlumoraInventoryFood::carrot);
    EXPECT_EQ(
        resolve(PlumoraMissionLedgerState::empty(), at(2026, 5, 1, 22)).dailyMissionSet->missions.front(),
        adopt)
        << "the same mission on the same day gives the same entry";
}

TEST(MissionLedgerEntries, AFriendRosterMissionRecordsTheFriendCountOnlyOnceTheRosterLoaded)
{
    PlumoraMissionLedgerState ledger;
    ledger.tutorialAnchorDate = startOf(2026, 5, 7); // day 4: "Add your first friend"
    const auto addFriend = [](const PlumoraMissionLedgerState& resolved) {
        const auto& missions = resolved.dailyMissionSet->missions;
        return *std::find_if(missions.begin(), missions.end(),
                             [](const auto& mission) { return mission.id == "d4-add-friend"; });
    };
    EXPECT_EQ(addFriend(resolve(ledger, at(2026, 5, 10), 2, false)).rosterBaseline, std::nullopt);
    EXPECT_EQ(addFriend(resolve(ledger, at(2026, 5, 10), 2, true)).rosterBaseline, 2);
    EXPECT_EQ(resolve(ledger, at(2026, 5, 10), 2, true).dailyMissionSet->missions.front().rosterBaseline,
              std::nullopt)
        << "other missions never carry one";
}

// --- The monthly set

struct MonthlyCase
{
    const char* name;
    QDateTime now;
    PlumoraMonthlyMissionAvailability expected;
    const char* title;
};

class MissionLedgerMonthly : public ::testing::TestWithParam<MonthlyCase>
{
};

TEST_P(MissionLedgerMonthly, HoldsTheMonthsSetALaterMonthsLatestSetOrAPreviewOfTheFirst)
{
    const auto monthly = resolve(PlumoraMissionLedgerState::empty(), GetParam().now).monthlyMissionSet;
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->catalogID, "2026-05");
    EXPECT_EQ(monthly->title, GetParam().title);
    EXPECT_EQ(monthly->availability, GetParam().expected);
    std::vector<qint64> goals;
    for (const PlumoraMissionLedgerEntry& mission : monthly->missions) {
        goals.push_back(mission.goalValue);
        EXPECT_EQ(mission.specNote, "Monthly mystery mission");
        EXPECT_EQ(mission.rewardXP, 0);
        EXPECT_EQ(mission.rewardTokens, 0);
        EXPECT_FALSE(mission.rewardFood);
    }
    EXPECT_EQ(goals, (std::vector<qint64>{1, 20, 10}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLedgerMonthly,
    ::testing::Values(
        MonthlyCase{"april", at(2026, 4, 15), PlumoraMonthlyMissionAvailability::upcomingPreview, "May 2026"},
        MonthlyCase{"mayFirstMinute", at(2026, 5, 1, 0, 0), PlumoraMonthlyMissionAvailability::currentMonth,
                    "May 2026"},
        MonthlyCase{"june", at(2026, 6, 1), PlumoraMonthlyMissionAvailability::currentMonth, "June 2026"},
        MonthlyCase{"aYearOn", at(2027, 1, 2), PlumoraMonthlyMissionAvailability::currentMonth,
                    "January 2027"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissionLedgerResolution, MayReplacesThePreviewWithAFreshSetAndKeepsItThroughTheMonth)
{
    PlumoraMissionLedgerState april = resolve(PlumoraMissionLedgerState::empty(), at(2026, 4, 30));
    april.monthlyMissionSet->qualifiedConversationStreak = 3;
    EXPECT_EQ(resolve(april, at(2026, 4, 30, 20)).monthlyMissionSet, april.monthlyMissionSet)
        << "the preview is kept while the month has no set";

    PlumoraMissionLedgerState may = resolve(april, at(2026, 5, 1));
    EXPECT_EQ(may.monthlyMissionSet->availability, PlumoraMonthlyMissionAvailability::currentMonth);
    EXPECT_EQ(may.monthlyMissionSet->qualifiedConversationStreak, 0) << "the counters start over";

    may.monthlyMissionSet->missions[1].progressValue = 7;
    may.monthlyMissionSet->companionConversationMessageCountsByLocalDay[QStringLiteral("2026-05-01")] = 5;
    EXPECT_EQ(resolve(may, at(2026, 5, 31, 23, 59)).monthlyMissionSet, may.monthlyMissionSet);
}

TEST(MissionLedgerResolution, AMonthWithoutASetOfItsOwnStartsTheLatestSetOverAndKeepsItThroughTheMonth)
{
    PlumoraMissionLedgerState may = resolve(PlumoraMissionLedgerState::empty(), at(2026, 5, 20));
    for (PlumoraMissionLedgerEntry& mission : may.monthlyMissionSet->missions)
        mission.claimed = mission.completed = true;
    may.monthlyMissionSet->allCompleteRewardClaimed = true;
    may.monthlyMissionSet->qualifiedConversationStreak = 10;

    PlumoraMissionLedgerState june = resolve(may, at(2026, 6, 1, 0, 5));
    ASSERT_TRUE(june.monthlyMissionSet);
    EXPECT_EQ(june.monthlyMissionSet->title, "June 2026");
    EXPECT_FALSE(june.monthlyMissionSet->allCompleteRewardClaimed) << "May's claims came into June";
    EXPECT_EQ(june.monthlyMissionSet->qualifiedConversationStreak, 0);
    EXPECT_TRUE(std::none_of(june.monthlyMissionSet->missions.begin(), june.monthlyMissionSet->missions.end(),
                             [](const PlumoraMissionLedgerEntry& mission) { return mission.claimed; }));

    june.monthlyMissionSet->missions[1].progressValue = 7;
    PlumoraMissionLedgerState lateJune = resolve(june, at(2026, 6, 30, 23, 59));
    EXPECT_EQ(lateJune.monthlyMissionSet, june.monthlyMissionSet) << "June's progress was lost within June";

    const PlumoraMissionLedgerState july = resolve(lateJune, at(2026, 7, 1));
    EXPECT_EQ(july.monthlyMissionSet->title, "July 2026");
    EXPECT_EQ(july.monthlyMissionSet->missions[1].progressValue, 0) << "June's progress came into July";
}

// --- Day keys, month starts and the stable hash

TEST(MissionLedgerDays, TheDayKeyIsTheDateInTheCalendar)
{
    EXPECT_EQ(PlumoraMissionLedgerState::localDayKey(at(2026, 5, 3), kBerlin), "2026-05-03");
    const QDateTime lateUtc(QDate(2026, 5, 3), QTime(22, 30), QTimeZone::utc());
    EXPECT_EQ(PlumoraMissionLedgerState::localDayKey(lateUtc, kBerlin), "2026-05-04");
    EXPECT_EQ(PlumoraMissionLedgerState::localDayKey(lateUtc, QTimeZone::utc()), "2026-05-03");
}

struct MonthStartCase
{
    const char* name;
    QDateTime date;
    QDate expected;
};

class NextLocalMonthStart : public ::testing::TestWithParam<MonthStartCase>
{
};

TEST_P(NextLocalMonthStart, IsMidnightOfTheNextMonthsFirstDay)
{
    EXPECT_EQ(PlumoraMissionLedgerState::nextLocalMonthStart(GetParam().date, kBerlin),
              GetParam().expected.startOfDay(kBerlin));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLocalMonthStart,
    ::testing::Values(MonthStartCase{"thirtyFirstJanuaryMidnight", at(2026, 1, 31, 0, 0), QDate(2026, 2, 1)},
                      MonthStartCase{"thirtyFirstJanuaryLate", at(2026, 1, 31, 23, 59), QDate(2026, 2, 1)},
                      MonthStartCase{"december", at(2026, 12, 15), QDate(2027, 1, 1)},
                      MonthStartCase{"intoTheSummerTimeMonth", at(2026, 3, 5), QDate(2026, 4, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StableHash64, IsFnv1aOverUtf8)
{
    EXPECT_EQ(PlumoraMissionLedgerState::stableHash64(QString()), 0xcbf29ce484222325ULL);
    EXPECT_EQ(PlumoraMissionLedgerState::stableHash64(QStringLiteral("a")), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(PlumoraMissionLedgerState::stableHash64(QString::fromUtf8("é")),
              PlumoraMissionLedgerState::stableHash64(QByteArrayView("\xc3\xa9")));
}

// --- Stored form

Json storedDayOne()
{
    return record::encode(resolve(PlumoraMissionLedgerState::empty(), at(2026, 5, 3)));
}

TEST(MissionLedgerJson, RoundTripsWithDatesAsSecondsSince2001AndAbsentOptionalsLeftOut)
{
    const PlumoraMissionLedgerState ledger = resolve(PlumoraMissionLedgerState::empty(), at(2026, 5, 3));
    const Json json = record::encode(ledger);
    EXPECT_EQ(record::decode<PlumoraMissionLedgerState>(json), ledger);
    EXPECT_TRUE(json.at("lastResolvedAt").is_number());
    EXPECT_DOUBLE_EQ(json.at("lastResolvedAt").get<double>(),
                     ReferenceDate::referenceInstant().msecsTo(at(2026, 5, 3)) / 1000.0);
    const Json& mission = json.at("dailyMissionSet").at("missions").at(0);
    EXPECT_FALSE(mission.contains("rosterBaseline"));
    EXPECT_FALSE(mission.contains("optional"));
    EXPECT_EQ(mission.at("feature"), "selfConfirm");
    EXPECT_FALSE(json.at("dailyMissionSet").contains("mysteryChestClaimed"));
    EXPECT_FALSE(json.at("monthlyMissionSet").contains("lastQualifiedConversationDayKey"));
    EXPECT_EQ(record::encode(PlumoraMissionLedgerState::empty()), Json::object());
}

TEST(MissionLedgerJson, AnUnknownFeatureReadsAsSelfConfirm)
{
    Json json = storedDayOne();
    json["dailyMissionSet"]["missions"][1]["feature"] = "holographicHug";
    const auto ledger = record::decode<PlumoraMissionLedgerState>(json);
    EXPECT_EQ(ledger.dailyMissionSet->missions[1].feature, PlumoraV1MissionFeature::selfConfirm);
}

struct BrokenLedgerCase
{
    const char* name;
    std::vector<std::string> where; // the object holding the key
    const char* key;
    std::optional<Json> value; // none: the key is removed
    const char* expectedPath;
};

class MissionLedgerJsonFailures : public ::testing::TestWithParam<BrokenLedgerCase>
{
};

TEST_P(MissionLedgerJsonFailures, NameTheMemberAtFault)
{
    Json json = storedDayOne();
    Json* object = &json;
    for (const std::string& step : GetParam().where)
        object = step.front() == '#' ? &(*object)[std::stoul(step.substr(1))] : &(*object)[step];
    if (GetParam().value)
        (*object)[GetParam().key] = *GetParam().value;
    else
        object->erase(GetParam().key);
    try {
        record::decode<PlumoraMissionLedgerState>(json);
        FAIL() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), GetParam().expectedPath);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLedgerJsonFailures,
    ::testing::Values(
        BrokenLedgerCase{"dailyWithoutBonusXP",
                         {"dailyMissionSet"},
                         "allCompleteBonusXP",
                         std::nullopt,
                         "dailyMissionSet.allCompleteBonusXP"},
        BrokenLedgerCase{
            "unknownSource", {"dailyMissionSet"}, "source", Json("bonus"), "dailyMissionSet.source"},
        BrokenLedgerCase{"entryWithoutGoal",
                         {"dailyMissionSet", "missions", "#2"},
                         "goalValue",
                         std::nullopt,
                         "dailyMissionSet.missions[2].goalValue"},
        BrokenLedgerCase{"unknownFood",
                         {"dailyMissionSet", "missions", "#0"},
                         "rewardFood",
                         Json("pizza"),
                         "dailyMissionSet.missions[0].rewardFood"},
        BrokenLedgerCase{"featureOfAnotherType",
                         {"dailyMissionSet", "missions", "#0"},
                         "feature",
                         Json(3),
                         "dailyMissionSet.missions[0].feature"},
        BrokenLedgerCase{"unknownAvailability",
                         {"monthlyMissionSet"},
                         "availability",
                         Json("later"),
                         "monthlyMissionSet.availability"},
        BrokenLedgerCase{"monthlyWithoutCounts",
                         {"monthlyMissionSet"},
                         "companionConversationMessageCountsByLocalDay",
                         std::nullopt,
                         "monthlyMissionSet.companionConversationMessageCountsByLocalDay"},
        BrokenLedgerCase{"dateAsText", {}, "lastResolvedAt", Json("2026-05-03"), "lastResolvedAt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
