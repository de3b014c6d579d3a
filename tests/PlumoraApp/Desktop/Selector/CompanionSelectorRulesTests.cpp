#include "PlumoraApp/DesignSystem/PlumoraMenuSupportMotion.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorFocus.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorIslandGeometry.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorLook.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

// Island geometry.

struct GeometryCase
{
    const char* name;
    QSizeF overlay;
    double topInset;
    int packs;
    double width;
    double height;
    double centreY;
    int columns;
};

void PrintTo(const GeometryCase& each, std::ostream* out)
{
    *out << each.name;
}

class IslandGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(IslandGeometry, SizesAndPlacesTheIsland)
{
    const GeometryCase& each = GetParam();
    const auto g = CompanionSelectorIslandGeometry::compute(each.overlay, each.topInset, each.packs);
    EXPECT_NEAR(g.width, each.width, 1e-9);
    EXPECT_NEAR(g.height, each.height, 1e-9);
    EXPECT_NEAR(g.centre.x(), each.overlay.width() / 2, 1e-9);
    EXPECT_NEAR(g.centre.y(), each.centreY, 1e-9);
    EXPECT_EQ(g.estimatedColumns, each.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, IslandGeometry,
    ::testing::Values(GeometryCase{"laptop_nine_packs", {1440, 900}, 0, 9, 1036.8, 630, 450, 3},
                      GeometryCase{"notched_five_packs", {1512, 982}, 38, 5, 1088.64, 524, 491, 4},
                      // No packs: sized as one row, the lower bound wins.
                      GeometryCase{"wide_no_packs", {1920, 1080}, 0, 0, 1120, 367.2, 540, 4},
                      GeometryCase{"small_fourteen_packs", {1200, 700}, 24, 14, 864, 490, 350, 3},
                      // Centred, the top would come within 44 of the safe area.
                      GeometryCase{"short_twenty_packs", {1000, 500}, 38, 20, 860, 350, 257, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IslandGeometryBox, BoxesTheGridAndHangsTheCloseButtonOffTheCorner)
{
    const auto g = CompanionSelectorIslandGeometry::compute({1440, 900}, 0, 9);
    EXPECT_NEAR(g.gridSideInset, 93.312, 1e-9);
    EXPECT_NEAR(g.gridMinimumWidth, 850.176, 1e-9);
    EXPECT_NEAR(g.closeButtonCentre.x(), 1306.4, 1e-9);
    EXPECT_NEAR(g.closeButtonCentre.y(), 153, 1e-9);
}

TEST(IslandGeometryBox, CountsFourColumnsFromAnIslandOf1072)
{
    // W = 0.72 w: 1072 from w = 1488.89 on.
    EXPECT_EQ(CompanionSelectorIslandGeometry::compute({1488.8, 900}, 0, 1).estimatedColumns, 3);
    EXPECT_EQ(CompanionSelectorIslandGeometry::compute({1072 / 0.72, 900}, 0, 1).estimatedColumns, 4);
}

// Focus.

using Target = CompanionSelectorFocusTarget;
using Move = CompanionSelectorFocus::Move;

// Mochi (unavailable), Tansy, Zuva; Tansy is selected.
CompanionSelectorFocus threeCards(std::optional<QString> selected = QStringLiteral("tansy"))
{
    return CompanionSelectorFocus(
        {{QStringLiteral("mochi"), false}, {QStringLiteral("tansy"), true}, {QStringLiteral("zuva"), true}},
        std::move(selected));
}

struct WalkCase
{
    const char* name;
    std::optional<Target> from;
    Move move;
    Target to;
};

void PrintTo(const WalkCase& each, std::ostream* out)
{
    *out << each.name;
}

class FocusWalk : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(FocusWalk, MovesAsTheKeysSay)
{
    EXPECT_EQ(threeCards().moved(GetParam().from, GetParam().move), GetParam().to);
}

const Target mochi = Target::pack(QStringLiteral("mochi"));
const Target tansy = Target::pack(QStringLiteral("tansy"));
const Target zuva = Target::pack(QStringLiteral("zuva"));

INSTANTIATE_TEST_SUITE_P(
    Keys, FocusWalk,
    ::testing::Values(WalkCase{"right_through_the_cards", tansy, Move::right, zuva},
                      // An unavailable card takes focus too.
                      WalkCase{"left_onto_an_unavailable_card", tansy, Move::left, mochi},
                      WalkCase{"left_on_the_first_card_to_close", mochi, Move::left, Target::close()},
                      WalkCase{"right_on_the_last_card_to_close", zuva, Move::right, Target::close()},
                      WalkCase{"right_from_close_to_the_first", Target::close(), Move::right, mochi},
                      WalkCase{"left_from_close_to_the_last", Target::close(), Move::left, zuva},
                      WalkCase{"right_from_nowhere_to_the_first", std::nullopt, Move::right, mochi},
                      WalkCase{"up_from_a_card_to_close", zuva, Move::up, Target::close()},
                      WalkCase{"down_to_the_initial_focus", Target::close(), Move::down, tansy},
                      WalkCase{"from_a_card_gone_to_the_initial_focus", Target::pack(QStringLiteral("gone")),
                               Move::right, tansy}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FocusStart, StartsOnTheSelectedPackElseTheFirstAvailableElseTheFirstElseClose)
{
    EXPECT_EQ(threeCards().initialTarget(), tansy);
    EXPECT_EQ(threeCards(QStringLiteral("mochi")).initialTarget(), mochi) << "availability is not asked";
    EXPECT_EQ(threeCards(QStringLiteral("missing")).initialTarget(), tansy)
        << "a selected pack that is not listed does not take the focus";
    EXPECT_EQ(threeCards(std::nullopt).initialTarget(), tansy);
    const CompanionSelectorFocus noneAvailable(
        {{QStringLiteral("mochi"), false}, {QStringLiteral("tansy"), false}}, std::nullopt);
    EXPECT_EQ(noneAvailable.initialTarget(), mochi);
    const CompanionSelectorFocus empty({}, QStringLiteral("mochi"));
    EXPECT_EQ(empty.initialTarget(), Target::close());
    EXPECT_EQ(empty.moved(Target::close(), Move::left), Target::close()) << "with no cards, close stays";
    EXPECT_EQ(empty.moved(Target::close(), Move::right), Target::close());
}

TEST(FocusStart, CloseIsAlwaysValidAndACardWhileItsPackIsListed)
{
    EXPECT_TRUE(threeCards().isValid(Target::close()));
    EXPECT_TRUE(threeCards().isValid(mochi));
    EXPECT_FALSE(threeCards().isValid(Target::pack(QStringLiteral("gone"))));
}

// The island's settling and outline.

TEST(IslandSettling, RipplesThroughTheSampleValues)
{
    const auto island = PlumoraSurfaceSettling::selectorIsland();
    const std::pair<double, std::pair<double, double>> samples[] = {
        {0.05, {2.046, 1.006547}}, {0.1, {2.8672, 1.009175}},   {0.25, {-1.254, 0.995987}},
        {0.5, {1.4256, 1.004562}}, {0.75, {-0.7975, 0.997448}},
    };
    for (const auto& [progress, expected] : samples) {
        const auto ripple = PlumoraMenuWaterRipple::at(progress, island);
        EXPECT_NEAR(ripple.displacement, expected.first, 5e-4) << progress;
        EXPECT_NEAR(ripple.horizontalScale, expected.second, 5e-6) << progress;
    }
    for (double rest : {0.0, 1.0})
        EXPECT_NEAR(PlumoraMenuWaterRipple::at(rest, island).displacement, 0, 1e-12) << rest;
}

TEST(IslandSettling, HiddenItSitsAbove150PointsUpAt88PercentAboutTheTopCentre)
{
    const auto island = PlumoraSurfaceSettling::selectorIsland();
    const QTransform hidden = PlumoraMenuWaterRipple::settlingTransform(0, 1000, 600, island);
    // The top centre moves up by 150 and stays centred; the top-left corner comes in by 6 %.
    EXPECT_EQ(hidden.map(QPointF(500, 0)), QPointF(500, -150 * 0.88));
    EXPECT_NEAR(hidden.map(QPointF(0, 0)).x(), 60, 1e-9);
    EXPECT_TRUE(PlumoraMenuWaterRipple::settlingTransform(1, 1000, 600, island).isIdentity());
    // Halfway the ripple alone stretches the width and leaves the height.
    const QTransform half = PlumoraMenuWaterRipple::settlingTransform(0.5, 1000, 600, island);
    const QRectF mapped = half.mapRect(QRectF(0, 0, 1000, 600));
    EXPECT_NEAR(mapped.height(), 600 * 0.94, 1e-6);
    EXPECT_NEAR(mapped.width(), 1000 * 0.94 * 1.004562, 1e-2);
}

TEST(IslandSettling, TheMenuPanelKeepsItsOwnSettling)
{
    const QTransform menu =
        PlumoraMenuWaterRipple::settlingTransform(0, 200, 100, PlumoraSurfaceSettling::menuPanel());
    EXPECT_EQ(menu.map(QPointF(100, 0)), QPointF(100, 0)) << "no drop";
    EXPECT_NEAR(menu.map(QPointF(0, 0)).x(), 4, 1e-9) << "96 %";
}

TEST(IslandOutline, TheCornerRadiusFollowsTheHeightUpTo140)
{
    EXPECT_NEAR(CompanionSelectorLook::islandCornerRadius(60), 28.8, 1e-9);
    EXPECT_NEAR(CompanionSelectorLook::islandCornerRadius(400), 140, 1e-9);
    const QPainterPath path = CompanionSelectorLook::islandPath(QRectF(0, 0, 900, 60));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 900, 60));
    EXPECT_FALSE(path.contains(QPointF(2, 2))) << "the corner is cut";
    EXPECT_TRUE(path.contains(QPointF(450, 2)));
}

// Card looks.

TEST(CardLooks, OrbAndDimmingTellTheThreeStates)
{
    EXPECT_EQ(CompanionSelectorLook::orbColor(true, false), QColor::fromRgbF(0.204f, 0.780f, 0.349f))
        << "an active companion is green even when unavailable";
    EXPECT_EQ(CompanionSelectorLook::orbColor(false, true), QColor::fromRgbF(0.95f, 0.78f, 0.28f));
    EXPECT_EQ(CompanionSelectorLook::orbColor(false, false), QColor::fromRgbF(1, 1, 1, 0.28f));
    EXPECT_EQ(CompanionSelectorLook::cardOpacity(false, false), 0.46);
    EXPECT_TRUE(CompanionSelectorLook::cardGrayscale(false, false));
    EXPECT_EQ(CompanionSelectorLook::cardOpacity(true, false), 1.0);
    EXPECT_FALSE(CompanionSelectorLook::cardGrayscale(true, false));
}

TEST(CardLooks, TheHaloShowsOnlyOnAnAvailableInactiveCardUnderThePointer)
{
    EXPECT_TRUE(CompanionSelectorLook::haloShown(true, false, true));
    EXPECT_FALSE(CompanionSelectorLook::haloShown(true, true, true));
    EXPECT_FALSE(CompanionSelectorLook::haloShown(true, false, false));
    EXPECT_FALSE(CompanionSelectorLook::haloShown(false, false, true));
}

TEST(CardLooks, AccessibilitySaysWhatThePressDoes)
{
    EXPECT_EQ(CompanionSelectorLook::accessibilityValue(true, false), QStringLiteral("Active companion"));
    EXPECT_EQ(CompanionSelectorLook::accessibilityHint(true, true),
              QStringLiteral("Already active. Press to close the selector."));
    EXPECT_EQ(CompanionSelectorLook::accessibilityValue(false, true), QStringLiteral("Available companion"));
    EXPECT_EQ(CompanionSelectorLook::accessibilityHint(false, true),
              QStringLiteral("Press to activate this companion."));
    EXPECT_EQ(CompanionSelectorLook::accessibilityValue(false, false),
              QStringLiteral("Unavailable in this build"));
    EXPECT_EQ(CompanionSelectorLook::accessibilityHint(false, false),
              QStringLiteral("Unavailable in this build."));
}

} // namespace
} // namespace plumora::testing
