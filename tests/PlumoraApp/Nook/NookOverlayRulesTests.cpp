#include "PlumoraApp/Nook/NookArtImage.h"
#include "PlumoraApp/Nook/NookEditorPanelRules.h"
#include "PlumoraApp/Nook/NookExpansionSpring.h"
#include "PlumoraApp/Nook/NookMaskOutline.h"
#include "PlumoraApp/Nook/NookOverlayGeometry.h"
#include "PlumoraApp/Nook/NookPressClassifier.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace plumora::testing {
namespace {

using K = PlumoraNookFurnitureKind;
using Kind = NookRelease::Kind;

// --- The opening's spring

TEST(NookExpansionSpring, OpensQuicklyOvershootsBarelyAndComesToRestOnTheTarget)
{
    NookExpansionSpring spring;
    double peak = 0;
    double restedAt = -1;
    std::vector<std::pair<double, double>> seen;
    for (int frame = 1; frame <= 60 && restedAt < 0; ++frame) {
        const bool rests = spring.step(1, 0.016);
        peak = std::max(peak, spring.position);
        if (frame == 6 || frame == 12)
            seen.emplace_back(frame * 0.016, spring.position);
        if (rests)
            restedAt = frame * 0.016;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].second, 0.66, 0.02) << "after 0.096 s";
    EXPECT_NEAR(seen[1].second, 0.97, 0.01) << "after 0.192 s";
    EXPECT_GT(peak, 1) << "a spring, not an ease";
    EXPECT_LT(peak, 1.005) << "damping 0.86 overshoots by a third of a percent";
    EXPECT_GT(restedAt, 0.3);
    EXPECT_LT(restedAt, 0.55);
    EXPECT_EQ(spring.position, 1) << "at rest exactly on the target";
    EXPECT_EQ(spring.velocity, 0);
}

TEST(NookExpansionSpring, NoTimeOrAnUnusableStepMovesNothing)
{
    for (const double step :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        NookExpansionSpring spring{.position = 0.2, .velocity = 0};
        EXPECT_FALSE(spring.step(1, step)) << step;
        EXPECT_EQ(spring.position, 0.2) << step;
    }
    NookExpansionSpring resting{.position = 0.5, .velocity = 0};
    EXPECT_TRUE(resting.step(0.5, 0.016)) << "already there";
}

// --- Presses on the room

TEST(NookPressClassifier, VerticalMovementDecidesBetweenClickAndDrag)
{
    const QSizeF view(400, 120);
    struct Row
    {
        const char* name;
        NookPress press;
        double releaseY;
        QPointF release;
        NookRelease expected;
    };
    const Row rows[] = {
        {"4.9 points down is a click", {100, {50, 50}}, 104.9, {50, 54.9}, {Kind::leftClick, 0}},
        {"5 points down ends a drag", {100, {50, 50}}, 105, {50, 55}, {Kind::dragEnded, 5}},
        {"5 points up ends a drag upwards", {100, {50, 50}}, 95, {50, 45}, {Kind::dragEnded, -5}},
        {"a long sideways move is still a click", {100, {50, 50}}, 100, {250, 50}, {Kind::leftClick, 0}},
        {"press and release in the edit zone", {100, {304, 50}}, 100, {391, 50}, {Kind::editClick, 0}},
        {"release past the zone's end", {100, {320, 50}}, 100, {392, 50}, {Kind::leftClick, 0}},
        {"press before the zone", {100, {303, 50}}, 100, {320, 50}, {Kind::leftClick, 0}},
        {"click at x 395", {100, {395, 50}}, 100, {395, 50}, {Kind::leftClick, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NookPressClassifier::classifyRelease(row.press, row.releaseY, row.release, view),
                  row.expected)
            << row.name;
    EXPECT_EQ(NookPressClassifier::editZone(view), QRectF(304, 0, 88, 120));
}

TEST(NookPressClassifier, ReleaseWithoutPressIsALeftClick)
{
    EXPECT_EQ(NookPressClassifier::classifyRelease(std::nullopt, 300, {330, 10}, {400, 120}),
              (NookRelease{Kind::leftClick, 0}));
    EXPECT_TRUE(NookPressClassifier::isTap(std::nullopt, {3, 3}));
}

TEST(NookPressClassifier, TapViewMeasuresTheFullDistance)
{
    EXPECT_TRUE(NookPressClassifier::isTap(QPointF(0, 0), {3, 3.9})); // 4.93
    EXPECT_FALSE(NookPressClassifier::isTap(QPointF(0, 0), {3, 4}));  // 5
    EXPECT_FALSE(NookPressClassifier::isTap(QPointF(0, 0), {6, 0}));  // sideways counts here
}

// --- Size and framing under the notch

TEST(NookOverlayGeometry, NotchedScreenGrowsFromTheNotchToFiveTimesTheBox)
{
    const NookOverlayGeometry geometry{
        .notchBox = {185, 32}, .hasHardwareNotch = true, .trueNotchSize = {185, 32}};
    EXPECT_EQ(geometry.collapsedSize(), QSizeF(185, 32));
    EXPECT_EQ(geometry.expandedSize(), QSizeF(1120, 160));
    EXPECT_EQ(geometry.surfaceSize(0.5), QSizeF(652.5, 96));
    EXPECT_DOUBLE_EQ(geometry.progressForDrag(0, 64), 0.5);
}

TEST(NookOverlayGeometry, WithoutANotchTheCollapsedBoxIsEnlargedAndTheDragRangeKeptAt96)
{
    const NookOverlayGeometry geometry{.notchBox = {200, 20}, .hasHardwareNotch = false, .trueNotchSize = {}};
    EXPECT_NEAR(geometry.collapsedSize().width(), 313.6, 1e-9);
    EXPECT_NEAR(geometry.collapsedSize().height(), 33.6, 1e-9);
    EXPECT_EQ(geometry.expandedSize(), QSizeF(1120, 120));
    EXPECT_DOUBLE_EQ(geometry.dragRange(), 96);
    const NookOverlayGeometry wide{.notchBox = {300, 20}};
    EXPECT_EQ(wide.expandedSize().width(), 1500);
}

TEST(NookOverlayGeometry, DragsClampAndEndAtHalfwayDecide)
{
    const NookOverlayGeometry geometry{.notchBox = {200, 20}};
    EXPECT_EQ(geometry.progressForDrag(0.2, -500), 0);
    EXPECT_EQ(geometry.progressForDrag(0.2, 500), 1);
    EXPECT_TRUE(NookOverlayGeometry::expandsAtDragEnd(0.5));
    EXPECT_FALSE(NookOverlayGeometry::expandsAtDragEnd(0.49));
}

TEST(NookOverlayGeometry, FramingsAreNeutralWhenOpenExceptTheCompanion)
{
    const NookOverlayGeometry geometry{.notchBox = {200, 20}};
    const double h0 = geometry.surfaceSize(0).height();
    EXPECT_NEAR(geometry.couchFraming(0).scale, 2.5, 1e-12);
    EXPECT_NEAR(geometry.couchFraming(0).lift, 0.12 * h0, 1e-12);
    EXPECT_NEAR(geometry.windowFraming(0, false).scale, 1.2, 1e-12);
    EXPECT_NEAR(geometry.windowFraming(0, false).lift, -0.08 * h0, 1e-12);
    EXPECT_NEAR(geometry.windowFraming(0, true).scale, 1.4, 1e-12);
    EXPECT_NEAR(geometry.windowFraming(0, true).lift, 0, 1e-12);
    EXPECT_NEAR(geometry.companionFraming(0).lift, -0.92 * h0, 1e-9);
    EXPECT_EQ(geometry.couchFraming(1), (NookFraming{1, 0}));
    EXPECT_EQ(geometry.windowFraming(1, false), (NookFraming{1, 0}));
    EXPECT_NEAR(geometry.companionFraming(1).scale, 2.5, 1e-12);
    EXPECT_NEAR(geometry.companionFraming(1).lift, -0.33 * 120, 1e-9);
}

TEST(NookOverlayGeometry, ControlsHandleAndPanelShowPastTheirThresholds)
{
    struct Row
    {
        const char* name;
        bool shown;
        bool expected;
    };
    const Row rows[] = {
        {"handle at 0.08", NookOverlayGeometry::showsHandle(0.08), false},
        {"handle at 0.081", NookOverlayGeometry::showsHandle(0.081), true},
        {"controls at 0.48", NookOverlayGeometry::showsControls(0.48), false},
        {"controls at 0.481", NookOverlayGeometry::showsControls(0.481), true},
        {"panel at 0.6", NookOverlayGeometry::showsEditorPanel(0.6, true, true), false},
        {"panel at 0.61", NookOverlayGeometry::showsEditorPanel(0.61, true, true), true},
        {"panel when not editing", NookOverlayGeometry::showsEditorPanel(1, false, true), false},
        {"panel for a plain scene", NookOverlayGeometry::showsEditorPanel(1, true, false), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.shown, row.expected) << row.name;
}

// --- The notch outline

TEST(NookMaskOutline, FlareAndCornersAreLimitedByTheHeight)
{
    struct Row
    {
        const char* name;
        double top;
        double bottom;
        double flare;
        double corner;
    };
    const Row rows[] = {
        {"as given", 4, 12, 4, 12},
        {"flare limited to 0.45 h", 30, 12, 18, 12},
        {"corners limited to 0.7 h", 4, 40, 4, 28},
    };
    for (const Row& row : rows) {
        const NookMaskOutline outline = NookMaskOutline::make({0, 0, 200, 40}, 0, row.top, row.bottom);
        EXPECT_DOUBLE_EQ(outline.topFlare, row.flare) << row.name;
        EXPECT_DOUBLE_EQ(outline.bottomCorner, row.corner) << row.name;
    }
    const QPainterPath path = NookMaskOutline::make({0, 0, 200, 40}, 0, 4, 12).path();
    // The body spans x 4 … 196 below the flare; the top edge spans the whole width.
    EXPECT_TRUE(path.contains(QPointF(5, 20)));
    EXPECT_FALSE(path.contains(QPointF(3, 20)));
    EXPECT_FALSE(path.contains(QPointF(197, 20)));
    EXPECT_TRUE(path.contains(QPointF(100, 1)));
    // Rounded bottom corners: the corner point itself lies outside.
    EXPECT_FALSE(path.contains(QPointF(5, 39.5)));
    EXPECT_TRUE(path.contains(QPointF(16, 39.5)));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 200, 40));
}

// --- The overlay editor

PlumoraNookFurnitureItem editorItem(const char* id, K kind)
{
    return {.id = QString::fromLatin1(id),
            .title = QString::fromLatin1(id),
            .kind = kind,
            .asset = {},
            .assetBySide = {}};
}

PlumoraNookSlot editorSlot(const char* id, std::set<K> kinds)
{
    PlumoraNookSlot slot;
    slot.id = QString::fromLatin1(id);
    slot.acceptedKinds = std::move(kinds);
    return slot;
}

class NookEditorPanel : public ::testing::Test
{
protected:
    PlumoraNookScene scene = [] {
        PlumoraNookScene s;
        PlumoraNookSlot top = editorSlot("top", {K::plant});
        top.unlockedBy = PlumoraNookSlotUnlock{QStringLiteral("table"), {QStringLiteral("never")}};
        s.slotList = {editorSlot("cushion", {K::cushion}),
                      editorSlot("shelf-a", {K::decor, K::wallDecor}),
                      editorSlot("shelf-b", {K::decor, K::wallDecor}),
                      editorSlot("shelf-c", {K::decor}),
                      editorSlot("table", {K::sideTable}),
                      top};
        s.furnitureItems = {
            editorItem("cushion-mint", K::cushion),     editorItem("cushion-lavender", K::cushion),
            editorItem("wallpaper-teal", K::wallpaper), editorItem("vase", K::decor),
            editorItem("frame", K::wallDecor),          editorItem("fern", K::plant),
            editorItem("stool", K::sideTable)};
        s.defaultPlacements = {{"cushion", "cushion-mint"},
                               {"shelf-a", "vase"},
                               {"shelf-b", "vase"},
                               {"shelf-c", "vase"},
                               {"top", "fern"}};
        return s;
    }();
    PlumoraCompanionNookCustomizationState state;
};

TEST_F(NookEditorPanel, KindsFollowDeclarationOrderAndTheSelectedKindFallsBack)
{
    EXPECT_EQ(scene.editorKinds().front(), K::wallpaper);
    EXPECT_EQ(NookEditorPanelRules::syncedKind(scene, K::decor), K::decor);
    EXPECT_EQ(NookEditorPanelRules::syncedKind(scene, K::floorDecor), K::wallpaper);
    EXPECT_EQ(NookEditorPanelRules::syncedKind(PlumoraNookScene{}, K::floorDecor), K::floorDecor);
    EXPECT_EQ(NookEditorPanelRules::kindLabel(K::cushion), QStringLiteral("Cushions"));
}

TEST_F(NookEditorPanel, BadgeCountsDecorAndFloorDecorOnlyAndSkipsClearedSlots)
{
    const auto counts = NookEditorPanelRules::placementCounts(scene, state);
    EXPECT_EQ(NookEditorPanelRules::countBadge(editorItem("vase", K::decor), counts),
              QStringLiteral("\u00D73"));
    // The locked top slot still shows its default and counts.
    EXPECT_TRUE(NookEditorPanelRules::placedItemIDs(scene, state).contains(QStringLiteral("fern")));

    state.placementsBySlotID = {{"shelf-a", "frame"}, {"shelf-b", "frame"}, {"shelf-c", ""}};
    const auto after = NookEditorPanelRules::placementCounts(scene, state);
    EXPECT_EQ(NookEditorPanelRules::countBadge(editorItem("frame", K::wallDecor), after), QString());
    EXPECT_EQ(after.count(QStringLiteral("vase")), 0u);
    EXPECT_FALSE(NookEditorPanelRules::placedItemIDs(scene, state).contains(QStringLiteral("vase")));
}

TEST_F(NookEditorPanel, TileTapsSelectDeselectAndPlaceWhenOneSlotFits)
{
    struct Row
    {
        const char* name;
        const char* itemID;
        K kind;
        std::optional<QString> selection;
        NookTileTap expected;
    };
    const Row rows[] = {
        {"one cushion slot: placed at once",
         "cushion-lavender",
         K::cushion,
         std::nullopt,
         {QStringLiteral("cushion-lavender"), QStringLiteral("cushion")}},
        {"three decor slots: only selected",
         "vase",
         K::decor,
         std::nullopt,
         {QStringLiteral("vase"), std::nullopt}},
        {"the only plant slot is locked: only selected",
         "fern",
         K::plant,
         std::nullopt,
         {QStringLiteral("fern"), std::nullopt}},
        {"a second tap deselects and places nothing", "vase", K::decor, QStringLiteral("vase"), {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            NookEditorPanelRules::tileTap(scene, state, editorItem(row.itemID, row.kind), row.selection),
            row.expected)
            << row.name;
}

TEST_F(NookEditorPanel, ChipTapSelectsTheFirstSlotsItemOrKeepsTheSelection)
{
    const std::optional<QString> before = QStringLiteral("stool");
    EXPECT_EQ(NookEditorPanelRules::selectionAfterChipTap(scene, state, K::cushion, before),
              QStringLiteral("cushion-mint"));
    state.placementsBySlotID = {{"cushion", ""}};
    EXPECT_EQ(NookEditorPanelRules::selectionAfterChipTap(scene, state, K::cushion, before), before);
    EXPECT_EQ(NookEditorPanelRules::selectionAfterChipTap(scene, state, K::floorDecor, before), before);
    // A selection of another kind highlights nothing in this kind's strip.
    EXPECT_EQ(NookEditorPanelRules::selectedEditorItemID(scene, K::decor, before), std::nullopt);
    EXPECT_EQ(NookEditorPanelRules::selectedEditorItemID(scene, K::sideTable, before), before);
}

TEST_F(NookEditorPanel, PreviewColoursComeFromTheTableOrTheFaintWash)
{
    const auto [first, second] = NookEditorPanelRules::previewColors(QStringLiteral("window-ocean"));
    EXPECT_NEAR(first.redF(), 0.08, 1e-3);
    EXPECT_NEAR(second.blueF(), 0.62, 1e-3);
    EXPECT_NEAR(NookEditorPanelRules::previewColors(QStringLiteral("vase")).first.alphaF(), 0.12, 1e-3);
}

// Which pictures of a 1120 × 120 room (flare 4, corners 12) must be cut to the outline: those
// reaching beside its body or into its rounded bottom corners, counted at their drawn scale.
TEST(NookArtImage, OnlyPicturesReachingOutsideTheOutlineAreCut)
{
    struct Row
    {
        const char* name;
        QSizeF frame;
        QPointF origin;
        double scale;
        bool cut;
    };
    const Row rows[] = {
        {"the whole room", {1120, 120}, {0, 0}, 1, true},
        {"well inside", {100, 60}, {300, 20}, 1, false},
        {"into the left strip", {100, 60}, {2, 20}, 1, true},
        {"into the right strip", {100, 60}, {1018, 20}, 1, true},
        {"along the bottom between the corners", {100, 60}, {300, 60}, 1, false},
        {"down into a bottom corner", {100, 60}, {10, 60}, 1, true},
        {"beside a corner but above it", {100, 40}, {6, 60}, 1, false},
        {"scaled out of the body", {100, 60}, {8, 20}, 1.2, true},
        {"above the room", {100, 60}, {300, -30}, 1, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NookArtImage::reachesOutsideOutline(row.frame, row.origin, row.scale, {1120, 120}, 4, 12),
                  row.cut)
            << row.name;
}

// A room's pictures fit their frames; its background covers the surface, so the long room drawn
// for the notch fills the inventory's 2.25 : 1 preview from top to bottom, cut at the sides.
TEST(NookArtImage, FitsItsFrameOrCoversItCentred)
{
    struct Row
    {
        const char* name;
        QSizeF image;
        QSizeF frame;
        bool covers;
        QRectF drawn;
    };
    const Row rows[] = {
        {"the notch's room under the notch", {1120, 120}, {1120, 120}, true, {0, 0, 1120, 120}},
        {"the notch's room fitted into a preview", {1120, 120}, {360, 160}, false, {0, 60.714, 360, 38.571}},
        {"the notch's room covering a preview", {1120, 120}, {360, 160}, true, {-566.667, 0, 1493.333, 160}},
        {"a tall picture covering a wide frame", {100, 200}, {200, 100}, true, {0, -150, 200, 400}},
        {"a square picture fitted into a wide frame", {50, 50}, {200, 100}, false, {50, 0, 100, 100}},
    };
    for (const Row& row : rows) {
        const QRectF drawn = NookArtImage::drawnRect(row.image, row.frame, row.covers);
        EXPECT_NEAR(drawn.x(), row.drawn.x(), 0.01) << row.name;
        EXPECT_NEAR(drawn.y(), row.drawn.y(), 0.01) << row.name;
        EXPECT_NEAR(drawn.width(), row.drawn.width(), 0.01) << row.name;
        EXPECT_NEAR(drawn.height(), row.drawn.height(), 0.01) << row.name;
    }
}

} // namespace
} // namespace plumora::testing
