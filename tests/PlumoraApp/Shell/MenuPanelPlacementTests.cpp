#include "PlumoraApp/Shell/MenuPanelPlacement.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "TestSupport/TestNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace plumora {
namespace {

// The desk the tables run on, in Qt's coordinates (y down): a 1440 × 900 primary screen under a
// 24-pixel top panel, and a 1920 × 1080 screen to its left and 200 higher, with negative origin.
ScreenInfo primaryScreen()
{
    ScreenInfo screen = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                      EdgeInsets{.top = 24});
    screen.isMain = true;
    return screen;
}
ScreenInfo leftScreen()
{
    return SimScreenProvider::makeScreen(QStringLiteral("HDMI-1"), QRectF(-1920, -200, 1920, 1080));
}
// The primary screen with its panel at the bottom instead.
ScreenInfo bottomPanelScreen()
{
    ScreenInfo screen = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                      EdgeInsets{.bottom = 40});
    screen.isMain = true;
    return screen;
}

const QSizeF kPanel{448, 600};
// A tray icon at the right of the top panel.
const StatusItemGeometry kRightIcon{QRectF(1420, 1, 20, 20), {}};

struct AnchorCase
{
    const char* name;
    QList<ScreenInfo> screens;
    std::optional<StatusItemGeometry> statusItem;
    QSizeF panel;
    std::optional<QPointF> expected;
};

void PrintTo(const AnchorCase& value, std::ostream* out)
{
    *out << value.name;
}

class AnchoredTopLeft : public ::testing::TestWithParam<AnchorCase>
{
};

TEST_P(AnchoredTopLeft, PlacesThePanelUnderTheStatusItem)
{
    const auto& row = GetParam();
    EXPECT_EQ(MenuPanelPlacement(row.screens, row.statusItem).anchoredTopLeft(row.panel), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredTopLeft,
    ::testing::Values(
        AnchorCase{"centred under an icon in the middle",
                   {primaryScreen()},
                   StatusItemGeometry{QRectF(600, 1, 20, 20)},
                   kPanel,
                   QPointF(610 - 224, 21 + 18)},
        AnchorCase{"icon near the right edge keeps the margin (1440 - 448 - 8)",
                   {primaryScreen()},
                   kRightIcon,
                   kPanel,
                   QPointF(984, 39)},
        AnchorCase{"panel wider than the screen less the margins ends at the right margin",
                   {primaryScreen()},
                   kRightIcon,
                   QSizeF(1500, 400),
                   QPointF(1440 - 1500 - 8, 39)},
        AnchorCase{"panel too tall for the space under the icon rests on the bottom margin",
                   {primaryScreen()},
                   kRightIcon,
                   QSizeF(448, 880),
                   QPointF(984, 900 - 8 - 880)},
        AnchorCase{"icon in a bottom panel: the panel stands above it",
                   {bottomPanelScreen()},
                   StatusItemGeometry{QRectF(1300, 870, 20, 20)},
                   kPanel,
                   QPointF(984, 860 - 8 - 600)},
        AnchorCase{"icon on a screen with a negative origin",
                   {primaryScreen(), leftScreen()},
                   StatusItemGeometry{QRectF(-1000, -190, 20, 20)},
                   kPanel,
                   QPointF(-990 - 224, -170 + 18)},
        AnchorCase{"half pixels go left and down",
                   {primaryScreen()},
                   StatusItemGeometry{QRectF(600, 1, 21, 20.5)},
                   kPanel,
                   QPointF(386, 40)},
        AnchorCase{"a named screen wins over the one under the icon",
                   {primaryScreen(), leftScreen()},
                   StatusItemGeometry{QRectF(1440, 24, 0, 0), QStringLiteral("eDP-1")},
                   kPanel,
                   QPointF(984, 24 + 18)},
        AnchorCase{"icon on no screen: the primary screen bounds the panel",
                   {primaryScreen()},
                   StatusItemGeometry{QRectF(5000, 1, 20, 20)},
                   kPanel,
                   QPointF(984, 39)},
        AnchorCase{
            "no status item: no default place", {primaryScreen()}, std::nullopt, kPanel, std::nullopt}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

struct ClampCase
{
    const char* name;
    QList<ScreenInfo> screens;
    std::optional<StatusItemGeometry> statusItem;
    QPointF topLeft;
    QSizeF panel;
    QPointF expected;
};

void PrintTo(const ClampCase& value, std::ostream* out)
{
    *out << value.name;
}

class ClampedTopLeft : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(ClampedTopLeft, KeepsThePanelOnItsScreen)
{
    const auto& row = GetParam();
    EXPECT_EQ(MenuPanelPlacement(row.screens, row.statusItem).clampedTopLeft(row.topLeft, row.panel),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClampedTopLeft,
    ::testing::Values(ClampCase{"a place inside the margins stays",
                                {primaryScreen()},
                                kRightIcon,
                                {300, 100},
                                kPanel,
                                {300, 100}},
                      ClampCase{"50 beyond the right edge still belongs to the screen and comes back inside",
                                {primaryScreen(), leftScreen()},
                                kRightIcon,
                                {1490, 100},
                                kPanel,
                                {984, 100}},
                      ClampCase{"over the top panel comes down under it",
                                {primaryScreen()},
                                kRightIcon,
                                {300, 2},
                                kPanel,
                                {300, 32}},
                      ClampCase{"too low comes up to the bottom margin",
                                {primaryScreen()},
                                kRightIcon,
                                {300, 500},
                                kPanel,
                                {300, 292}},
                      ClampCase{"too wide: the left margin wins",
                                {primaryScreen()},
                                kRightIcon,
                                {300, 100},
                                QSizeF(1500, 400),
                                {8, 100}},
                      ClampCase{"too tall: the bottom margin wins over the top one",
                                {primaryScreen()},
                                kRightIcon,
                                {300, 100},
                                QSizeF(448, 880),
                                {300, 900 - 8 - 880}},
                      ClampCase{"on the negative-origin screen",
                                {primaryScreen(), leftScreen()},
                                kRightIcon,
                                {-1950, -250},
                                kPanel,
                                {-1912, -192}},
                      ClampCase{"on no screen: moved onto the status item's screen",
                                {primaryScreen(), leftScreen()},
                                StatusItemGeometry{QRectF(-1000, -190, 20, 20)},
                                {5000, 5000},
                                kPanel,
                                {-456, 272}},
                      ClampCase{"remembered on a screen since unplugged: moved onto the status item's screen",
                                {primaryScreen()},
                                kRightIcon,
                                {-1500, 100},
                                kPanel,
                                {8, 100}},
                      ClampCase{"on no screen and no status item: the primary screen",
                                {leftScreen(), primaryScreen()},
                                std::nullopt,
                                {5000, 5000},
                                kPanel,
                                {984, 292}},
                      ClampCase{"no screens at all: the margins of an empty frame",
                                {},
                                std::nullopt,
                                {300, 100},
                                kPanel,
                                {8, -608}}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

TEST(MenuPanelCentredFrame, CentresOnThePrimaryScreenWithinTheInsets)
{
    ScreenInfo primaryRightOfAnother = primaryScreen();
    primaryRightOfAnother.frame.translate(1920, 0);
    primaryRightOfAnother.visibleFrame.translate(1920, 0);
    const ScreenInfo left = SimScreenProvider::makeScreen(QStringLiteral("DP-2"), QRectF(0, 0, 1920, 1080));

    const MenuPanelPlacement placement({left, primaryRightOfAnother}, kRightIcon);
    EXPECT_EQ(placement.centredPersistentFrame(kPanel), QRectF(1920 + 496, 24 + 138, 448, 600));
    EXPECT_EQ(placement.centredPersistentFrame(QSizeF(1500, 1000)), QRectF(1920 + 12, 24 + 12, 1416, 852));
    EXPECT_EQ(placement.centredPersistentFrame(QSizeF(447, 601)), QRectF(1920 + 496, 24 + 138, 447, 601))
        << "half pixels go left and down";

    EXPECT_EQ(MenuPanelPlacement({}, std::nullopt).centredPersistentFrame(kPanel), QRectF(0, 0, 448, 600));
    EXPECT_EQ(MenuPanelPlacement({left}, std::nullopt).centredPersistentFrame(kPanel),
              QRectF(736, 240, 448, 600))
        << "without a primary screen, the first";
}

struct StaleCase
{
    const char* name;
    QPointF custom;
    bool stale;
};

void PrintTo(const StaleCase& value, std::ostream* out)
{
    *out << value.name;
}

class StaleCustomTopLeft : public ::testing::TestWithParam<StaleCase>
{
};

// The default place is (984, 39): the visible top is 24.
TEST_P(StaleCustomTopLeft, ForgetsOnlyAPlaceLeftJustAboveTheDefault)
{
    const auto& row = GetParam();
    const MenuPanelPlacement placement({primaryScreen()}, kRightIcon);
    const auto anchored = placement.anchoredTopLeft(kPanel);
    ASSERT_EQ(anchored, QPointF(984, 39));
    EXPECT_EQ(placement.isStaleCustomTopLeft(row.custom, *anchored), row.stale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleCustomTopLeft,
    ::testing::Values(StaleCase{"1 right, 5 higher, 10 under the visible top", {985, 34}, true},
                      StaleCase{"2 left, 3 higher, 12 under the top", {982, 36}, true},
                      StaleCase{"3 right of the default x", {987, 34}, false},
                      StaleCase{"only 1 higher", {985, 38}, false},
                      StaleCase{"13 under the visible top", {985, 37}, false},
                      StaleCase{"lower than the default", {984, 45}, false}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

} // namespace
} // namespace plumora
