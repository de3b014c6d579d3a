#include "GlassColourTesting.h"
#include "PlumoraApp/DesignSystem/GlassSurfaces.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Kind = GlassSurfaceLook::Kind;
const QColor surfaceAccent(255, 0, 0);

struct PresetRow
{
    const char* name;
    GlassSurfaceLook actual;
    bool tinted;
    bool interactive;
    double fill;
    double tintOpacity;
    double border;
    double shadowOpacity;
};

class SurfacePresets : public ::testing::TestWithParam<PresetRow>
{
};

TEST_P(SurfacePresets, TurnStateFlagsIntoFillAndBorder)
{
    const PresetRow& row = GetParam();
    EXPECT_EQ(row.actual.tint.has_value(), row.tinted);
    EXPECT_EQ(row.actual.interactive, row.interactive);
    EXPECT_DOUBLE_EQ(row.actual.fillOpacity, row.fill);
    EXPECT_DOUBLE_EQ(row.actual.tintOpacity, row.tintOpacity);
    EXPECT_DOUBLE_EQ(row.actual.borderOpacity, row.border);
    EXPECT_DOUBLE_EQ(row.actual.shadowOpacity, row.shadowOpacity);
}

namespace S = GlassSurfaces;
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfacePresets,
    ::testing::Values(
        PresetRow{"orbIdle", S::orb(surfaceAccent, false, false), false, false, 0.28, 0.08, 0.44, 0.2},
        PresetRow{"orbHovered", S::orb(surfaceAccent, true, false), true, true, 0.32, 0.08, 0.5, 0.2},
        PresetRow{"orbActive", S::orb(surfaceAccent, false, true), true, true, 0.34, 0.14, 0.56, 0.2},
        PresetRow{"orbActiveAndHoveredLooksActive", S::orb(surfaceAccent, true, true), true, true, 0.34, 0.14,
                  0.56, 0.2},
        PresetRow{"circleEnabledHovered", S::circle(surfaceAccent, true, true), true, true, 0.12, 0.14, 0.34,
                  0.04},
        PresetRow{"circleEnabled", S::circle(surfaceAccent, false, true), false, false, 0.12, 0.04, 0.2,
                  0.04},
        PresetRow{"circleDisabledHovered", S::circle(surfaceAccent, true, false), true, false, 0.08, 0.14,
                  0.14, 0.04},
        PresetRow{"circleDisabled", S::circle(surfaceAccent, false, false), false, false, 0.08, 0.04, 0.14,
                  0.04},
        PresetRow{"capsuleSelected", S::capsule(surfaceAccent, true, false, true), true, true, 0.18, 0.18,
                  0.42, 0.08},
        PresetRow{"capsuleSelectedHoveredIgnoresHover", S::capsule(surfaceAccent, true, true, true), true,
                  true, 0.18, 0.18, 0.42, 0.08},
        PresetRow{"capsuleSelectedDisabled", S::capsule(surfaceAccent, true, false, false), true, false, 0.08,
                  0.04, 0.16, 0.08},
        PresetRow{"capsuleHovered", S::capsule(surfaceAccent, false, true, true), false, true, 0.12, 0.04,
                  0.3, 0.05},
        PresetRow{"capsuleIdle", S::capsule(surfaceAccent, false, false, true), false, false, 0.12, 0.04,
                  0.24, 0.05},
        PresetRow{"capsuleDisabled", S::capsule(surfaceAccent, false, true, false), false, false, 0.08, 0.04,
                  0.16, 0.05},
        PresetRow{"tileHovered", S::tile(surfaceAccent, true, true), true, true, 0.08, 0.1, 0.28, 0.18},
        PresetRow{"tileIdle", S::tile(surfaceAccent, false, true), false, false, 0.08, 0.04, 0.2, 0.08},
        PresetRow{"tileDisabledHoveredKeepsTheWash", S::tile(surfaceAccent, true, false), true, false, 0.05,
                  0.1, 0.12, 0.08},
        PresetRow{"pillHovered", S::emphasisPill(surfaceAccent, true, true), true, true, 0.18, 0.26, 0.34,
                  0.08},
        PresetRow{"pillIdle", S::emphasisPill(surfaceAccent, false, true), true, false, 0.18, 0.2, 0.26,
                  0.08},
        PresetRow{"pillDisabledHovered", S::emphasisPill(surfaceAccent, true, false), true, false, 0.12, 0.04,
                  0.18, 0},
        PresetRow{"tooltipPassesItsValues", S::tooltip(0.3, 0.4, 0.1, 6, 2), false, false, 0.3, 0.04, 0.4,
                  0.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlassSurfacePrimitives, TheLiquidSurfaceAddsToItsFillAndDrawsItsWash)
{
    GlassSurfaceLook liquid{Kind::liquid, std::nullopt, false, 0, 0.5, 0.3, 0.9, 30, 9};
    EXPECT_TRUE(testing::colourNear(liquid.fillColour(), {1, 1, 1, 0.02}));
    EXPECT_EQ(liquid.drawnTint().alpha(), 0) << "no tint, no wash whatever its opacity";
    EXPECT_TRUE(testing::colourNear(liquid.borderColour(), {1, 1, 1, 0.3}));
    liquid.tint = surfaceAccent;
    EXPECT_TRUE(testing::colourNear(liquid.drawnTint(), {1, 0, 0, 0.5}));
    liquid.tintOpacity = 0;
    EXPECT_EQ(liquid.drawnTint().alpha(), 0);
    EXPECT_TRUE(testing::colourNear(S::tile(surfaceAccent, true, false).fillColour(), {1, 1, 1, 0.07}));
}

TEST(GlassSurfacePrimitives, ThePureSurfaceLooksTheSameWithOrWithoutATint)
{
    GlassSurfaceLook tinted = S::orb(surfaceAccent, false, true);
    GlassSurfaceLook plain = tinted;
    plain.tint.reset();
    EXPECT_EQ(tinted.fillColour(), plain.fillColour());
    EXPECT_EQ(tinted.drawnTint(), plain.drawnTint());
    EXPECT_EQ(tinted.drawnTint().alpha(), 0);
    EXPECT_TRUE(testing::colourNear(tinted.fillColour(), {1, 1, 1, 0.34}));
}

TEST(SelectablePanel, AnActiveCardIgnoresHover)
{
    EXPECT_EQ(S::selectablePanel(surfaceAccent, true, true), S::selectablePanel(surfaceAccent, true, false));
    EXPECT_TRUE(testing::colourNear(S::selectablePanel(surfaceAccent, true, false).fill, {1, 0, 0, 0.74}));
    EXPECT_TRUE(testing::colourNear(S::selectablePanel(surfaceAccent, false, true).stroke, {1, 1, 1, 0.58}));
    EXPECT_TRUE(testing::colourNear(S::selectablePanel(surfaceAccent, false, false).stroke, {1, 1, 1, 0.5}));
    EXPECT_TRUE(testing::colourNear(S::selectablePanel(surfaceAccent, false, false).fill, {1, 1, 1, 0.22}));
}

} // namespace
} // namespace plumora
