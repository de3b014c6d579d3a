#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Geometry = ScreenGeometry;

ScreenInfo screen(QString name, QRectF frame, EdgeInsets reserved = {}, bool main = false,
                  bool builtIn = false)
{
    auto info = SimScreenProvider::makeScreen(std::move(name), frame, reserved);
    info.isMain = main;
    info.isBuiltIn = builtIn;
    return info;
}

// Qt coordinates: a 1440 x 900 screen with a 24-point top panel and a panel reserving the
// bottom; y grows downward, so the visible frame ends 70 points above the frame's bottom.
TEST(ScreenGeometryDock, BottomPanelIsTheDock)
{
    const auto info = screen("A", QRectF(0, 0, 1440, 900), EdgeInsets{.top = 24, .bottom = 70});
    EXPECT_EQ(info.visibleFrame.bottom(), 830);
    EXPECT_EQ(Geometry::dockEdge(info), PlumoraDockEdge::bottom);
    EXPECT_EQ(Geometry::dockThickness(info), 70);
}

struct DockCase
{
    const char* name;
    EdgeInsets reserved;
    PlumoraDockEdge edge;
    double thickness;
};

class ScreenGeometryDockEdges : public ::testing::TestWithParam<DockCase>
{
};

TEST_P(ScreenGeometryDockEdges, FirstInsetAboveFourPointsWins)
{
    // A secondary screen left of and above the primary: negative global coordinates.
    const auto info = screen("B", QRectF(-1920, -300, 1920, 1080), GetParam().reserved);
    EXPECT_EQ(Geometry::dockEdge(info), GetParam().edge);
    EXPECT_EQ(Geometry::dockThickness(info), GetParam().thickness);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenGeometryDockEdges,
    ::testing::Values(DockCase{"fourEverywhereIsNone", {4, 4, 4, 4}, PlumoraDockEdge::none, 0},
                      DockCase{"bottomBeatsLeft", {.left = 48, .bottom = 30}, PlumoraDockEdge::bottom, 30},
                      DockCase{"left", {.left = 48, .top = 24}, PlumoraDockEdge::left, 48},
                      DockCase{"right", {.right = 5}, PlumoraDockEdge::right, 5},
                      DockCase{"topPanelAloneIsNoDock", {.top = 32}, PlumoraDockEdge::none, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenGeometryNotch, VirtualNotchHangsFromTheTopPanel)
{
    const auto info = screen("A", QRectF(100, 50, 1440, 900), EdgeInsets{.top = 24});
    EXPECT_FALSE(Geometry::hasNotch(info));
    EXPECT_EQ(Geometry::notchRect(info), QRectF(100 + 720 - 112, 50, 224, 24));
}

TEST(ScreenGeometryNotch, PhysicalNotchBetweenTheTopAreas)
{
    SimScreenProvider sim;
    auto info = screen("A", QRectF(0, 0, 1512, 982), EdgeInsets{.top = 37});
    sim.setScreens({info});
    sim.reportNotch("A", 192, 37); // top areas 660 and 660
    info = sim.screens().first();
    EXPECT_TRUE(Geometry::hasNotch(info));
    EXPECT_EQ(Geometry::notchRect(info), QRectF(756 - 110, 0, 220, 37));

    sim.reportNotch("A", 232, 37); // top areas 640 and 640
    EXPECT_EQ(Geometry::notchRect(sim.screens().first()).width(), 232);
}

TEST(ScreenGeometryNotch, WithoutTopPanelTheSafeAreaGivesTheHeight)
{
    auto info = screen("A", QRectF(0, 0, 1512, 982));
    info.safeAreaTopInset = 32;
    EXPECT_EQ(Geometry::notchRect(info), QRectF(756 - 112, 0, 224, 32)) << "no top areas: default width";
}

TEST(ScreenGeometryNotch, WithOnlyABottomPanelTheBandHangsFromTheWorkAreasTop)
{
    const auto info = screen("A", QRectF(0, 0, 1280, 800), EdgeInsets{.bottom = 40});
    EXPECT_EQ(Geometry::notchRect(info), QRectF(640 - 112, 0, 224, Geometry::panelFreeNotchHeight));
}

TEST(ScreenGeometryScreens, BuiltInDisplayIsPreferredOverTheMainScreen)
{
    const auto external = screen("DP-1", QRectF(0, 0, 2560, 1440), {}, true, false);
    const auto laptop = screen("eDP-1", QRectF(2560, 0, 1512, 982), {}, false, true);
    EXPECT_EQ(Geometry::preferredScreen({external, laptop})->name, "eDP-1");
    EXPECT_EQ(Geometry::preferredScreen({screen("X", {}, {}, false), external})->name, "DP-1");
    EXPECT_EQ(Geometry::preferredScreen({screen("X", {}), screen("Y", {})})->name, "X");
    EXPECT_EQ(Geometry::preferredScreen({}), std::nullopt);
    EXPECT_EQ(Geometry::preferredScreen({screen("", {}, {}, false, true), external})->name, "DP-1")
        << "a screen without identity is never taken as built in";
}

TEST(ScreenGeometryScreens, SelectionStoreReadsTheProvidersCurrentScreens)
{
    SimScreenProvider sim;
    ScreenSelectionStore store(sim);
    EXPECT_EQ(store.preferredScreen()->name, "Sim-1");
    sim.setScreens({screen("DP-2", QRectF(0, 0, 800, 600), {}, true)});
    EXPECT_EQ(store.preferredScreen()->name, "DP-2");
}

TEST(ScreenGeometryScreens, ScreenByDisplayID)
{
    const QList<ScreenInfo> screens = {screen("DP-1", {}), screen("HDMI-1", {})};
    EXPECT_EQ(Geometry::screenForDisplayID("HDMI-1", screens)->name, "HDMI-1");
    EXPECT_EQ(Geometry::screenForDisplayID("DP-9", screens), std::nullopt);
    EXPECT_EQ(Geometry::screenForDisplayID("", {screen("", {})}), std::nullopt);
}

TEST(ScreenGeometryScreens, ExtendedDesktopNeedsFramesMoreThanTenApart)
{
    const auto a = screen("A", QRectF(0, 0, 1920, 1080));
    EXPECT_FALSE(Geometry::hasExtendedDisplay({a}));
    EXPECT_FALSE(Geometry::hasExtendedDisplay({a, screen("B", QRectF(8, 0, 1920, 1080))}));
    EXPECT_TRUE(Geometry::hasExtendedDisplay({a, screen("B", QRectF(11, 0, 1920, 1080))}));
    EXPECT_TRUE(Geometry::hasExtendedDisplay({a, screen("B", QRectF(0, 0, 1920, 1091))}));
    EXPECT_FALSE(Geometry::hasExtendedDisplay({}));
}

struct AdjacentCase
{
    const char* name;
    QRectF other;
    PlumoraScreenDirection direction;
    bool adjacent;
};

class ScreenGeometryAdjacency : public ::testing::TestWithParam<AdjacentCase>
{
};

TEST_P(ScreenGeometryAdjacency, TouchingScreensWithEnoughSharedHeight)
{
    const auto a = screen("A", QRectF(0, 0, 1000, 800));
    const auto other = screen("B", GetParam().other);
    const auto found = Geometry::adjacentScreen(a, GetParam().direction, {a, other});
    EXPECT_EQ(found.has_value(), GetParam().adjacent);
}

using Direction = PlumoraScreenDirection;
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenGeometryAdjacency,
    ::testing::Values(AdjacentCase{"gapOfThree", QRectF(1003, 200, 800, 600), Direction::right, true},
                      AdjacentCase{"gapOfFive", QRectF(1005, 200, 800, 600), Direction::right, false},
                      AdjacentCase{"overlapOfOne", QRectF(999, 0, 800, 800), Direction::right, true},
                      AdjacentCase{"overlapOfTwo", QRectF(998, 0, 800, 800), Direction::right, false},
                      AdjacentCase{"sharedHeight99", QRectF(1000, 701, 800, 600), Direction::right, false},
                      AdjacentCase{"sharedHeight100", QRectF(1000, 700, 800, 600), Direction::right, true},
                      AdjacentCase{"wrongSide", QRectF(1000, 0, 800, 800), Direction::left, false},
                      AdjacentCase{"leftNeighbour", QRectF(-1600, -100, 1600, 900), Direction::left, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
