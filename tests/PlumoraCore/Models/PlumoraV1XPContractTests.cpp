#include "PlumoraCore/Models/PlumoraV1XPContract.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "TestSupport/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Progression = PlumoraCompanionProgressionState;

// --- The level curve

TEST(XPLevelCurve, IsTenTimesTheLevelToThePowerOfOnePointSixFive)
{
    const std::vector<std::pair<qint64, qint64>> curve{
        {1, 10},  {2, 31},   {3, 61},   {4, 98},   {5, 142},   {6, 192},   {7, 248}, {8, 309},
        {9, 375}, {10, 447}, {11, 523}, {12, 603}, {20, 1402}, {30, 2737}, {0, 10},  {-3, 10},
    };
    for (const auto& [level, need] : curve)
        EXPECT_EQ(Progression::requiredXP(level), need) << "level " << level;
}

// --- Adding XP

struct AdditionCase
{
    const char* name;
    Progression before;
    qint64 amount;
    Progression after;
    std::optional<qint64> reported;
};

class XPAddition : public ::testing::TestWithParam<AdditionCase>
{
};

TEST_P(XPAddition, CarriesOverIntoAsManyLevelsAsItPaysFor)
{
    Progression progression = GetParam().before;
    EXPECT_EQ(progression.addXP(GetParam().amount), GetParam().reported);
    EXPECT_EQ(progression, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XPAddition,
    ::testing::Values(
        AdditionCase{"nineStaysAtLevelOne", {}, 9, {1, 9, 9, 10}, std::nullopt},
        AdditionCase{"tenReachesTheNeedExactly", {}, 10, {2, 10, 0, 31}, 2},
        AdditionCase{"fortyFiveCrossesTwoLevels", {}, 45, {3, 45, 4, 61}, 3},
        AdditionCase{"aThousandReportsOnlyTheFinalLevel", {}, 1000, {8, 1000, 218, 309}, 8},
        // A stored need above the curve holds for the level in progress, then the curve takes over.
        AdditionCase{"storedNeedAboveTheCurveHolds", {4, 500, 0, 200}, 199, {4, 699, 199, 200}, std::nullopt},
        AdditionCase{"storedNeedAboveTheCurveThenTheCurve", {4, 500, 0, 200}, 200, {5, 700, 0, 142}, 5},
        AdditionCase{"storedNeedBelowTheCurveIsRaised", {3, 40, 0, 5}, 60, {3, 100, 60, 61}, std::nullopt},
        AdditionCase{"levelZeroCountsAsOneAndReportsIt", {0, 0, 0, 10}, 1, {1, 1, 1, 10}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressionJson, AllFourKeysAreRequired)
{
    const Json full{{"level", 2}, {"totalXP", 12}, {"levelXP", 2}, {"xpToNextLevel", 31}};
    EXPECT_EQ(record::decode<Progression>(full), (Progression{2, 12, 2, 31}));
    EXPECT_EQ(record::encode(Progression{2, 12, 2, 31}), full);
    for (const char* key : {"level", "totalXP", "levelXP", "xpToNextLevel"}) {
        Json missing = full;
        missing.erase(key);
        EXPECT_THROW(record::decode<Progression>(missing), JsonDecodeError) << key;
    }
}

// --- Multipliers

TEST(XPMultipliers, ThrivingFollowsCareAndStreakTheEmberLength)
{
    const std::vector<std::pair<qint64, std::optional<double>>> thriving{
        {0, std::nullopt}, {39, std::nullopt}, {40, 1.0}, {69, 1.0}, {70, 1.5}, {100, 1.5}};
    for (const auto& [care, multiplier] : thriving)
        EXPECT_EQ(PlumoraV1XPContract::thrivingMultiplier(care), multiplier) << "care " << care;
    const std::vector<std::pair<qint64, double>> streak{{0, 1.0}, {2, 1.0},  {3, 1.1},  {6, 1.1},
                                                        {7, 1.2}, {29, 1.2}, {30, 1.3}, {365, 1.3}};
    for (const auto& [count, multiplier] : streak)
        EXPECT_EQ(PlumoraV1XPContract::streakMultiplier(count), multiplier) << "streak " << count;
}

struct ResolutionCase
{
    const char* name;
    qint64 base;
    std::map<PlumoraXPFlatBonusKind, qint64> flat;
    std::map<PlumoraXPMultiplierKind, double> multipliers;
    qint64 expected;
};

class XPResolution : public ::testing::TestWithParam<ResolutionCase>
{
};

TEST_P(XPResolution, AddsBonusesMultipliesInOrderAndRoundsHalfAway)
{
    EXPECT_EQ(PlumoraV1XPContract::resolvedXP(GetParam().base, GetParam().flat, GetParam().multipliers),
              GetParam().expected);
}

using K = PlumoraXPMultiplierKind;
using B = PlumoraXPFlatBonusKind;
INSTANTIATE_TEST_SUITE_P(
    Cases, XPResolution,
    ::testing::Values(
        ResolutionCase{"sevenPointFiveRoundsUp", 5, {}, {{K::thriving, 1.5}}, 8},
        // 1 × 1.5 × 1.3 is 1.9500000000000002; thriving first, streak last.
        ResolutionCase{
            "onePointNineFiveRoundsUp", 1, {}, {{K::thriving, 1.5}, {K::streakMultiplier, 1.3}}, 2},
        ResolutionCase{
            "threePointThreeRoundsDown", 3, {}, {{K::thriving, 1.0}, {K::streakMultiplier, 1.1}}, 3},
        ResolutionCase{
            "eightPointTwoFiveRoundsDown", 5, {}, {{K::thriving, 1.5}, {K::streakMultiplier, 1.1}}, 8},
        ResolutionCase{"boosterAppliesBetween",
                       2,
                       {},
                       {{K::thriving, 1.5}, {K::temporaryBooster, 2.0}, {K::streakMultiplier, 1.1}},
                       7},
        ResolutionCase{"positiveBonusBeforeMultiplying", 5, {{B::bondBonus, 3}}, {{K::thriving, 1.5}}, 12},
        ResolutionCase{"negativeBonusIgnored", 5, {{B::eventBonus, -4}, {B::purchaseBonus, 0}}, {}, 5},
        ResolutionCase{"negativeMultiplierGivesZero", 5, {}, {{K::streakMultiplier, -1.2}}, 0},
        ResolutionCase{"negativeBaseGivesZero", -3, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XPDirectInteraction, MissionActionsEarnNothingOnTheirOwn)
{
    using A = PlumoraCareAction;
    const std::vector<std::pair<A, std::optional<qint64>>> table{
        {A::feedSnack, 1},
        {A::feedLightMeal, 2},
        {A::feedFullMeal, 3},
        {A::meaningfulChat, 1},
        {A::patCompanion, 1},
        {A::completeDailyMission, std::nullopt},
        {A::completeAllDailyMissionsBonus, std::nullopt},
        {A::equipNewAccessory, 3},
        {A::sendGiftToFriend, 1},
        {A::equipNewNook, 1},
        {A::voiceConversationSession, 1}};
    ASSERT_EQ(table.size(), allCases<A>.size());
    for (const auto& [action, xp] : table)
        EXPECT_EQ(PlumoraV1XPContract::directInteractionXP(action), xp) << rawValue(action).toStdString();
}

// --- Display records

TEST(XPDisplayEvents, JitterSpansEighteenPointsEachSideAndIdsAreFresh)
{
    const QDateTime now(QDate(2026, 5, 3), QTime(9, 0), QTimeZone::utc());
    ScriptedRandomSource random{0.0, 0.5, 0.999999};
    const auto left = PlumoraXPGainEvent::make(8, QStringLiteral("moss-wisp"), now, random);
    const auto middle = PlumoraXPGainEvent::make(8, QStringLiteral("moss-wisp"), now, random);
    const auto right = PlumoraXPGainEvent::make(8, QStringLiteral("moss-wisp"), now, random);
    EXPECT_DOUBLE_EQ(left.horizontalJitter, -18.0);
    EXPECT_DOUBLE_EQ(middle.horizontalJitter, 0.0);
    EXPECT_NEAR(right.horizontalJitter, 18.0, 1e-4);
    EXPECT_NE(left.id, middle.id);
    EXPECT_EQ(left.amount, 8);
    EXPECT_EQ(left.spawnedAt, now);

    const auto levelUp = PlumoraLevelUpEvent::make(QStringLiteral("moss-wisp"), 3, now);
    EXPECT_FALSE(levelUp.id.isNull());
    EXPECT_NE(levelUp, PlumoraLevelUpEvent::make(QStringLiteral("moss-wisp"), 3, now))
        << "the id tells them apart";
}

} // namespace
} // namespace plumora
