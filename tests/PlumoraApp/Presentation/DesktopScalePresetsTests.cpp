#include "PlumoraApp/Presentation/DesktopScalePresets.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

using namespace DesktopScalePresets;

TEST(DesktopScalePresets, AreTheFifteenScalesEndingWithAShortStep)
{
    const std::vector<double> expected = {1.5,  1.74, 1.98, 2.22, 2.46, 2.7,  2.94, 3.18,
                                          3.42, 3.66, 3.9,  4.14, 4.38, 4.62, 4.8};
    const auto presets = desktopScalePresets();
    ASSERT_EQ(presets.size(), expected.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Each preset is exactly its two-decimal value, with no drift from the repeated steps.
        EXPECT_EQ(presets[i], expected[i]) << "preset " << i;
        EXPECT_EQ(std::round(presets[i] * 100) / 100, presets[i]) << "preset " << i;
    }
}

TEST(DesktopScaleRange, RunsFromTheFirstPresetToTheLastAndClampsRequests)
{
    EXPECT_EQ(desktopScaleRange(), (ScaleRange{1.5, 4.8}));
    EXPECT_EQ(clampedDesktopScale(0.4), 1.5);
    EXPECT_EQ(clampedDesktopScale(9), 4.8);
    EXPECT_EQ(clampedDesktopScale(2.2), 2.2);
}

TEST(ScaleDisplayString, IsThePercentageOfTheSmallestPreset)
{
    const std::pair<double, const char*> cases[] = {{1.5, "100%"}, {1.74, "116%"}, {3.0, "200%"},
                                                    {4.8, "320%"}, {2.7, "180%"},  {1.9875, "133%"}};
    for (const auto& [scale, text] : cases)
        EXPECT_EQ(scaleDisplayString(scale), QString::fromUtf8(text)) << scale;
}

} // namespace
} // namespace plumora::testing
