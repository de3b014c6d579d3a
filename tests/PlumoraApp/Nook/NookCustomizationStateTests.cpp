#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using K = PlumoraNookFurnitureKind;
using Placements = std::map<QString, QString>;

PlumoraNookSlot ruleSlot(const char* id, std::optional<PlumoraNookSlotUnlock> unlock = std::nullopt)
{
    return {.id = QString::fromLatin1(id),
            .title = QString::fromLatin1(id),
            .acceptedKinds = {K::decor},
            .unlockedBy = std::move(unlock)};
}

PlumoraNookSlotUnlock unlockedBy(const char* parent, std::set<QString> items)
{
    return {QString::fromLatin1(parent), std::move(items)};
}

PlumoraCompanionNookCustomizationState placed(Placements placements)
{
    return {.placementsBySlotID = std::move(placements)};
}

// A room with a wallpaper default and a default keyed by no slot.
PlumoraNookScene furnishedRoom()
{
    PlumoraNookScene scene;
    scene.slotList = {ruleSlot("wallpaper"), ruleSlot("couch")};
    scene.defaultPlacements = {{QStringLiteral("wallpaper"), QStringLiteral("W")},
                               {QStringLiteral("attic"), QStringLiteral("box")}};
    return scene;
}

// --- The item a slot shows and the resolved placements

TEST(NookPlacements, ThreeStatesOfASlot)
{
    const PlumoraNookScene scene = furnishedRoom();
    const PlumoraNookSlot& wallpaper = *scene.slot(QStringLiteral("wallpaper"));
    struct Row
    {
        const char* name;
        Placements placements;
        std::optional<QString> shown;
        Placements resolved;
    };
    const std::vector<Row> rows{
        {"no entry shows the default",
         {},
         QStringLiteral("W"),
         {{QStringLiteral("wallpaper"), QStringLiteral("W")},
          {QStringLiteral("attic"), QStringLiteral("box")}}},
        {"the empty string clears and is passed on",
         {{QStringLiteral("wallpaper"), QString()}},
         std::nullopt,
         {{QStringLiteral("wallpaper"), QString()}, {QStringLiteral("attic"), QStringLiteral("box")}}},
        {"an item replaces the default",
         {{QStringLiteral("wallpaper"), QStringLiteral("V")}},
         QStringLiteral("V"),
         {{QStringLiteral("wallpaper"), QStringLiteral("V")},
          {QStringLiteral("attic"), QStringLiteral("box")}}},
        {"a placement of a slot the scene lacks is left out",
         {{QStringLiteral("garden"), QStringLiteral("gnome")}},
         QStringLiteral("W"),
         {{QStringLiteral("wallpaper"), QStringLiteral("W")},
          {QStringLiteral("attic"), QStringLiteral("box")}}},
    };
    for (const Row& row : rows) {
        const auto state = placed(row.placements);
        EXPECT_EQ(state.itemID(wallpaper, scene), row.shown) << row.name;
        EXPECT_EQ(state.resolvedPlacements(scene), row.resolved) << row.name;
    }
}

// --- The unlock rule

TEST(NookUnlock, ASlotExistsOnlyWhileItsParentShowsAnUnlockingItem)
{
    PlumoraNookScene scene;
    scene.slotList = {ruleSlot("couch"),
                      ruleSlot("top", unlockedBy("couch", {QStringLiteral("A"), QStringLiteral("B")}))};
    PlumoraNookScene withoutParent;
    withoutParent.slotList = {scene.slotList[1]};
    struct Row
    {
        const char* name;
        const PlumoraNookScene& scene;
        Placements placements;
        bool unlocked;
    };
    const std::vector<Row> rows{
        {"parent holds an unlocking item", scene, {{QStringLiteral("couch"), QStringLiteral("A")}}, true},
        {"parent holds another item", scene, {{QStringLiteral("couch"), QStringLiteral("D")}}, false},
        {"parent cleared", scene, {{QStringLiteral("couch"), QString()}}, false},
        {"parent empty", scene, {}, false},
        {"no parent slot", withoutParent, {{QStringLiteral("couch"), QStringLiteral("A")}}, false},
    };
    for (const Row& row : rows) {
        const auto state = placed(row.placements);
        EXPECT_EQ(state.isUnlocked(*row.scene.slot(QStringLiteral("top")), row.scene), row.unlocked)
            << row.name;
        EXPECT_EQ(row.scene.activeSlots(state).size(), row.scene.slotList.size() - (row.unlocked ? 0 : 1))
            << row.name;
    }
}

// --- Clearing locked slots

TEST(NookUnlock, ClearingTouchesOnlyLockedSlotsThatWouldShowSomething)
{
    PlumoraNookScene scene;
    scene.slotList = {ruleSlot("couch"), ruleSlot("explicit", unlockedBy("couch", {QStringLiteral("A")})),
                      ruleSlot("preset", unlockedBy("couch", {QStringLiteral("A")})),
                      ruleSlot("bare", unlockedBy("couch", {QStringLiteral("A")})),
                      ruleSlot("open", unlockedBy("couch", {QStringLiteral("B")}))};
    scene.defaultPlacements = {{QStringLiteral("preset"), QStringLiteral("lamp")},
                               {QStringLiteral("couch"), QStringLiteral("B")}};
    auto state = placed({{QStringLiteral("explicit"), QStringLiteral("vase")},
                         {QStringLiteral("open"), QStringLiteral("plant")}});

    state.clearPlacementsOfLockedSlots(scene);

    EXPECT_EQ(state.placementsBySlotID, (Placements{{QStringLiteral("explicit"), QString()},
                                                    {QStringLiteral("preset"), QString()},
                                                    {QStringLiteral("open"), QStringLiteral("plant")}}))
        << "a locked slot with neither placement nor default gets no entry; an unlocked one keeps its item";
}

TEST(NookUnlock, OnePassClearsAChainInSlotOrder)
{
    PlumoraNookScene scene;
    scene.slotList = {ruleSlot("parent"), ruleSlot("child", unlockedBy("parent", {QStringLiteral("stand")})),
                      ruleSlot("grandchild", unlockedBy("child", {QStringLiteral("shelf")}))};
    auto state = placed({{QStringLiteral("parent"), QString()},
                         {QStringLiteral("child"), QStringLiteral("shelf")},
                         {QStringLiteral("grandchild"), QStringLiteral("cup")}});

    state.clearPlacementsOfLockedSlots(scene);

    EXPECT_EQ(state.placementsBySlotID.at(QStringLiteral("child")), QString());
    EXPECT_EQ(state.placementsBySlotID.at(QStringLiteral("grandchild")), QString())
        << "the child's clearing earlier in the pass locks the grandchild";
}

TEST(NookUnlock, AChildListedBeforeItsParentWaitsForTheNextPass)
{
    PlumoraNookScene scene;
    scene.slotList = {ruleSlot("grandchild", unlockedBy("child", {QStringLiteral("shelf")})),
                      ruleSlot("parent"), ruleSlot("child", unlockedBy("parent", {QStringLiteral("stand")}))};
    auto state = placed({{QStringLiteral("child"), QStringLiteral("shelf")},
                         {QStringLiteral("grandchild"), QStringLiteral("cup")}});

    state.clearPlacementsOfLockedSlots(scene);
    EXPECT_EQ(state.placementsBySlotID.at(QStringLiteral("grandchild")), QStringLiteral("cup"));
    state.clearPlacementsOfLockedSlots(scene);
    EXPECT_EQ(state.placementsBySlotID.at(QStringLiteral("grandchild")), QString());
}

} // namespace
} // namespace plumora::testing
