// The weighted pick: one scripted draw per row, walked down the weights.

#include "PlumoraAppSupport/RandomChoice.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace plumora;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PickCase
{
    const char* name;
    std::vector<double> weights;
    double unit;
    std::size_t index;
};

void PrintTo(const PickCase& row, std::ostream* out)
{
    *out << row.name;
}

class WeightedPick : public ::testing::TestWithParam<PickCase>
{
};

TEST_P(WeightedPick, TakesOneDrawAndFollowsTheWeights)
{
    const auto& row = GetParam();
    ScriptedRandomSource random{row.unit};
    EXPECT_EQ(weightedChoiceIndex(row.weights, random), row.index);
    EXPECT_EQ(random.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WeightedPick,
    ::testing::Values(
        // 0.6 of four: the third, whatever the weights say.
        PickCase{"nothingCountsSoThePickIsEven", {0, -1, kNaN, 0}, 0.6, 2},
        // An even pick would take the second; the walk passes the weightless three.
        PickCase{"negativeInfiniteAndNaNCountAsZero", {-5, kNaN, -kInf, 1, 3}, 0.2, 3},
        PickCase{"theRestOfTheRollGoesToTheLast", {-5, kNaN, -kInf, 1, 3}, 0.5, 4},
        PickCase{"aRollOnABoundaryTakesTheEarlier", {1, 0, -3, 3}, 0.25, 0},
        PickCase{"justPastTheBoundaryTakesTheNextCounted", {1, 0, -3, 3}, 0.2501, 3},
        PickCase{"aZeroRollTakesTheFirstEvenWeightless", {0, 1, 1}, 0.0, 0},
        PickCase{"theTopOfTheRollStaysOffTrailingWeightless", {1, 2, 0, 0}, 1.0, 1},
        // The sum is +inf; scaled, the weights keep 10:10:1, where an even pick would take the third.
        PickCase{"anOverflowingSumKeepsTheProportions", {1e308, 1e308, 1e307}, 0.9, 1},
        PickCase{"anOverflowingSumLeavesTheSmallOneItsShare", {1e308, 1e308, 1e307}, 0.99, 2},
        PickCase{"anInfiniteWeightTakesThePick", {1, kInf, 5}, 0.0, 1},
        // Even among the infinite two, where an even pick over all three would take the second.
        PickCase{"infiniteWeightsShareThePick", {kInf, 1, kInf}, 0.6, 2},
        PickCase{"aSingleElementIsPicked", {4}, 0.99, 0},
        PickCase{"aSingleWeightlessElementIsPicked", {-1}, 0.5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeightedPick, AnEmptyListPicksNothingAndDrawsNothing)
{
    ScriptedRandomSource random{0.5};
    EXPECT_EQ(weightedChoiceIndex(std::vector<double>{}, random), std::nullopt);
    EXPECT_EQ(random.remaining(), 1u);
}

} // namespace
