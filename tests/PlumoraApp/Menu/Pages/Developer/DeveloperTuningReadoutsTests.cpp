// The tuning card's readouts: the size in percent and its legend at the range's midpoint, and
// the level names the two level sliders show at the resolvers' boundaries.
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTuningReadouts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace DeveloperTuningReadouts;

TEST(DeveloperTuningReadouts, SizeReadsTheScaleTimesAHundredRoundedHalvesAway)
{
    const struct
    {
        double scale;
        const char* text;
    } cases[] = {{1.5, "150%"},    {4.8, "480%"}, {2.125, "213%"}, {1.004, "100%"},
                 {-0.125, "-13%"}, {0, "0%"},     {6.0, "600%"}};
    for (const auto& each : cases) {
        EXPECT_EQ(sizeValueText(each.scale), QString::fromLatin1(each.text)) << each.scale;
        EXPECT_EQ(sizeAccessibilityValue(each.scale),
                  QString::fromLatin1(each.text).chopped(1) + QStringLiteral(" percent"))
            << each.scale;
    }
}

TEST(DeveloperTuningReadouts, LargeLightsFromTheRangesMidpoint)
{
    EXPECT_EQ(sizeLegendIndex(3.15, 1.5, 4.8), 1);
    EXPECT_EQ(sizeLegendIndex(3.1499, 1.5, 4.8), 0);
    EXPECT_EQ(sizeLegendIndex(1.5, 1.5, 4.8), 0);
    EXPECT_EQ(sizeLegendIndex(4.8, 1.5, 4.8), 1);
    EXPECT_EQ(sizeLegend(), (QStringList{"Default", "Large"}));
}

TEST(DeveloperTuningReadouts, LevelNamesFollowTheResolversBoundaries)
{
    const struct
    {
        double setting;
        const char* talkative;
        const char* speaks;
        int rank;
    } cases[] = {{0, "None", "Silent", 0},     {0.1199, "None", "Silent", 0},
                 {0.12, "Slow", "Sparse", 1},  {0.37, "Balanced", "Moderate", 2},
                 {0.62, "Social", "Vocal", 3}, {0.86, "Chatty", "Frequent", 4},
                 {1, "Chatty", "Frequent", 4}, {-1, "None", "Silent", 0}};
    for (const auto& each : cases) {
        const auto talk = CompanionTalkativenessLevels::resolve(each.setting);
        const auto voice = CompanionVoiceFrequencyLevels::resolve(each.setting);
        EXPECT_EQ(talkativenessName(talk), QString::fromLatin1(each.talkative)) << each.setting;
        EXPECT_EQ(voiceFrequencyName(voice), QString::fromLatin1(each.speaks)) << each.setting;
        EXPECT_EQ(rank(talk), each.rank) << each.setting;
        EXPECT_EQ(rank(voice), each.rank) << each.setting;
        EXPECT_EQ(talkativenessLegend().at(each.rank), talkativenessName(talk)) << "the lit chip names it";
    }
}

} // namespace
} // namespace plumora::testing
