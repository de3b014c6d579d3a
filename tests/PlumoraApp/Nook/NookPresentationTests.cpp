#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookSurfaceVisibility.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class InteractionModeCounter final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override { ++syncs; }
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}
    int syncs = 0;
};

TEST(NookExpansion, ClosingTurnsTheEditorOffAndEachChangeResyncsTheOverlay)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});

    nook.setNookExpanded(true);
    nook.setNookEditingEnabled(true);
    EXPECT_EQ(nook.nookExpansionProgress(), 1.0);
    EXPECT_TRUE(nook.nookEditingEnabled()) << "opening leaves the editor as it is";
    const int syncsWhenOpen = overlay.syncs;
    EXPECT_GT(syncsWhenOpen, 0);

    nook.setNookExpanded(false);
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
    EXPECT_FALSE(nook.nookEditingEnabled());
    EXPECT_GT(overlay.syncs, syncsWhenOpen);
}

TEST(NookExpansion, CollapsingForTheDesktopDropsThePendingEntryAndEditor)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});
    nook.setNookExpanded(true);
    nook.setNookEditingEnabled(true);
    nook.setPendingNookEntryPlayback(true);
    nook.setPendingNookEditEntry(true);
    nook.collapseNookAndPendingEntry();
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
    EXPECT_FALSE(nook.nookEditingEnabled());
    EXPECT_FALSE(nook.pendingNookEntryPlayback());
    EXPECT_FALSE(nook.pendingNookEditEntry());
}

// A room with one slot and two items, and one without furniture.
PlumoraNookScene furnishedScene()
{
    PlumoraNookScene scene;
    scene.slotList = {{.id = QStringLiteral("couch"),
                       .title = QStringLiteral("Couch"),
                       .acceptedKinds = {PlumoraNookFurnitureKind::cushion}}};
    scene.furnitureItems = {{.id = QStringLiteral("red"),
                             .title = QStringLiteral("Red"),
                             .kind = PlumoraNookFurnitureKind::cushion,
                             .asset = {},
                             .assetBySide = {}},
                            {.id = QStringLiteral("blue"),
                             .title = QStringLiteral("Blue"),
                             .kind = PlumoraNookFurnitureKind::cushion,
                             .asset = {},
                             .assetBySide = {}}};
    return scene;
}

TEST(NookExpansion, ProgressIsClampedAndBelowTheFloorEndsEditing)
{
    struct Row
    {
        const char* name;
        double value;
        double stored;
        bool editingAfter;
    };
    for (const Row& row :
         {Row{"above one", 1.7, 1.0, true}, Row{"below zero", -0.3, 0.0, false},
          Row{"just below the floor", 0.049, 0.049, false}, Row{"at the floor", 0.05, 0.05, true},
          Row{"not a number", std::nan(""), 1.0, true}}) {
        VirtualClock clock;
        InteractionModeCounter overlay;
        NookPresentationModel nook({.clock = clock, .overlay = overlay});
        nook.setNookEditingEnabled(true);
        nook.setNookExpansionProgress(row.value);
        EXPECT_EQ(nook.nookExpansionProgress(), row.stored) << row.name;
        EXPECT_EQ(nook.nookEditingEnabled(), row.editingAfter) << row.name;
        EXPECT_EQ(overlay.syncs, 1) << row.name;
    }
}

TEST(NookExpansion, TheSameProgressNotifiesNobodyButStillResyncs)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});
    nook.setNookExpansionProgress(0.6);
    QSignalSpy changes(&nook, &NookPresentationModel::nookExpansionProgressChanged);
    nook.setNookExpansionProgress(0.6);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(overlay.syncs, 2);
}

// --- Editing

TEST(NookEditing, EnteringOpensTearsHoverDownAndKeepsASelection)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});
    nook.nookHoverChanged(true);
    nook.setNookExpansionProgress(0.3);

    nook.toggleNookEditing(furnishedScene());
    EXPECT_TRUE(nook.nookEditingEnabled());
    EXPECT_FALSE(nook.nookHovering());
    EXPECT_EQ(nook.nookExpansionProgress(), 1.0);
    EXPECT_EQ(nook.selectedNookFurnitureItemID(), QStringLiteral("red"));

    nook.toggleNookEditing(furnishedScene());
    EXPECT_FALSE(nook.nookEditingEnabled());
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0) << "leaving editing minimises";

    nook.setSelectedNookFurnitureItemID(QStringLiteral("blue"));
    nook.toggleNookEditing(furnishedScene());
    EXPECT_EQ(nook.selectedNookFurnitureItemID(), QStringLiteral("blue"));
}

TEST(NookEditing, ASceneWithoutFurnitureOrSlotsKeepsEditingOffAndLeavesTheRest)
{
    PlumoraNookScene bare = furnishedScene();
    bare.furnitureItems.clear();
    PlumoraNookScene slotless = furnishedScene();
    slotless.slotList.clear();
    for (const PlumoraNookScene& scene : {bare, slotless}) {
        VirtualClock clock;
        InteractionModeCounter overlay;
        NookPresentationModel nook({.clock = clock, .overlay = overlay});
        nook.setNookExpansionProgress(0.4);
        nook.setNookEditingEnabled(true);
        const int syncsBefore = overlay.syncs;
        nook.toggleNookEditing(scene);
        EXPECT_FALSE(nook.nookEditingEnabled());
        EXPECT_EQ(nook.nookExpansionProgress(), 0.4);
        EXPECT_EQ(overlay.syncs, syncsBefore);
    }
}

// --- Hover, on the virtual clock

TEST(NookHover, ThePointerOpensTheNookAndLeavingMinimisesItAfterTheDelay)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});
    nook.nookHoverChanged(true);
    EXPECT_EQ(nook.nookExpansionProgress(), 1.0);
    nook.nookHoverChanged(false);
    clock.advance(std::chrono::milliseconds(119));
    EXPECT_EQ(nook.nookExpansionProgress(), 1.0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
}

TEST(NookHover, NoMinimiseWhenThePointerComesBackEditingIsOnOrHoverIsTornDown)
{
    struct Row
    {
        const char* name;
        std::function<void(NookPresentationModel&)> withinTheDelay;
    };
    const std::vector<Row> rows{
        {"the pointer comes back", [](NookPresentationModel& nook) { nook.nookHoverChanged(true); }},
        {"editing is on", [](NookPresentationModel& nook) { nook.setNookEditingEnabled(true); }},
        {"hover is torn down", [](NookPresentationModel& nook) { nook.tearDownNookHover(); }},
    };
    for (const Row& row : rows) {
        VirtualClock clock;
        InteractionModeCounter overlay;
        NookPresentationModel nook({.clock = clock, .overlay = overlay});
        nook.nookHoverChanged(true);
        nook.nookHoverChanged(false);
        clock.advance(std::chrono::milliseconds(60));
        row.withinTheDelay(nook);
        clock.advance(std::chrono::seconds(1));
        EXPECT_EQ(nook.nookExpansionProgress(), 1.0) << row.name;
    }
}

TEST(NookHover, EnteringWhileEditingLeavesTheProgress)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});
    nook.setNookExpansionProgress(0.7);
    nook.setNookEditingEnabled(true);
    nook.nookHoverChanged(true);
    EXPECT_TRUE(nook.nookHovering());
    EXPECT_EQ(nook.nookExpansionProgress(), 0.7);
}

TEST(NookHover, TearingDownAdvancesTheGeneration)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook({.clock = clock, .overlay = overlay});
    nook.nookHoverChanged(true);
    const auto generation = nook.nookHoverGeneration();
    nook.tearDownNookHover();
    EXPECT_FALSE(nook.nookHovering());
    EXPECT_NE(nook.nookHoverGeneration(), generation);
}

// --- Whether the nook is drawn

TEST(NookSurface, DrawnInTheNotchOrOnTheWayInUnlessTheFeatureIsOff)
{
    using A = PlumoraFeatureAvailability;
    using D = CompanionPlacementTransitionDirection;
    struct Row
    {
        const char* name;
        A nooks;
        CompanionPlacement placement;
        std::optional<D> transition;
        bool drawn;
    };
    for (const Row& row : {
             Row{"in the notch", A::enabled, CompanionPlacement::notch, std::nullopt, true},
             Row{"visible but disabled counts as enabled", A::visibleDisabled, CompanionPlacement::notch,
                 std::nullopt, true},
             Row{"moving in", A::enabled, CompanionPlacement::desktop, D::toNotch, true},
             Row{"moving out", A::enabled, CompanionPlacement::desktop, D::fromNotch, false},
             Row{"on the desktop", A::enabled, CompanionPlacement::desktop, std::nullopt, false},
             Row{"feature off in the notch", A::off, CompanionPlacement::notch, std::nullopt, false},
             Row{"feature off moving in", A::off, CompanionPlacement::desktop, D::toNotch, false},
         })
        EXPECT_EQ(shouldRenderActiveNookSurface(row.nooks, row.placement, row.transition), row.drawn)
            << row.name;
}

} // namespace
} // namespace plumora::testing
