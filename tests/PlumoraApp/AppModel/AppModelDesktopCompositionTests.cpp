// The desktop's parts in the production composition: the companion switch, the walks and the
// perch, placement and the gags, the drag, the stage's render clock and stand-ins, the notch band
// and autonomy with the parts built below it.

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <tuple>
#include <vector>

namespace plumora::testing {
namespace {

// Each step of a switch reaches the part that owns it: the leaving companion is silenced and the
// shop leaves its try-on, its reaction ends, the nook closes for the new one, and a companion
// standing in for one that did not load is named on the placement's banner.
TEST_F(ProductionComposition, EachStepOfTheSelectionsSwitchReachesItsOwner)
{
    CompanionPackSelection& switching = selection(*model);
    CompanionSpeechStateModel& speech = *model->speechParts().companionSpeech;
    ShopStateModel& shop = *model->stateParts().shop;
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    NookPresentationModel& nook = *model->stateParts().nook;

    speech.claimSpeechSlot(QUuid::createUuid(), CompanionSpeechSurface::desktopConversation, std::nullopt);
    speech.setDesktopIsSpeaking(true);
    shop.setShopPreviewActive(true);
    Q_EMIT switching.previousCompanionLeaving();
    EXPECT_FALSE(speech.desktopIsSpeaking()) << "selection.previousCompanionLeaving -> companion speech";
    EXPECT_FALSE(speech.activeSpeechPlaybackID().has_value());
    EXPECT_FALSE(shop.shopPreviewActive()) << "selection.previousCompanionLeaving -> shop";

    stage.setDesktopResponseAnimationExpiresAt(clock.now().addSecs(30));
    Q_EMIT switching.previousCompanionScenesCleared();
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), std::nullopt)
        << "selection.previousCompanionScenesCleared -> companion switch";

    nook.setNookExpanded(true);
    Q_EMIT switching.companionSwitchSettling(nullptr);
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0) << "selection.companionSwitchSettling -> companion switch";

    Q_EMIT switching.fellBackToCompanion(QStringLiteral("Tansy"));
    EXPECT_EQ(model->desktopSubsystemParts().placement->placement->activationBannerMessage(),
              QStringLiteral("TANSY"))
        << "selection.fellBackToCompanion -> placement's banner";
}

// The arc flight and the perch ask the walk part's motion rules, and a finished walk's outcome
// reaches the drive store.
TEST_F(ProductionComposition, TheWalkPartsRulesAndOutcomesReachTheFlightThePerchAndTheDrive)
{
    DesktopLocomotionParts& locomotion = *model->desktopSubsystemParts().locomotion;
    const SnapPerchMotion* walk = locomotion.desktopLocomotion.get();
    EXPECT_EQ(&locomotion.desktopArcTraversal->motion(), walk) << "flight.motion <- locomotion";
    EXPECT_EQ(&locomotion.desktopSnapPerch->motion(), walk) << "perch.motion <- locomotion";

    const CompanionDriveStore& drive = *model->desktopAutonomyParts().driveStore;
    const std::array before{drive.energyDeficit(), drive.playDeficit(), drive.curiosityDeficit(),
                            drive.comfortDeficit()};
    locomotion.desktopLocomotion->recordOutcome(DesktopTravelPace::run);
    EXPECT_NE((std::array{drive.energyDeficit(), drive.playDeficit(), drive.curiosityDeficit(),
                          drive.comfortDeficit()}),
              before)
        << "locomotion.locomotionOutcomeRecorded -> drive store";
}

// A move of the placement ends the gags the locomotion runs, and a friend's gift delivery holds
// the companion on the desktop while it shows.
TEST_F(ProductionComposition, APlacementMoveEndsTheGagsAndAGiftDeliveryHoldsTheCompanion)
{
    DesktopPlacementParts& parts = placement(*model);
    QSignalSpy gagsEnded(locomotion(*model).desktopGags.get(), &DesktopGagBracket::cancellingDesktopGags);
    Q_EMIT parts.placement->placementTransitionBeginning();
    EXPECT_EQ(gagsEnded.count(), 1) << "placement.placementTransitionBeginning -> gag bracket";

    EXPECT_TRUE(
        isThePart(parts.giftDeliveries->joined(), model->socialSubsystemParts().gifts->delivery.get()))
        << "placement.giftDeliveries <- gift delivery";
    EXPECT_EQ(&parts.placement->giftDeliveries(), parts.giftDeliveries.get())
        << "the placement asks the relay the gifts joined";
}

// The substitute figure at the notch raises the overlay through the context monitor, which the
// stage's conditions then answer from; it is lowered once the figure's retreat has run.
TEST_F(ProductionComposition, TheSuppressionFigureRaisesTheOverlayThroughTheContextMonitor)
{
    DesktopStageParts& stage = *model->desktopSubsystemParts().stage;
    ASSERT_FALSE(stage.presentationConditions->browserAwarenessSuppressionOverlayPromoted());
    stage.overlayRoot->setBrowserAwarenessSuppressionIndicatorVisible(true);
    EXPECT_TRUE(stage.presentationConditions->browserAwarenessSuppressionOverlayPromoted())
        << "suppressionTracker.overlayPromotionRequested -> context monitor";
    stage.overlayRoot->setBrowserAwarenessSuppressionIndicatorVisible(false);
    clock.advance(std::chrono::seconds(5));
    EXPECT_FALSE(stage.presentationConditions->browserAwarenessSuppressionOverlayPromoted());
}

// A drag of the figure moves and asks the desktop's own parts.
TEST_F(ProductionComposition, TheDragReachesTheDesktopsOwnParts)
{
    const DesktopDragParts& drag = model->desktopInteractionParts().desktopInteraction->desktopDrag().parts();
    const DesktopSubsystemParts& desktop = model->desktopSubsystemParts();
    PlacementModel& placement = *desktop.placement->placement;
    const std::vector<std::tuple<const char*, const void*, const void*>> rows{
        {"drag.placement <- placement", &drag.placement, &placement},
        {"drag.locomotion <- locomotion", &drag.locomotion, desktop.locomotion->desktopLocomotion.get()},
        {"drag.landing <- landing", &drag.landing, desktop.responses->desktopLanding.get()},
        {"drag.pickupHold <- pickup hold", &drag.pickupHold, desktop.responses->desktopPickupHold.get()},
        {"drag.perch <- snap perch", &drag.perch, desktop.locomotion->desktopSnapPerch.get()},
        {"drag.snapPreview <- snap preview", &drag.snapPreview, desktop.locomotion->desktopSnapPreview.get()},
        {"drag.catalog <- spatial catalog", &drag.catalog, desktop.locomotion->desktopSpatialCatalog.get()},
        {"drag.gags <- gag bracket", &drag.gags, desktop.locomotion->desktopGags.get()},
        {"drag.reminderRest <- placement", &drag.reminderRest,
         static_cast<const CompanionRestInterruption*>(&placement)},
    };
    for (const auto& [name, handedIn, owner] : rows)
        EXPECT_EQ(handedIn, owner) << name;
}

// The context monitor starts, and a drag keeps running, the stage's own frame clock.
TEST_F(ProductionComposition, TheMonitorAndTheDragUseTheStagesRenderClock)
{
    RenderClock& stageClock = model->desktopSubsystemParts().stage->stageRenderClock->renderClock();
    EXPECT_EQ(&model->desktopAutonomyParts().desktopContext->renderClock(), &stageClock)
        << "context.renderClock <- stage render clock";
    EXPECT_EQ(model->desktopSubsystemParts().placement->desktopOverlay->dragRenderClock(), &stageClock)
        << "overlayPlacement.renderClock <- stage render clock";
}

// A switch settles with the owners built over the stage: the walk pauses on the desktop, and the
// greeting is armed at the notch.
TEST_F(ProductionComposition, ASwitchSettlesWithTheLocomotionAndThePlacement)
{
    CompanionSwitchResets& resets = *model->desktopSubsystemParts().stage->companionSwitch;
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    PlacementModel& placement = *model->desktopSubsystemParts().placement->placement;

    stage.setDesktopIsWalking(true);
    Q_EMIT resets.settledOnDesktop();
    EXPECT_FALSE(stage.desktopIsWalking()) << "companionSwitch.settledOnDesktop -> locomotion";

    placement.notchAmbient().setNotchGreetingPending(false);
    Q_EMIT resets.settledAtNotch();
    EXPECT_TRUE(placement.notchAmbient().notchGreetingPending())
        << "companionSwitch.settledAtNotch -> placement";
}

// The stage's stand-ins answer with autonomy and its context monitor once they are built.
TEST_F(ProductionComposition, TheStagesStandInsAnswerWithAutonomyAndItsContextMonitor)
{
    const DesktopStageParts& stage = *model->desktopSubsystemParts().stage;
    EXPECT_EQ(stage.autonomy->joined(),
              static_cast<const DesktopAutonomy*>(model->desktopAutonomyParts().autonomy.get()))
        << "stage.autonomy <- autonomy";
    EXPECT_EQ(stage.presentationConditions->joined(), static_cast<const DesktopPresentationConditions*>(
                                                          model->desktopAutonomyParts().desktopContext.get()))
        << "stage.presentationConditions <- context monitor";
    EXPECT_EQ(stage.contextMemory->joined(),
              static_cast<const DesktopContextMemory*>(model->desktopAutonomyParts().desktopContext.get()))
        << "stage.contextMemory <- context monitor";
}

// Clicks on the notch band reach the interaction: the primary one brings the companion down, the
// secondary one opens the menu panel (or the sign-in sheet) and leaves the companion in the notch.
TEST_F(ProductionComposition, TheNotchBandsClicksReachTheInteraction)
{
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    const PlacementModel& placement = *model->desktopSubsystemParts().placement->placement;
    NotchOverlayDashboardModel& dashboard = *model->desktopSubsystemParts().stage->notchDashboard;
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    QSignalSpy interactionShows(model->desktopInteractionParts().desktopInteraction.get(),
                                &DesktopInteractionController::menuPanelShowRequested);
    QSignalSpy accountShows(model->accountParts().account.get(), &AccountModel::menuPanelShowRequested);

    dashboard.handleSecondaryTap();
    EXPECT_EQ(interactionShows.count() + accountShows.count(), 1)
        << "notchDashboard.secondaryTapped -> interaction";
    EXPECT_FALSE(placement.placementTransitionRunning()) << "notchDashboard.secondaryTapped -> interaction";
    dashboard.handlePrimaryTap();
    EXPECT_TRUE(placement.placementTransitionRunning()) << "notchDashboard.primaryTapped -> interaction";
}

// What the parts built before autonomy tell it reaches autonomy, each request its own step.
TEST_F(ProductionComposition, EachRequestOfThePartsBelowAutonomyReachesIt)
{
    DesktopAutonomyRequests& requests = *model->desktopSubsystemParts().stage->autonomyRequests;
    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;

    requests.setUserHotspotProgress(0.37);
    EXPECT_EQ(autonomy.userHotspotProgress(), std::optional<double>(0.37))
        << "requests.userHotspotProgressSet -> autonomy";

    autonomy.notchPresence().setNotchPresenceSpeaking(QStringLiteral("Hello"));
    requests.showNotchPresenceCrown();
    EXPECT_EQ(autonomy.notchPresenceState(), NotchPresenceState::crown)
        << "requests.notchPresenceCrownRequested -> autonomy's notch presence";
    EXPECT_EQ(autonomy.notchPresenceMessage(), std::nullopt)
        << "requests.notchPresenceCrownRequested -> autonomy's crown, no sleep line";

    requests.applyNotchSleepPresence(false);
    EXPECT_TRUE(autonomy.notchPresenceMessage().has_value())
        << "requests.notchSleepPresenceRequested -> autonomy's notch presence";

    ASSERT_FALSE(stage.desktopPresenceMessage().has_value());
    requests.applyDesktopSleepCommentaryCycle();
    EXPECT_TRUE(stage.desktopPresenceMessage().has_value())
        << "requests.desktopSleepCommentaryCycleRequested -> autonomy's rest";

    QSignalSpy stale(model->desktopSubsystemParts().locomotion->desktopLocomotion.get(),
                     &DesktopLocomotionController::walkablePlatformsStale);
    requests.refreshWalkablePlatforms();
    EXPECT_EQ(stale.count(), 1) << "requests.walkablePlatformsRefreshRequested -> autonomy's locomotion";
}

// The stage's render clock sleeps without a heartbeat while nothing moves; a scene that loads or
// goes (who draws the figure's playback changes) wakes it.
TEST_F(ProductionComposition, ASceneChangeWakesTheRestingRenderClock)
{
    RenderClock& renderClock = model->desktopSubsystemParts().stage->stageRenderClock->renderClock();
    renderClock.start(std::make_unique<TimerFrameSource>(clock, std::chrono::milliseconds(16)));
    clock.advance(std::chrono::seconds(1));
    ASSERT_FALSE(renderClock.isHeartbeatRunning());
    Q_EMIT model->companionParts().companionScene->companionSceneChanged();
    EXPECT_TRUE(renderClock.isHeartbeatRunning());
    renderClock.stop();
}

// A changed playback on the desktop wakes the resting render clock, which the stage's composition
// connects to the playback model.
TEST_F(ProductionComposition, APlaybackChangeWakesTheRestingRenderClock)
{
    RenderClock& renderClock = model->desktopSubsystemParts().stage->stageRenderClock->renderClock();
    renderClock.start(std::make_unique<TimerFrameSource>(clock, std::chrono::milliseconds(16)));
    clock.advance(std::chrono::seconds(1));
    ASSERT_FALSE(renderClock.isHeartbeatRunning());
    model->companionParts().companionPlayback->setCompanionPlayback(QStringLiteral("idle_look"), true);
    EXPECT_TRUE(renderClock.isHeartbeatRunning());
    renderClock.stop();
}

// In the notch the figure moves at its pack's notch time scale, which the stage's framing gives
// the playback model.
TEST_F(ProductionComposition, ThePlaybackInTheNotchTakesThePacksNotchTimeScale)
{
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    model->companionParts().companionPlayback->setCompanionPlayback(QStringLiteral("idle_breathe"), true);
    ASSERT_TRUE(scene.companionPlayback());
    const double expected =
        NotchCompanionFramingPolicy::framing(scene.selectedPack()).notchAnimationTimeScale;
    ASSERT_NE(expected, 1.0);
    EXPECT_FLOAT_EQ(scene.companionPlayback()->tracks.front().timeScale, float(expected));
}

// The notch's substitute figure is the program's own picture, and it peeks from the companion's
// notch side.
TEST_F(ProductionComposition, TheSuppressionFigureGetsItsPictureAndShoulder)
{
    EXPECT_TRUE(model->desktopSubsystemParts()
                    .stage->notchDashboard->suppressionPreviewSource()
                    .toLocalFile()
                    .endsWith(QStringLiteral("BrowserAwareness/monkey.png")));
    EXPECT_EQ(model->desktopSubsystemParts().stage->overlayRoot->currentSuppressionShoulder(),
              model->desktopSubsystemParts().placement->placement->notchInteractionShoulder());
}

// Locomotion asks autonomy's gates whether a routine may go on: with the menu panel open it may
// not, unless it is the creator studio's routine, which the gates themselves keep.
TEST_F(ProductionComposition, LocomotionAsksAutonomysGatesWhetherARoutineGoesOn)
{
    DesktopLocomotionController& locomotion = *model->desktopSubsystemParts().locomotion->desktopLocomotion;
    DesktopAutonomyGates& gates = model->desktopAutonomyParts().autonomy->gates();
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    const std::uint64_t routine =
        model->desktopSubsystemParts().stage->desktopStage->beginDesktopMotionSequence();
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_FALSE(locomotion.canContinueAutonomousDesktopRoutine(routine, false, false))
        << "locomotion.autonomyFacts <- autonomy's gates: the open menu holds the routine";
    gates.setCreatorActivitySequenceID(routine);
    EXPECT_TRUE(locomotion.canContinueAutonomousDesktopRoutine(routine, false, false))
        << "locomotion.autonomyFacts <- autonomy's gates: the creator's routine goes on under the menu";
    gates.setCreatorActivitySequenceID(std::nullopt);
    model->menuParts().menu->setMenuPresented(false);
}

// The figure the animation parts see asks the locomotion's rule, and so autonomy's gates, whether
// a routine goes on: on its own it would let a routine run on under the open menu.
TEST_F(ProductionComposition, TheFigureAsksTheLocomotionWhetherARoutineGoesOn)
{
    const CompanionDesktopFigure& figure = *placement(*model).companionFigure;
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    const std::uint64_t routine =
        model->desktopSubsystemParts().stage->desktopStage->beginDesktopMotionSequence();
    EXPECT_TRUE(figure.canContinueAutonomousDesktopRoutine(routine, false, false));
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_FALSE(figure.canContinueAutonomousDesktopRoutine(routine, false, false))
        << "figure.routineGuard <- locomotion: the open menu holds the routine";
    model->menuParts().menu->setMenuPresented(false);
}

// The walks, the perch and the locomotion requests hold autonomy through relays its composition
// joins: what autonomy knows reaches each relay as the parts below read it.
TEST_F(ProductionComposition, LocomotionsRelaysAnswerWithAutonomy)
{
    DesktopLocomotionParts& locomotion = *model->desktopSubsystemParts().locomotion;
    DesktopAutonomyGates& gates = model->desktopAutonomyParts().autonomy->gates();
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_TRUE(locomotion.requestAutonomy->menuPresented()) << "the requests <- autonomy: the open menu";
    model->menuParts().menu->setMenuPresented(false);
    EXPECT_FALSE(locomotion.requestAutonomy->menuPresented());
    gates.setCreatorActivitySequenceID(7);
    EXPECT_EQ(locomotion.perchAutonomy->creatorActivitySequenceID(), 7u) << "the perch <- autonomy";
    EXPECT_EQ(locomotion.autonomyFacts->creatorActivitySequenceID(), 7u) << "the walks <- autonomy's gates";
    gates.setCreatorActivitySequenceID(std::nullopt);
    EXPECT_TRUE(locomotion.activityPerformer->performsActivities())
        << "the requests <- autonomy's activities";
}

// The parts of autonomy that answer for it are handed over themselves, each to the part that
// asks: a hand-over to autonomy's controller or another of its parts fails its row.
TEST_F(ProductionComposition, AutonomysPartsAnswerThePartsThatAskThem)
{
    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    const PartRow members[] = {
        row("community.notch <- notch presence", community(*model).relays().notch.joined(),
            static_cast<const CommunityChatNotch*>(&autonomy.notchPresence())),
    };
    for (const auto& [name, part, expected] : members) {
        EXPECT_NE(part, nullptr) << name << " is missing";
        EXPECT_EQ(part, expected) << name << " is another part";
    }
}

} // namespace
} // namespace plumora::testing
