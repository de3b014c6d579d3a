#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerModel.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerRow.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerRow.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The real placement parts feeding the overlay root and the stage, with recording neighbours.
class OverlayFeed : public DesktopPartsTest
{
protected:
    OverlayFeed()
    {
        const Json display = {{"defaultSkin", "default"},
                              {"scale", 0.5},
                              {"hitboxSize", {{"x", 0}, {"y", 0}}},
                              {"hitboxOffset", {{"x", 0}, {"y", 0}}}};
        selectPack(desktopTestPack("mossy", "Mossy", Json{{"display", display}}));
        rootLayers.addAlways(NotchDashboardLayerRow::registration(&notch));
        ActivationBannerLayerRow::add(rootLayers, placement, banner);
    }
    bool mounted(const char* slot) const { return root.mountedSlots().contains(QString::fromLatin1(slot)); }

    PlacementTestParts placementParts{*this};
    PlacementModel placement{placementParts.parts()};
    DesktopOverlayPlacement overlay{{.stage = stage,
                                     .renderClock = renderClock,
                                     .placement = placement,
                                     .scene = scene,
                                     .nook = placementParts.nook,
                                     .settings = settings,
                                     .settling = fakes.locomotion,
                                     .conditions = fakes.conditions,
                                     .autonomyRequests = autonomyRequests}};
    AccessModel access{PlumoraUserProfile{.id = QStringLiteral("user-1"), .isAuthenticated = true}, false,
                       clock.now()};
    ShopStateModel shop;
    CommunityChatStateModel communityChat{{.access = access, .settings = settings}};
    MenuRoutingRelays menuRelays;
    MenuRoutingModel menu{{.clock = clock,
                           .defaults = *defaults,
                           .access = access,
                           .settings = settings,
                           .shop = shop,
                           .nook = placementParts.nook,
                           .communityChat = communityChat,
                           .overlay = overlayRelay,
                           .relays = menuRelays}};
    // The root's children the placement mounts, registered as the compositions do.
    QObject notch;
    ActivationBannerLayerModel banner{{.placement = placement, .scene = scene}};
    OverlayLayerRegistry rootLayers;
    OverlayRootState root{nullptr, &rootLayers};
    OverlayLayerRegistry stageLayers;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    OverlayStageFeed feed{{.scene = scene,
                           .placement = placement,
                           .overlay = overlay,
                           .menu = menu,
                           .root = root,
                           .stage = stageState}};
};

// The selector's flags reach the root's facts, which the features sharing the companion with the
// island read; the island's own row is the selector's (see its composition test).
TEST_F(OverlayFeed, TheSelectorsFlagsReachTheRootsFacts)
{
    placeIn(CompanionPlacement::notch);
    feed.refresh();
    ASSERT_TRUE(mounted("notchDashboard"));

    // In the order the activation opens it.
    menu.setCompanionSelectorPresented(true);
    menu.setCompanionSelectorOverlayPromoted(true);
    EXPECT_TRUE(root.facts().selectorPresented);
    EXPECT_TRUE(root.facts().selectorOverlayPromoted);

    menu.setCompanionSelectorPresented(false);
    menu.setCompanionSelectorOverlayPromoted(false);
    EXPECT_FALSE(root.facts().selectorPresented);
    EXPECT_FALSE(root.facts().selectorOverlayPromoted);
}

TEST_F(OverlayFeed, TheRootAndTheStageFollowThePlacementAndTheMove)
{
    EXPECT_TRUE(root.overlayShouldBeVisible());
    EXPECT_TRUE(mounted("desktopStage"));
    EXPECT_FALSE(mounted("notchDashboard"));

    placement.setPlacementTransition(
        CompanionPlacementTransition{CompanionPlacementTransitionDirection::toNotch, clock.now(), 0.8});
    EXPECT_TRUE(mounted("desktopStage"));
    EXPECT_TRUE(mounted("notchDashboard"));
    EXPECT_TRUE(stageState.facts().portalMove.has_value());
    EXPECT_FALSE(stageState.companionInteractive()) << "no clicks on a figure on its way";

    placeIn(CompanionPlacement::notch);
    placement.setPlacementTransition(std::nullopt);
    EXPECT_FALSE(mounted("desktopStage"));
    EXPECT_TRUE(mounted("notchDashboard"));
    EXPECT_FALSE(stageState.facts().portalMove.has_value());

    placement.setCompanionActivationBanner(CompanionActivationBannerState{
        QUuid::createUuid(), QStringLiteral("Hi!"), CompanionPlacement::notch});
    EXPECT_TRUE(mounted("activationBanner"));
}

TEST_F(OverlayFeed, ThePacksSizeAndAQueuedRestReachTheStage)
{
    stage.setDesktopCompanionScale(1);
    // A display scale of 0.5 doubles the standard figure.
    EXPECT_EQ(stageState.avatarSize(), QSizeF(336, 376));

    scene.updateState([](CompanionRuntimeState& state) { state.queuedReminder = ReminderItem{}; });
    EXPECT_TRUE(stageState.facts().figureSuspended);
    EXPECT_TRUE(stageState.companionSuspended());
    EXPECT_TRUE(stageState.facts().sleepZsFloat);

    placeIn(CompanionPlacement::notch);
    EXPECT_TRUE(stageState.facts().figureSuspended);
    EXPECT_FALSE(stageState.facts().sleepZsFloat) << "the Zs float only over the desktop's figure";
}

TEST_F(OverlayFeed, ARefreshPicksUpWhatHasNoSignalOfItsOwn)
{
    fakes.conditions.canRender = false;
    EXPECT_TRUE(root.overlayShouldBeVisible()) << "not read again yet";
    feed.refresh();
    EXPECT_FALSE(root.overlayShouldBeVisible());
    EXPECT_FALSE(mounted("desktopStage"));

    fakes.conditions.canRender = true;
    fakes.conditions.indicatorVisible = true;
    feed.refresh();
    EXPECT_TRUE(root.browserAwarenessSuppressionIndicatorVisible());
}

} // namespace
} // namespace plumora::testing
