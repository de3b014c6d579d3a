#include "PlumoraApp/Voice/VoiceLevelBarsLook.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora::testing {
namespace {

struct BarsCase
{
    const char* name;
    double level;
    bool reduceMotion;
    std::array<double, 3> heights;
    double opacity;
};

class VoiceLevelBars : public ::testing::TestWithParam<BarsCase>
{
};

TEST_P(VoiceLevelBars, HeightsAndOpacityFollowTheClampedLevel)
{
    const BarsCase& c = GetParam();
    const VoiceLevelBarsLook::Bars bars = VoiceLevelBarsLook::bars(c.level, c.reduceMotion);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(bars.heights[i], c.heights[i]) << "bar " << i;
    EXPECT_DOUBLE_EQ(bars.opacity, c.opacity);
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Levels, VoiceLevelBars,
    ::testing::Values(BarsCase{"ANegativeLevelRestsLikeSilence", -1, false, {8, 13, 10}, 0.5},
                      BarsCase{"SilenceRestsAtTheBaseHeights", 0, false, {8, 13, 10}, 0.5},
                      BarsCase{"HalfLevelRaisesEachBarByHalfItsBoost", 0.5, false, {14, 16.5, 15}, 1.0},
                      BarsCase{"FullLevelReachesTheTallestBar", 1, false, {20, 20, 20}, 1.0},
                      BarsCase{"AboveFullIsClampedToFull", 2, false, {20, 20, 20}, 1.0},
                      BarsCase{"ALevelThatIsNotANumberRestsLikeSilence", notANumber, false, {8, 13, 10}, 0.5},
                      BarsCase{"ReduceMotionHoldsTheBarsStillAtSilence", 0, true, {8, 13, 10}, 0.7},
                      BarsCase{"ReduceMotionIgnoresALoudLevel", 1, true, {8, 13, 10}, 0.7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceLevelBarsOpacity, SaturatesAtAboutAQuarterLevel)
{
    EXPECT_NEAR(VoiceLevelBarsLook::bars(0.1, false).opacity, 0.68, 1e-12);
    EXPECT_DOUBLE_EQ(VoiceLevelBarsLook::bars(0.28, false).opacity, 1.0);
}

} // namespace
} // namespace plumora::testing
