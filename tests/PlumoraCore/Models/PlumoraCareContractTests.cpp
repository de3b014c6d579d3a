#include "PlumoraCore/Models/PlumoraCareContract.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora {
namespace {

TEST(CareZones, FollowTheCareValueAtTheEdges)
{
    using Z = PlumoraCareState;
    const std::vector<std::pair<qint64, Z>> table{{0, Z::sleeping},  {19, Z::sleeping},  {20, Z::redZone},
                                                  {39, Z::redZone},  {40, Z::normal},    {69, Z::normal},
                                                  {70, Z::thriving}, {100, Z::thriving}, {140, Z::thriving}};
    for (const auto& [care, zone] : table)
        EXPECT_EQ(PlumoraCareStates::fromCare(care), zone) << "care " << care;
    EXPECT_EQ(PlumoraCareStates::fromCare(PlumoraCompanionCareState::v1StartingState().care), Z::thriving)
        << "a new companion starts thriving";
}

TEST(CareGainRules, OneRulePerActionAndOnlyFeedingAndEquippingUncapped)
{
    const auto& rules = PlumoraV1CareContract::gainRules();
    ASSERT_EQ(rules.size(), allCases<PlumoraCareAction>.size());
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const PlumoraCareAction action = allCases<PlumoraCareAction>[index];
        EXPECT_EQ(rules[index].action, action);
        EXPECT_EQ(&PlumoraV1CareContract::gainRule(action), &rules[index]);
    }
    using A = PlumoraCareAction;
    EXPECT_EQ(PlumoraV1CareContract::gainRule(A::feedFullMeal),
              (PlumoraCareGainRule{A::feedFullMeal, 30, 0, true}));
    EXPECT_EQ(PlumoraV1CareContract::gainRule(A::meaningfulChat),
              (PlumoraCareGainRule{A::meaningfulChat, 2, 10, false}));
    EXPECT_EQ(PlumoraV1CareContract::gainRule(A::completeAllDailyMissionsBonus),
              (PlumoraCareGainRule{A::completeAllDailyMissionsBonus, 15, 15, false}));
    EXPECT_EQ(PlumoraV1CareContract::gainRule(A::voiceConversationSession),
              (PlumoraCareGainRule{A::voiceConversationSession, 3, 9, false}));
}

struct DecayCase
{
    const char* name;
    double elapsed;
    PlumoraCareDecayPolicy policy;
    PlumoraCareDecayApplication expected;
};

class CareDecayArithmetic : public ::testing::TestWithParam<DecayCase>
{
};

TEST_P(CareDecayArithmetic, TakesWholeIntervalsAndLeavesTheRest)
{
    EXPECT_EQ(PlumoraV1CareContract::decayApplication(GetParam().elapsed, GetParam().policy),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CareDecayArithmetic,
                         ::testing::Values(DecayCase{"justBelowOneInterval", 7199, {1, 7200}, {0, 0}},
                                           DecayCase{"twoIntervalsAndARest", 14500, {1, 7200}, {2, 14400}},
                                           DecayCase{"threePointsPerInterval", 14500, {3, 7200}, {6, 14400}},
                                           DecayCase{"negativeElapsed", -5, {1, 7200}, {0, 0}},
                                           DecayCase{"zeroInterval", 14500, {1, 0}, {0, 0}},
                                           DecayCase{"noPoints", 14500, {0, 7200}, {0, 0}},
                                           DecayCase{"infiniteElapsed",
                                                     std::numeric_limits<double>::infinity(),
                                                     {1, 7200},
                                                     {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CareStateJson, UsageIsRequiredAndTheDecayInstantOptional)
{
    const Json minimal{{"care", 55}, {"dailyActionUsageByDay", {{"2026-05-03|patCompanion", 3}}}};
    const auto state = record::decode<PlumoraCompanionCareState>(minimal);
    EXPECT_EQ(state.care, 55);
    EXPECT_EQ(state.dailyActionUsageByDay.at(QStringLiteral("2026-05-03|patCompanion")), 3);
    EXPECT_FALSE(state.lastDecayTickAt);
    EXPECT_EQ(record::encode(state), minimal) << "an absent decay instant is left out";

    EXPECT_THROW(record::decode<PlumoraCompanionCareState>(Json{{"care", 55}}), JsonDecodeError);
    const Json withTick{
        {"care", 55}, {"dailyActionUsageByDay", Json::object()}, {"lastDecayTickAt", 799502400.5}};
    EXPECT_EQ(record::decode<PlumoraCompanionCareState>(withTick).lastDecayTickAt,
              ReferenceDate::fromSecondsSinceReference(799502400.5));
}

} // namespace
} // namespace plumora
