// The jump lab's readouts: two decimals and the unit at both ends of every range, and the second
// legend chip lit from exactly the middle of each range.
#include "PlumoraApp/Menu/Pages/Developer/DeveloperJumpLabReadouts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace DeveloperJumpLabReadouts;

TEST(DeveloperJumpLabReadouts, EveryRangeEndReadsTwoDecimalsAndItsUnit)
{
    const char* const ends[][2] = {{"0.00s", "0.60s"},    {"0.00s", "0.60s"}, {"0.40\u00d7", "1.60\u00d7"},
                                   {"0.00s", "1.20s"},    {"0.00s", "1.20s"}, {"0.00s", "1.20s"},
                                   {"0.00pt", "60.00pt"}, {"0.20s", "0.90s"}};
    for (std::size_t row = 0; row < sliders.size(); ++row) {
        const Slider& slider = sliders[row];
        const QString unit = QString::fromUtf8(slider.unit);
        EXPECT_EQ(valueText(slider.lower, unit), QString::fromUtf8(ends[row][0])) << slider.title;
        EXPECT_EQ(valueText(slider.upper, unit), QString::fromUtf8(ends[row][1])) << slider.title;
    }
    EXPECT_EQ(valueText(0.455, QStringLiteral("s")), QStringLiteral("0.46s")) << "rounded, not cut";
    EXPECT_EQ(valueText(40, QStringLiteral("pt")), QStringLiteral("40.00pt"));
}

TEST(DeveloperJumpLabReadouts, TheMiddleOfEachRangeLightsTheSecondChip)
{
    const double middles[] = {0.3, 0.3, 1.0, 0.6, 0.6, 0.6, 30, 0.55};
    for (std::size_t row = 0; row < sliders.size(); ++row) {
        const Slider& slider = sliders[row];
        EXPECT_EQ(legendIndex(middles[row], slider.lower, slider.upper), 1)
            << slider.title << " at its middle";
        EXPECT_EQ(legendIndex(middles[row] - 0.001, slider.lower, slider.upper), 0) << slider.title;
        EXPECT_EQ(legendIndex(slider.lower, slider.lower, slider.upper), 0) << slider.title;
        EXPECT_EQ(legendIndex(slider.upper, slider.lower, slider.upper), 1) << slider.title;
    }
}

} // namespace
} // namespace plumora::testing
