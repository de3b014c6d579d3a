#include "GlassColourTesting.h"
#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuSpectrumPalette.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::colourNear;
using Scheme = PlumoraMenuGlassTheme::ColorScheme;

struct RoleRow
{
    const char* name;
    PlumoraMenuGlassTheme theme;
    QColor (PlumoraMenuGlassTheme::*role)() const;
    std::array<double, 4> expected;
};

class GlassThemeRoles : public ::testing::TestWithParam<RoleRow>
{
};

TEST_P(GlassThemeRoles, DeriveTheirColourFromTheInputs)
{
    const RoleRow& row = GetParam();
    EXPECT_TRUE(colourNear((row.theme.*row.role)(), row.expected));
}

using T = PlumoraMenuGlassTheme;
INSTANTIATE_TEST_SUITE_P(
    Depths, GlassThemeRoles,
    ::testing::Values(
        RoleRow{"defaultDepthKeepsDarkText", {0.78, false, 0}, &T::primaryText, {0.11, 0.13, 0.18, 0.98}},
        RoleRow{"halfwayContrastAtPointNine", {0.9, false, 0}, &T::primaryText, {0.535, 0.55, 0.585, 0.98}},
        RoleRow{"desktopFloorLightensTextAtDefaultDepth",
                {0.78, false, 0.84},
                &T::primaryText,
                {0.11 + 0.85 * 0.84, 0.13 + 0.84 * 0.84, 0.18 + 0.81 * 0.84, 0.98}},
        RoleRow{"controlToneFollowsClampedDepth", {1.5, false, 0}, &T::controlTone, {0.08, 0.10, 0.16, 0.28}},
        RoleRow{"capsuleBaseFollowsClampedDepth", {1.5, false, 0}, &T::capsuleBase, {0.14, 0.16, 0.22, 0.82}},
        RoleRow{
            "panelBaseAtFullSurfaceTransition", {1.5, false, 0}, &T::panelBase, {0.10, 0.11, 0.15, 0.985}},
        RoleRow{"controlToneIgnoresTheFloorWhenTransparent",
                {0.78, false, 0.84},
                &T::controlTone,
                {0.92 - 0.84 * 0.78, 0.96 - 0.86 * 0.78, 1.00 - 0.84 * 0.78, 0.16 + 0.12 * 0.78}},
        RoleRow{"opaqueControlToneFollowsTheFloor",
                {0.78, true, 0.84},
                &T::controlTone,
                {0.98 - 0.80 * 0.84, 0.99 - 0.79 * 0.84, 1.00 - 0.76 * 0.84, 0.72 + 0.10 * 0.84}},
        RoleRow{"opaqueCapsuleAtDefaultDepth", {0.78, true, 0}, &T::capsuleBase, {0.99, 1.00, 1.00, 0.96}},
        RoleRow{"opaquePanelAtDeepGlass", {1.5, true, 0}, &T::panelBase, {0.11, 0.12, 0.16, 0.99}},
        RoleRow{"highlightAtPointNineIsTheSpectrumEnd",
                {0.9, false, 0},
                &T::panelHighlight,
                {0.47, 0.44, 0.99, 0.1936}},
        RoleRow{"highlightIgnoresReduceTransparency",
                {0.9, true, 0.84},
                &T::panelHighlight,
                {0.47, 0.44, 0.99, 0.1936}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlassThemeScheme, TurnsDarkAtHalfContrastAndAlwaysOnTheDesktop)
{
    EXPECT_EQ((T{0.78, false, 0}.colorScheme()), Scheme::light);
    EXPECT_EQ((T{0.9, false, 0}.colorScheme()), Scheme::dark);
    EXPECT_NEAR((T{0.9, false, 0}.contrastTransition()), 0.5, 1e-12);
    for (double depth : {-1.0, 0.0, 0.4, 0.78, 1.0, 2.0}) {
        const T desktop{depth, false, 0.84};
        EXPECT_GE(desktop.contrastTransition(), 0.84) << depth;
        EXPECT_EQ(desktop.colorScheme(), Scheme::dark) << depth;
    }
}

TEST(GlassThemeScheme, ReduceTransparencyLeavesTheTextRolesAlone)
{
    for (double depth : {0.2, 0.78, 0.9, 1.2}) {
        const T standard{depth, false, 0};
        const T opaque{depth, true, 0};
        EXPECT_EQ(standard.primaryText(), opaque.primaryText()) << depth;
        EXPECT_EQ(standard.secondaryText(), opaque.secondaryText()) << depth;
        EXPECT_EQ(standard.activeText(), opaque.activeText()) << depth;
        EXPECT_NE(standard.panelBase(), opaque.panelBase()) << depth;
    }
}

struct PaletteRow
{
    const char* name;
    double position;
    std::array<double, 4> expected;
};

class SpectrumPalette : public ::testing::TestWithParam<PaletteRow>
{
};

TEST_P(SpectrumPalette, InterpolatesBetweenStops)
{
    EXPECT_TRUE(colourNear(PlumoraMenuSpectrumPalette::color(GetParam().position, 1), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SpectrumPalette,
    ::testing::Values(PaletteRow{"start", 0, {1, 1, 1, 0.06}},
                      PaletteRow{"betweenSecondAndThirdStop", 0.13, {0.605, 0.93, 0.985, 0.41}},
                      PaletteRow{"belowZeroTakesTheFirstStop", -0.5, {1, 1, 1, 0.06}},
                      PaletteRow{"aboveOneTakesTheLastStop", 3, {0.47, 0.44, 0.99, 0.88}},
                      PaletteRow{"exactlyOnAStop", 0.5, {0.99, 0.86, 0.38, 0.78}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpectrumPaletteGradient, DoublesEveryOpacityButNeverPastOne)
{
    const QGradientStops stops = PlumoraMenuSpectrumPalette::gradientStops(2);
    ASSERT_EQ(stops.size(), 9);
    EXPECT_TRUE(colourNear(stops[0].second, {1, 1, 1, 0.12}));
    EXPECT_TRUE(colourNear(stops[1].second, {0.88, 0.96, 1, 0.28}));
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(stops[i].second.alphaF(), 1.0f) << "stop " << i;
    EXPECT_EQ(stops[4].first, 0.5);
    EXPECT_TRUE(colourNear(PlumoraMenuSpectrumPalette::color(1, 5), {0.47, 0.44, 0.99, 1}));
    EXPECT_TRUE(colourNear(PlumoraMenuSpectrumPalette::color(1, -1), {0.47, 0.44, 0.99, 0}));
}

TEST(GlassThemeObject, NotifiesOnlyWhenAnInputChanges)
{
    GlassTheme theme;
    QSignalSpy changed(&theme, &GlassTheme::themeChanged);
    theme.setDepth(0.78);
    EXPECT_EQ(changed.count(), 0);
    theme.setDepth(0.9);
    theme.setReduceTransparency(true);
    theme.setMinimumContrastTransition(0.84);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(theme.panelBase(), (T{0.9, true, 0.84}.panelBase()));
}

} // namespace
} // namespace plumora
