#include "PlumoraApp/Nook/NookDropResolver.h"
#include "PlumoraApp/Nook/NookSceneLayout.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using K = PlumoraNookFurnitureKind;
using Role = NookSceneLayer::Role;

PlumoraNookResource layoutArt(const char* name)
{
    return {QString::fromLatin1(name), QStringLiteral("Test")};
}

PlumoraNookFurnitureItem layoutItem(const char* id, K kind)
{
    return {.id = QString::fromLatin1(id),
            .title = QString::fromLatin1(id),
            .kind = kind,
            .asset = layoutArt(id),
            .assetBySide = {}};
}

PlumoraNookSlot layoutSlot(const char* id, double x, double y, double w, double h,
                           std::set<K> kinds = {K::decor}, double z = 0)
{
    PlumoraNookSlot slot;
    slot.id = QString::fromLatin1(id);
    slot.title = slot.id;
    slot.acceptedKinds = std::move(kinds);
    slot.anchor = {x, y};
    slot.size = {w, h};
    slot.zIndex = z;
    return slot;
}

// Every picture is 100 × 80 except the named background.
NookImageSizes layoutSizes(QSizeF background, const char* missing = "")
{
    return [background,
            missing = QString::fromLatin1(missing)](const PlumoraNookResource& r) -> std::optional<QSizeF> {
        if (r.name == missing)
            return std::nullopt;
        if (r.name == u"bg")
            return background;
        return QSizeF(100, 80);
    };
}

const NookSceneLayer* findLayer(const std::vector<NookSceneLayer>& layers, Role role, const char* id,
                                bool mirror = false)
{
    for (const NookSceneLayer& layer : layers)
        if (layer.role == role && layer.id == QString::fromLatin1(id) && layer.mirror == mirror)
            return &layer;
    return nullptr;
}

PlumoraNookScene layoutRoom(std::vector<PlumoraNookSlot> slotList,
                            std::vector<PlumoraNookFurnitureItem> items, std::map<QString, QString> defaults)
{
    PlumoraNookScene scene;
    scene.id = QStringLiteral("test");
    scene.background = layoutArt("bg");
    scene.slotList = std::move(slotList);
    scene.furnitureItems = std::move(items);
    scene.defaultPlacements = std::move(defaults);
    return scene;
}

// --- How art is sized and moved

TEST(NookSceneLayout, AuthoredScaleDrawsArtAtTheCanvasScaleAndAlignsItToTheSlotBottom)
{
    PlumoraNookSlot shelf = layoutSlot("shelf", 0.5, 0.5, 0.2, 0.12);
    shelf.alignsArtToBottom = true;
    PlumoraNookScene scene = layoutRoom({shelf}, {layoutItem("lamp", K::decor)}, {{"shelf", "lamp"}});
    scene.rendersAssetsAtAuthoredScale = true;
    const PlumoraCompanionNookCustomizationState state;
    const auto layers = NookSceneLayout::layers({.scene = scene, .state = state, .surface = {500, 500}},
                                                layoutSizes({1000, 500}));
    const NookSceneLayer* lamp = findLayer(layers, Role::furniture, "shelf");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->size, QSizeF(50, 40));  // 100 × 80 at 0.5, whatever the slot's frame
    EXPECT_DOUBLE_EQ(lamp->offset.y(), 10); // (60 − 40) / 2: the art's bottom on the frame's
}

TEST(NookSceneLayout, WithoutAuthoredScaleOrItsBackgroundArtFillsTheSlotFrame)
{
    struct Row
    {
        const char* name;
        bool authored;
        QSizeF background;
        const char* missing;
    };
    const Row rows[] = {
        {"scene not at authored scale", false, {1000, 500}, ""},
        {"background missing", true, {1000, 500}, "bg"},
        {"background with no height", true, {1000, 0}, ""},
    };
    for (const Row& row : rows) {
        PlumoraNookScene scene = layoutRoom({layoutSlot("shelf", 0.5, 0.5, 0.2, 0.1)},
                                            {layoutItem("lamp", K::decor)}, {{"shelf", "lamp"}});
        scene.rendersAssetsAtAuthoredScale = row.authored;
        const PlumoraCompanionNookCustomizationState state;
        const auto layers = NookSceneLayout::layers({.scene = scene, .state = state, .surface = {500, 500}},
                                                    layoutSizes(row.background, row.missing));
        ASSERT_NE(findLayer(layers, Role::furniture, "shelf"), nullptr) << row.name;
        EXPECT_EQ(findLayer(layers, Role::furniture, "shelf")->size, QSizeF(100, 50)) << row.name;
    }
}

TEST(NookSceneLayout, MissingBackgroundDrawsTheGradient)
{
    const PlumoraNookScene scene = layoutRoom({}, {}, {});
    const PlumoraCompanionNookCustomizationState state;
    const auto layers = NookSceneLayout::layers({.scene = scene, .state = state, .surface = {300, 200}},
                                                layoutSizes({}, "bg"));
    EXPECT_EQ(layers.front().role, Role::gradient);
}

TEST(NookSceneLayout, CouchZoomMovesCouchFramedSlotsButNotTheirMirrorCopies)
{
    PlumoraNookSlot cushion = layoutSlot("cushion-left", 0.25, 0.5, 0.1, 0.1, {K::cushion});
    cushion.tracksCouchFraming = true;
    cushion.mirrorAnchor = PlumoraNookPoint{0.75, 0.5};
    PlumoraNookScene scene =
        layoutRoom({cushion}, {layoutItem("mint", K::cushion)}, {{"cushion-left", "mint"}});
    scene.fixedDecorations = {{.id = QStringLiteral("couch"),
                               .asset = layoutArt("couch"),
                               .anchor = {0.5, 0.7},
                               .size = {0.5, 0.3},
                               .zIndex = 5,
                               .artScale = 1}};
    const PlumoraCompanionNookCustomizationState state;
    const NookSceneFraming zoom{.couchScaleBoost = 1.2, .couchLift = 7};
    const auto layers = NookSceneLayout::layers(
        {.scene = scene, .state = state, .surface = {300, 200}, .framing = zoom}, layoutSizes({300, 200}));
    const NookSceneLayer* main = findLayer(layers, Role::furniture, "cushion-left");
    const NookSceneLayer* mirror = findLayer(layers, Role::furniture, "cushion-left", true);
    ASSERT_TRUE(main && mirror);
    EXPECT_NEAR(main->center.x(), 60, 1e-9);
    EXPECT_NEAR(main->center.y(), 92, 1e-9);
    EXPECT_DOUBLE_EQ(main->scale, 1.2);
    EXPECT_DOUBLE_EQ(main->offset.y(), 7);
    EXPECT_EQ(mirror->center, QPointF(225, 100));

    // Without a zoom nothing moves, though the lift still applies.
    const auto neutral = NookSceneLayout::layers(
        {.scene = scene, .state = state, .surface = {300, 200}, .framing = {.couchLift = 7}},
        layoutSizes({300, 200}));
    EXPECT_EQ(findLayer(neutral, Role::furniture, "cushion-left")->center, QPointF(75, 100));
    EXPECT_DOUBLE_EQ(findLayer(neutral, Role::furniture, "cushion-left")->offset.y(), 7);
}

TEST(NookSceneLayout, FanOutPushesSideDecorOutwardsAndMirrorsTheOtherWay)
{
    PlumoraNookSlot decor = layoutSlot("left-decor-a", 0.2, 0.5, 0.1, 0.1);
    decor.mirrorAnchor = PlumoraNookPoint{0.8, 0.5};
    const PlumoraNookSlot plainLeft = layoutSlot("left-shelf", 0.3, 0.5, 0.1, 0.1);
    PlumoraNookScene scene =
        layoutRoom({decor, plainLeft}, {layoutItem("vase", K::decor), layoutItem("jar", K::decor)},
                   {{"left-decor-a", "vase"}, {"left-shelf", "jar"}});
    scene.fixedDecorations = {{.id = QStringLiteral("right-lamp"),
                               .asset = layoutArt("lamp"),
                               .anchor = {0.9, 0.2},
                               .size = {0.1, 0.1},
                               .zIndex = 1,
                               .artScale = 1}};
    const PlumoraCompanionNookCustomizationState state;
    const auto layers = NookSceneLayout::layers(
        {.scene = scene, .state = state, .surface = {400, 200}, .framing = {.decorOutwardShift = 0.05}},
        layoutSizes({400, 200}));
    EXPECT_DOUBLE_EQ(findLayer(layers, Role::furniture, "left-decor-a")->offset.x(), -20);
    EXPECT_DOUBLE_EQ(findLayer(layers, Role::furniture, "left-decor-a", true)->offset.x(), 20);
    EXPECT_DOUBLE_EQ(findLayer(layers, Role::furniture, "left-shelf")->offset.x(), 0);
    EXPECT_DOUBLE_EQ(findLayer(layers, Role::decoration, "right-lamp")->offset.x(), 20);
}

TEST(NookSceneLayout, CouchTrackingWinsOverWindowTracking)
{
    const NookSceneFraming framing{
        .couchScaleBoost = 2, .couchLift = 3, .windowScaleBoost = 5, .windowLift = 9};
    const NookArtFraming both =
        NookSceneLayout::artFraming(QStringLiteral("left-x"), true, true, true, framing, 100);
    EXPECT_EQ(both.scale, 2);
    EXPECT_EQ(both.lift, 3);
}

// --- Drawing order

TEST(NookSceneLayout, EqualZIndexPutsTheLaterSlotInFrontAndTargetsOverEverything)
{
    PlumoraNookScene scene =
        layoutRoom({layoutSlot("b", 0.5, 0.5, 0.1, 0.1, {K::decor}, 4),
                    layoutSlot("a", 0.5, 0.5, 0.1, 0.1, {K::decor}, 4),
                    layoutSlot("back", 0.5, 0.5, 0.1, 0.1, {K::decor}, -1)},
                   {layoutItem("x", K::decor), layoutItem("y", K::decor), layoutItem("z", K::decor)},
                   {{"b", "x"}, {"a", "y"}, {"back", "z"}});
    scene.companionAnchor.zIndex = 42;
    const PlumoraCompanionNookCustomizationState state;
    const auto layers = NookSceneLayout::layers(
        {.scene = scene, .state = state, .surface = {100, 100}, .isEditing = true}, layoutSizes({100, 100}));
    std::vector<QString> order;
    for (const NookSceneLayer& layer : layers)
        order.push_back((layer.role == Role::slotTarget ? QStringLiteral("target:") : QString()) + layer.id);
    const std::vector<QString> expected{QStringLiteral("back"),
                                        QString(),
                                        QStringLiteral("b"),
                                        QStringLiteral("a"),
                                        QString(),
                                        QStringLiteral("target:back"),
                                        QStringLiteral("target:b"),
                                        QStringLiteral("target:a")};
    EXPECT_EQ(order, expected);
}

// --- Editing targets

TEST(NookSceneLayout, TargetsAreEnabledWhenTheSelectionFitsOrAClearableSlotHoldsAnItem)
{
    PlumoraNookSlot fixedCouch = layoutSlot("couch", 0.5, 0.5, 0.1, 0.1, {K::restSpot});
    fixedCouch.isClearable = false;
    const PlumoraNookScene scene = layoutRoom(
        {layoutSlot("empty", 0.1, 0.1, 0.1, 0.1), layoutSlot("filled", 0.3, 0.3, 0.1, 0.1), fixedCouch},
        {layoutItem("vase", K::decor), layoutItem("bed", K::restSpot)},
        {{"filled", "vase"}, {"couch", "bed"}});
    const PlumoraCompanionNookCustomizationState state;
    struct Row
    {
        const char* name;
        std::optional<QString> selection;
        const char* slot;
        bool enabled;
        double fill;
    };
    const Row rows[] = {
        {"empty slot, nothing selected", std::nullopt, "empty", false, 0.1},
        {"filled clearable slot", std::nullopt, "filled", true, 0.2},
        {"filled fixed slot, nothing selected", std::nullopt, "couch", false, 0.1},
        {"filled fixed slot, a fitting selection", QStringLiteral("bed"), "couch", true, 0.2},
        {"selection of an item not in the scene", QStringLiteral("ghost"), "empty", false, 0.1},
    };
    for (const Row& row : rows) {
        const auto layers = NookSceneLayout::layers({.scene = scene,
                                                     .state = state,
                                                     .surface = {100, 100},
                                                     .isEditing = true,
                                                     .selectedFurnitureItemID = row.selection},
                                                    layoutSizes({100, 100}));
        const NookSceneLayer* target = findLayer(layers, Role::slotTarget, row.slot);
        ASSERT_NE(target, nullptr) << row.name;
        EXPECT_EQ(target->enabled, row.enabled) << row.name;
        EXPECT_DOUBLE_EQ(target->fillOpacity, row.fill) << row.name;
    }
    const auto notEditing = NookSceneLayout::layers({.scene = scene, .state = state, .surface = {100, 100}},
                                                    layoutSizes({100, 100}));
    EXPECT_EQ(findLayer(notEditing, Role::slotTarget, "filled"), nullptr);
}

TEST(NookSceneLayout, DropTargetedSlotIsLitAndMirroredSlotsGetTwoTargets)
{
    PlumoraNookSlot window = layoutSlot("window", 0.3, 0.3, 0.1, 0.1);
    window.mirrorAnchor = PlumoraNookPoint{0.7, 0.3};
    const PlumoraNookScene scene = layoutRoom({window}, {}, {});
    const PlumoraCompanionNookCustomizationState state;
    const auto layers = NookSceneLayout::layers({.scene = scene,
                                                 .state = state,
                                                 .surface = {100, 100},
                                                 .isEditing = true,
                                                 .dropTargetedSlotID = QStringLiteral("window")},
                                                layoutSizes({100, 100}));
    ASSERT_NE(findLayer(layers, Role::slotTarget, "window", true), nullptr);
    EXPECT_DOUBLE_EQ(findLayer(layers, Role::slotTarget, "window")->fillOpacity, 0.34);
    EXPECT_DOUBLE_EQ(findLayer(layers, Role::slotTarget, "window")->lineOpacity, 1.0);
}

// --- Drops

class NookDrop : public ::testing::Test
{
protected:
    // Two overlapping slots: the back one (z 3) takes cushions, the front one (z 7) decor.
    PlumoraNookScene scene = [] {
        PlumoraNookSlot locked = layoutSlot("locked", 0.5, 0.5, 0.4, 0.4, {K::plant}, 9);
        locked.unlockedBy = PlumoraNookSlotUnlock{QStringLiteral("front"), {QStringLiteral("never")}};
        PlumoraNookSlot mirrored = layoutSlot("side", 0.1, 0.1, 0.1, 0.1);
        mirrored.mirrorAnchor = PlumoraNookPoint{0.9, 0.9};
        return layoutRoom(
            {layoutSlot("back", 0.5, 0.5, 0.2, 0.2, {K::cushion}, 3),
             layoutSlot("front", 0.5, 0.5, 0.2, 0.2, {K::decor}, 7), locked, mirrored},
            {layoutItem("mint", K::cushion), layoutItem("vase", K::decor), layoutItem("fern", K::plant)}, {});
    }();
    PlumoraCompanionNookCustomizationState state;
    QSizeF surface{100, 100};
};

TEST_F(NookDrop, FrontMostHighlightsAndTheDropTakesTheFirstAcceptingSlot)
{
    const QPointF middle(50, 50);
    EXPECT_EQ(NookDropResolver::targetedSlotID(scene, state, surface, middle), QStringLiteral("front"));
    struct Row
    {
        const char* name;
        const char* itemID;
        const char* slot;
    };
    const Row rows[] = {
        {"only the back slot takes cushions", "mint", "back"},
        {"the front slot takes decor", "vase", "front"},
        {"neither takes plants (the locked one would)", "fern", "front"},
        {"unknown text keeps the front-most slot", "not-an-item", "front"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            NookDropResolver::dropSlotID(scene, state, surface, middle, QString::fromLatin1(row.itemID)),
            QString::fromLatin1(row.slot))
            << row.name;
}

TEST_F(NookDrop, BoxesAreHalfOpenAndIncludeTheMirrorBox)
{
    // "side" spans x and y 5 … 15 and its mirror 85 … 95.
    struct Row
    {
        const char* name;
        QPointF point;
        std::optional<QString> slot;
    };
    const Row rows[] = {
        {"left edge is inside", {5, 10}, QStringLiteral("side")},
        {"top edge is inside", {10, 5}, QStringLiteral("side")},
        {"right edge is outside", {15, 10}, std::nullopt},
        {"bottom edge is outside", {10, 15}, std::nullopt},
        {"inside the mirror box", {90, 90}, QStringLiteral("side")},
        {"away from every slot", {30, 90}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NookDropResolver::targetedSlotID(scene, state, surface, row.point), row.slot) << row.name;
    EXPECT_EQ(NookDropResolver::dropSlotID(scene, state, surface, {30, 90}, QStringLiteral("vase")),
              std::nullopt);
}

TEST_F(NookDrop, EqualZIndexKeepsTheSceneOrder)
{
    scene.slotList = {layoutSlot("first", 0.5, 0.5, 0.2, 0.2, {K::cushion}, 5),
                      layoutSlot("second", 0.5, 0.5, 0.2, 0.2, {K::cushion}, 5)};
    EXPECT_EQ(NookDropResolver::targetedSlotID(scene, state, surface, {50, 50}), QStringLiteral("first"));
    EXPECT_EQ(NookDropResolver::dropSlotID(scene, state, surface, {50, 50}, QStringLiteral("vase")),
              QStringLiteral("first"));
}

} // namespace
} // namespace plumora::testing
