// The developer tab's wheel: a fixed step per notch, a touchpad's pixels as given, never past
// either end.
#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageScroll.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using DeveloperPageScroll::scrolledContentY;

TEST(DeveloperPageScroll, ANotchMovesAFixedStepAndTheEndsHold)
{
    const struct
    {
        const char* name;
        double contentY;
        int angle;
        int pixels;
        double expected;
    } cases[] = {
        {"oneNotchDown", 0, -120, 0, 72},          {"oneNotchUp", 144, 120, 0, 72},
        {"halfANotchOfAFineWheel", 0, -60, 0, 36}, {"touchpadPixelsAsGiven", 100, -120, -13, 113},
        {"notPastTheTop", 30, 120, 0, 0},          {"notPastTheLastPage", 1500, -120, 0, 1540},
        {"stillAtTheEnd", 1540, -120, 0, 1540},
    };
    for (const auto& each : cases)
        EXPECT_DOUBLE_EQ(scrolledContentY(each.contentY, 2000, 460, each.angle, each.pixels), each.expected)
            << each.name;
    EXPECT_DOUBLE_EQ(scrolledContentY(0, 300, 460, -120, 0), 0) << "content shorter than the view stays";
}

} // namespace
} // namespace plumora::testing
