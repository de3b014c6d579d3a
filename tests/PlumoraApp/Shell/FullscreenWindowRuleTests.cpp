#include "PlumoraApp/Shell/FullscreenWindowRule.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

WindowListEntry window(QRectF frame, bool fullscreen, bool ordinary = true)
{
    WindowListEntry entry;
    entry.frame = frame;
    entry.isFullscreen = fullscreen;
    entry.isOrdinary = ordinary;
    return entry;
}

const QRectF kLeftScreen(0, 0, 1920, 1080);
const QRectF kRightScreen(1920, 0, 1280, 1024);

struct FullscreenCase
{
    const char* name;
    std::vector<WindowListEntry> frontToBack;
    bool expected;
};

class FullscreenWindowRule : public ::testing::TestWithParam<FullscreenCase>
{
};

TEST_P(FullscreenWindowRule, TheFrontWindowOnTheScreenDecides)
{
    EXPECT_EQ(fullscreenWindowInFront(GetParam().frontToBack, kLeftScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullscreenWindowRule,
    ::testing::Values(
        FullscreenCase{"noWindows", {}, false},
        FullscreenCase{"videoInFront", {window(kLeftScreen, true)}, true},
        FullscreenCase{"ordinaryWindowInFront", {window(QRectF(100, 100, 800, 600), false)}, false},
        // The person switched to another window: the full-screen one behind it no longer counts.
        FullscreenCase{"videoBehindTheActiveWindow",
                       {window(QRectF(100, 100, 800, 600), false), window(kLeftScreen, true)},
                       false},
        // A panel or a minimised window in front is not what the person uses.
        FullscreenCase{"panelAboveTheVideo",
                       {window(QRectF(0, 0, 1920, 30), false, false), window(kLeftScreen, true)},
                       true},
        // A game full screen on the other monitor leaves this screen's companion in place.
        FullscreenCase{"videoOnTheOtherScreen", {window(kRightScreen, true)}, false},
        FullscreenCase{"videoOnTheOtherScreenInFrontOfOneHere",
                       {window(kRightScreen, true), window(kLeftScreen, true)},
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
