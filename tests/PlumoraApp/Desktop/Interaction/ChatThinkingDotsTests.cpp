#include "PlumoraApp/Desktop/Interaction/DesktopChatThinkingDotsLook.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(ThinkingDotsLook, DotAtTheMiddleOfItsPulse)
{
    const DesktopChatThinkingDotsLook look;
    // For dot i, t − 0.15·i a whole number of periods puts the pulse at 0.5.
    for (int index = 0; index < 3; ++index) {
        const ThinkingDotLook dot = look.dot(index, 0.15 * index + 1.2 * 7, false);
        EXPECT_NEAR(dot.opacity, 0.675, 1e-9) << index;
        EXPECT_NEAR(dot.scale, 0.86, 1e-9) << index;
    }
}

TEST(ThinkingDotsLook, EachDotLagsTheOneBeforeIt)
{
    const DesktopChatThinkingDotsLook look;
    const double t = 100.3;
    EXPECT_NEAR(look.dot(1, t + 0.15, false).opacity, look.dot(0, t, false).opacity, 1e-9);
    EXPECT_NE(look.dot(1, t, false).opacity, look.dot(0, t, false).opacity);
}

} // namespace
} // namespace plumora
