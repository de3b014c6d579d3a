#include "PlumoraAppSupport/RandomSource.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace plumora;

namespace {

TEST(RandomSource, SameSeedGivesTheSameSequence)
{
    SeededRandomSource a(1234), b(1234), c(99);
    std::vector<double> first, second, third;
    for (int i = 0; i < 20; ++i) {
        first.push_back(a.nextUnit());
        second.push_back(b.nextUnit());
        third.push_back(c.nextUnit());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    for (double unit : first) {
        EXPECT_GE(unit, 0.0);
        EXPECT_LT(unit, 1.0);
    }
}

TEST(RandomSource, ScriptedUnitsDriveEveryDerivedChoice)
{
    struct Case
    {
        const char* name;
        double unit;
        std::int64_t expectedInt; // uniformInt(1, 4)
        bool expectedChance;      // chance(0.25)
    };
    const Case cases[] = {
        {"bottom of the range", 0.0, 1, true},
        {"just below a quarter", 0.2499, 1, true},
        {"exactly a quarter is not a hit", 0.25, 2, false},
        {"top of the range", 0.9999, 4, false},
    };
    for (const auto& c : cases) {
        ScriptedRandomSource random{c.unit, c.unit};
        EXPECT_EQ(random.uniformInt(1, 4), c.expectedInt) << c.name;
        EXPECT_EQ(random.chance(0.25), c.expectedChance) << c.name;
    }
}

TEST(RandomSource, WeightedIndexFollowsTheWeightsAndSkipsNonPositiveOnes)
{
    const std::array<double, 4> weights{1.0, 0.0, -3.0, 3.0};
    struct Case
    {
        double unit;
        std::size_t expected;
    };
    for (const auto& [unit, expected] : {Case{0.0, 0}, Case{0.2499, 0}, Case{0.25, 3}, Case{0.9999, 3}}) {
        ScriptedRandomSource random{unit};
        EXPECT_EQ(random.weightedIndex(weights), expected) << unit;
    }
    ScriptedRandomSource random{0.5};
    const std::array<double, 2> none{0.0, -1.0};
    EXPECT_THROW(random.weightedIndex(none), std::invalid_argument);
}

TEST(RandomSource, RunningOutOfScriptedValuesIsReported)
{
    ScriptedRandomSource random{0.5};
    random.nextUnit();
    EXPECT_THROW(random.nextUnit(), std::logic_error);
}

TEST(RandomSource, DegenerateIntegerRangeReturnsItsLowEnd)
{
    ScriptedRandomSource random;
    EXPECT_EQ(random.uniformInt(5, 5), 5);
    EXPECT_EQ(random.uniformInt(5, 2), 5);
    EXPECT_EQ(random.remaining(), 0u);
}

} // namespace
