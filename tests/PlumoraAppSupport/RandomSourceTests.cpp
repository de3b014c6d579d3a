#include "PlumoraAppSupport/RandomSource.h"

#include <gtest/gtest.h>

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
