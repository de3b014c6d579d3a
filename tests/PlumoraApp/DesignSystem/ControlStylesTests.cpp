#include "GlassColourTesting.h"
#include "PlumoraApp/DesignSystem/ControlStyles.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace ControlStyles;
using testing::colourNear;

const QColor controlAccent(0, 0, 255);
const QColor dangerTint = PlumoraChrome::destructiveTint();

std::array<double, 4> components(const QColor& colour, double opacity)
{
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF() * opacity};
}
std::array<double, 4> white(double opacity)
{
    return {1, 1, 1, opacity};
}

struct LookRow
{
    const char* name;
    ControlLook look;
    std::array<double, 4> fill;
    std::array<double, 4> border;
    double scale;
};

class ControlLooks : public ::testing::TestWithParam<LookRow>
{
};

TEST_P(ControlLooks, FollowTheirFlags)
{
    const LookRow& row = GetParam();
    EXPECT_TRUE(colourNear(row.look.fill, row.fill)) << "fill";
    EXPECT_TRUE(colourNear(row.look.border, row.border)) << "border";
    EXPECT_DOUBLE_EQ(row.look.scale, row.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ControlLooks,
    ::testing::Values(
        LookRow{"shellIdle", iconButtonShell(controlAccent, false, false, true, false), white(0.22),
                white(0.45), 1},
        LookRow{"shellHoveredChangesOnlyBorderAndScale",
                iconButtonShell(controlAccent, false, false, true, true), white(0.22),
                components(controlAccent, 0.45), 1.03},
        LookRow{"shellActive", iconButtonShell(controlAccent, true, false, true, false),
                components(controlAccent, 0.18), components(controlAccent, 0.45), 1},
        LookRow{"shellDangerWinsOverActive", iconButtonShell(controlAccent, true, true, true, true),
                components(dangerTint, 0.12), components(dangerTint, 0.25), 1.03},
        LookRow{"shellDisabledNeverScales", iconButtonShell(controlAccent, true, true, false, true),
                white(0.16), white(0.2), 1},
        LookRow{"chatButtonActive", chatBarButton(controlAccent, controlAccent, true, true, false),
                components(controlAccent, 0.62), components(controlAccent, 0.68), 1},
        LookRow{"chatButtonHovered", chatBarButton(controlAccent, controlAccent, false, true, true),
                white(0.5), components(controlAccent, 0.68), 1.04},
        LookRow{"chatButtonIdle", chatBarButton(controlAccent, controlAccent, false, true, false), white(0.5),
                white(0.52), 1},
        LookRow{"chatButtonDisabledDoesNotGrow",
                chatBarButton(controlAccent, controlAccent, true, false, true), white(0.42), white(0.42), 1},
        LookRow{"tagActive", tagPill(controlAccent, true, false, false), components(controlAccent, 0.18),
                components(controlAccent, 0.45), 1},
        LookRow{"tagHoveredChangesOnlyTheBorder", tagPill(controlAccent, false, true, false), white(0.22),
                components(controlAccent, 0.45), 1},
        LookRow{"tagIdle", tagPill(controlAccent, false, false, false), white(0.22), white(0.45), 1},
        LookRow{"toggleOn", togglePill(controlAccent, true, false), components(controlAccent, 0.18),
                components(controlAccent, 0.45), 1},
        LookRow{"toggleOff", togglePill(controlAccent, false, false), white(0.22), white(0.45), 1},
        LookRow{"statPill", statPill(controlAccent), components(controlAccent, 0.12),
                components(controlAccent, 0.28), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlInks, FollowActivityAndEnablement)
{
    EXPECT_EQ(tagPill(controlAccent, false, true, false).ink,
              PlumoraChrome::ink(PlumoraChrome::Ink::glassInkSecondary, false));
    EXPECT_EQ(tagPill(controlAccent, true, false, true).ink,
              PlumoraChrome::ink(PlumoraChrome::Ink::glassInkPrimary, true));
    EXPECT_TRUE(colourNear(chatBarButton(controlAccent, controlAccent, false, false, false).ink,
                           components(controlAccent, 0.52)));
    EXPECT_TRUE(colourNear(chatBarButton(controlAccent, controlAccent, true, true, false).ink,
                           components(controlAccent, 0.92)));
    EXPECT_EQ(chatBarButton(controlAccent, controlAccent, false, true, false).ink, controlAccent);
}

TEST(ChatBubble, AbsentOpacitiesTakeTheDefaultsOfWhoseBubbleItIs)
{
    const GlassSurfaceLook mine = chatBubble(controlAccent, true, {}, {}, {});
    EXPECT_DOUBLE_EQ(mine.fillOpacity, 0.14);
    EXPECT_DOUBLE_EQ(mine.tintOpacity, 0.28);
    EXPECT_DOUBLE_EQ(mine.borderOpacity, 0.38);
    const GlassSurfaceLook theirs = chatBubble(controlAccent, false, {}, {}, {});
    EXPECT_DOUBLE_EQ(theirs.fillOpacity, 0.1);
    EXPECT_DOUBLE_EQ(theirs.tintOpacity, 0.06);
    EXPECT_DOUBLE_EQ(theirs.borderOpacity, 0.2);
    const GlassSurfaceLook given = chatBubble(controlAccent, false, 0.0, 0.5, 0.7);
    EXPECT_TRUE(colourNear(given.fillColour(), white(0.02)));
    EXPECT_TRUE(colourNear(given.drawnTint(), components(controlAccent, 0.5)));
    EXPECT_DOUBLE_EQ(given.borderOpacity, 0.7);
}

TEST(InputField, FocusBrightensTheFillAndStrengthensTheHairlineButShowsNoTint)
{
    const GlassSurfaceLook focused = inputField(controlAccent, true);
    const GlassSurfaceLook idle = inputField(controlAccent, false);
    EXPECT_TRUE(colourNear(focused.fillColour(), white(0.08)));
    EXPECT_TRUE(colourNear(idle.fillColour(), white(0.06)));
    EXPECT_TRUE(colourNear(focused.borderColour(), white(0.3)));
    EXPECT_TRUE(colourNear(idle.borderColour(), white(0.16)));
    EXPECT_EQ(focused.drawnTint().alpha(), 0);
    EXPECT_TRUE(colourNear(chatBarBackground(0, 0.3).fillColour(), white(0.02)));
}

TEST(InputField, EachVariantHasItsCornerAndPadding)
{
    EXPECT_EQ(inputFieldLayout(InputFieldVariant::form), (InputFieldLayout{12, 12, 10}));
    EXPECT_EQ(inputFieldLayout(InputFieldVariant::composer), (InputFieldLayout{14, 12, 8}));
    EXPECT_EQ(inputFieldLayout(InputFieldVariant::multiline), (InputFieldLayout{14, 12, 10}));
}

} // namespace
} // namespace plumora
