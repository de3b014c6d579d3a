#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchPresence.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorLayerRow.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSharedRowsModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperConversationGesturesCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageParts.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPageParts.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"
#include "PlumoraApp/Menu/Pages/Quests/QuestsPageParts.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Menu/Pages/Subsystem/MenuPagesSubsystemParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealOverlayModel.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraApp/Rewards/RewardsEngagementLifecycle.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/ShellStartUpServices.h"
#include "PlumoraApp/ShellHosts/BrowserWorkspaceEntry.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Shop/ShopParts.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/SavedEnvironment.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QUuid>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace plumora::testing {
namespace {

// One hand-over between parts, read from the receiving part once the model is built: it holds
// the very part the composition that makes it built, not merely some part. A later whole-table
// assignment can erase what an earlier composition set, so only the final state counts.
struct HandOver
{
    const char* name;
    bool (*reachesItsPart)(AppModel&);
};

// Whether `handed` is `built` seen through the interface the receiving part asks for.
template <typename Port, typename Part> bool isThePart(const Port* handed, const Part* built)
{
    return handed != nullptr && handed == static_cast<const Port*>(built);
}

const CompanionAnimationNeighbours& animation(AppModel& m)
{
    return m.companionParts().animationParts->services().neighbours;
}
const DesktopContextMonitor::Ports& context(AppModel& m)
{
    return m.desktopAutonomyParts().desktopContext->ports();
}
const CommunityChatController& community(AppModel& m)
{
    return *m.socialParts().communityChatController;
}
const AccountPorts& account(AppModel& m)
{
    return m.accountParts().account->ports();
}
const MenuSurfaceLifecyclePorts& menuSurface(AppModel& m)
{
    return m.menuParts().menu->lifecycle()->ports();
}
CompanionPackSelection& selection(AppModel& m)
{
    return *m.companionParts().companionSelection;
}
DesktopPlacementParts& placement(AppModel& m)
{
    return *m.desktopSubsystemParts().placement;
}
DesktopLocomotionParts& locomotion(AppModel& m)
{
    return *m.desktopSubsystemParts().locomotion;
}
const ApplicationLifecycleParts& bootstrap(AppModel& m)
{
    return m.lifecycle().parts();
}

// Every hand-over the compositions make, by the composition that makes it.
const HandOver handOvers[] = {
    // Speech
    {"animation.speech <- speech controller",
     [](AppModel& m) {
         return isThePart(animation(m).speech.joined(), m.speechParts().speechController.get());
     }},
    // Account
    {"menu.signIn <- account",
     [](AppModel& m) {
         return &m.menuParts().menu->ports().signIn == &m.menuParts().relays->signIn &&
                isThePart(m.menuParts().relays->signIn.joined(), m.accountParts().account.get());
     }},
    {"menuSurface.signIn <- account",
     [](AppModel& m) {
         return &menuSurface(m).signIn == &m.menuParts().relays->surfaceSignIn &&
                isThePart(m.menuParts().relays->surfaceSignIn.joined(), m.accountParts().account.get());
     }},
    {"menuSurface.friends <- friend requests",
     [](AppModel& m) {
         return &menuSurface(m).friends == &m.menuParts().relays->friends &&
                isThePart(m.menuParts().relays->friends.joined(),
                          m.socialSubsystemParts().friends->requests.get());
     }},
    // Desktop stage
    {"stage.access <- access",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->desktopStage->access(),
                          m.stateParts().access.get());
     }},
    // Desktop responses
    {"animation.moments <- presence moments",
     [](AppModel& m) {
         return isThePart(animation(m).moments.joined(),
                          m.desktopSubsystemParts().responses->presenceMoments.get());
     }},
    // Desktop placement
    {"animation.figure <- companion figure",
     [](AppModel& m) { return isThePart(animation(m).figure.joined(), placement(m).companionFigure.get()); }},
    {"community.page <- menu",
     [](AppModel& m) { return isThePart(community(m).relays().page.joined(), m.menuParts().menu.get()); }},
    {"community.registrationGate -> account's sign-in page",
     [](AppModel& m) {
         const QString message = QStringLiteral("Sign in to join the room.");
         Q_EMIT m.socialParts().communityChatController->registrationGateRequested(message, false, false);
         return m.accountParts().account->profileAuth()->statusMessage() == message;
     }},
    {"community.companion <- community mention presenter",
     [](AppModel& m) {
         return isThePart(community(m).relays().companion.joined(), placement(m).communityMention.get());
     }},
    {"speech.placement <- placement",
     [](AppModel& m) {
         return &m.speechParts().speechController->placement() == m.speechParts().speechPlacement.get() &&
                isThePart(m.speechParts().speechPlacement->joined(), placement(m).placement.get());
     }},
    {"speech.thoughtGeneration <- desktop responses",
     [](AppModel& m) {
         return isThePart(m.speechParts().thoughtGeneration->joined(),
                          m.desktopSubsystemParts().responses->desktopResponses.get());
     }},
    {"notchDashboard.facts <- placement",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->notchFacts->joined(),
                          placement(m).placement.get());
     }},
    {"settingsController.menu <- menu",
     [](AppModel& m) {
         return isThePart(m.settingsParts().settingsMenu->joined(), m.menuParts().menu.get());
     }},
    {"bugReport.facts <- placement's report facts",
     [](AppModel& m) {
         return isThePart(m.settingsParts().bugReportFacts->joined(), placement(m).bugReportFacts.get());
     }},
    {"inventoryFeeding.companion <- speech controller",
     [](AppModel& m) {
         return isThePart(m.settingsParts().feedingCompanion->joined(),
                          m.speechParts().speechController.get());
     }},
    // Companion lifecycle
    {"menu.companion <- companion menu facts",
     [](AppModel& m) {
         return &m.menuParts().menu->ports().companion == &m.menuParts().relays->companion &&
                isThePart(m.menuParts().relays->companion.joined(),
                          m.companionLifecycleParts().companionMenuFacts.get());
     }},
    // Desktop locomotion
    {"figure.motionSegments <- locomotion",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->motionSegments->joined(),
                          locomotion(m).desktopLocomotion.get());
     }},
    {"figure.routineGuard <- locomotion",
     [](AppModel& m) {
         return isThePart(placement(m).figureRoutineGuard->joined(), locomotion(m).desktopLocomotion.get());
     }},
    {"locomotion.metrics.screens <- platform screens",
     [](AppModel& m) {
         return isThePart(locomotion(m).desktopLocomotion->metrics().screens(),
                          m.environment().platform.screens.get());
     }},
    // Desktop autonomy
    {"context.capture <- context capture",
     [](AppModel& m) {
         return isThePart(context(m).capture, m.desktopAutonomyParts().contextCapture.get());
     }},
    {"context.drive <- drive store",
     [](AppModel& m) { return isThePart(context(m).drive, m.desktopAutonomyParts().driveStore.get()); }},
    {"stage.presentationConditions <- context monitor",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->presentationConditions->joined(),
                          m.desktopAutonomyParts().desktopContext.get());
     }},
    {"swap and removal walks <- autonomy",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().swapWalks->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"swap.resets <- autonomy",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().swapResets->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"swap and removal notchPresence <- notch presence",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().notchPresence->joined(),
                          &m.desktopAutonomyParts().autonomy->notchPresence());
     }},
    {"placement.notchPresence <- autonomy",
     [](AppModel& m) {
         return isThePart(placement(m).notchPresence->joined(), m.desktopAutonomyParts().autonomy.get());
     }},
    {"community.notch <- notch presence",
     [](AppModel& m) {
         return isThePart(community(m).relays().notch.joined(),
                          &m.desktopAutonomyParts().autonomy->notchPresence());
     }},
    {"stage.autonomy <- autonomy",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->autonomy->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"stage.contextMemory <- context monitor",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->contextMemory->joined(),
                          m.desktopAutonomyParts().desktopContext.get());
     }},
    // Chat turn
    {"chatTurn.screen <- screen context",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turn->screenContext(), m.chatTurnParts().screenContext.get());
     }},
    {"chatTurn.beats <- conversation beats",
     [](AppModel& m) {
         return isThePart(&m.chatTurnParts().turn->beats(),
                          m.companionParts().animationParts->conversation());
     }},
    {"chatTurn.noteCard <- reminders",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turn->noteCard(), m.proactivityParts().motivationalNote.get());
     }},
    {"selection.transcriptSource <- chat history steps",
     [](AppModel& m) {
         return isThePart(selection(m).transcriptsRelay().joined(), m.chatTurnParts().history.get());
     }},
    {"removal.chat (the account's relay) <- chat history steps",
     [](AppModel& m) {
         return isThePart(m.accountParts().chatSteps->joined(), m.chatTurnParts().history.get());
     }},
    {"removal.camera <- camera",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().removalCamera->joined(), m.cameraParts().camera.get());
     }},
    {"desktopChat.notch <- speech controller",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->notch.joined(),
                          m.speechParts().speechController.get());
     }},
    {"desktopChat.beat <- conversation beats",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->beat.joined(),
                          m.companionParts().animationParts->conversation());
     }},
    {"desktopChat.tools <- chat turn",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->tools.joined(),
                          m.chatTurnParts().turn.get());
     }},
    {"desktopChat.capture <- speech capture",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->capture.joined(),
                          m.speechParts().speechCapture.get());
     }},
    // Desktop interaction
    {"stageState.actions <- interaction",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->stageActions->joined(),
                          m.desktopInteractionParts().desktopInteraction.get());
     }},
    {"account.companion (its relay) <- companion removal",
     [](AppModel& m) {
         return &account(m).companion == m.accountParts().companionSteps.get() &&
                isThePart(m.accountParts().companionSteps->joined(),
                          m.companionLifecycleParts().companionRemoval.get());
     }},
    {"account.chat <- chat history steps",
     [](AppModel& m) {
         return &account(m).chat == m.accountParts().chatSteps.get() &&
                isThePart(m.accountParts().chatSteps->joined(), m.chatTurnParts().history.get());
     }},
    {"chatTurn.listening <- speech input",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turnListening->joined(),
                          m.desktopInteractionParts().speechInput.get());
     }},
    {"systemPrompt.desktopContext <- context monitor",
     [](AppModel& m) {
         return isThePart(m.speechParts().promptContext->joined(),
                          m.desktopAutonomyParts().desktopContext.get());
     }},
    {"systemPrompt.integrations <- integrations session",
     [](AppModel& m) {
         return isThePart(m.speechParts().promptIntegrations->joined(), m.toolsParts().integrations.get());
     }},
    {"animation.autonomy <- autonomy context",
     [](AppModel& m) {
         return isThePart(animation(m).autonomy.joined(), &m.desktopAutonomyParts().autonomy->context());
     }},
    {"interaction.pointer <- platform pointer",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().desktopInteraction->pointerSource(),
                          m.environment().platform.pointer.get());
     }},
    {"autonomy.replyThinking <- the chat turn's thinking",
     [](AppModel& m) {
         return isThePart(m.desktopAutonomyParts().replyThinking->joined(),
                          &m.chatTurnParts().turn->thinking());
     }},
    {"locomotion.perchAutonomy <- autonomy",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().locomotion->perchAutonomy->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"locomotion.stagePresenceFacts <- autonomy's gates",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().locomotion->stagePresenceFacts->joined(),
                          &m.desktopAutonomyParts().autonomy->gates());
     }},
    {"locomotion.activityPerformer <- autonomy's activities",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().locomotion->activityPerformer->joined(),
                          &m.desktopAutonomyParts().autonomy->reviewedActivities());
     }},
    {"responses.travelFacts <- the walk part",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().responses->travelFacts->joined(),
                          m.desktopSubsystemParts().locomotion->desktopLocomotion.get());
     }},
    {"responses.restInterruption <- placement",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().responses->restInterruption->joined(),
                          m.desktopSubsystemParts().placement->placement.get());
     }},
    {"account.onboarding (its relay) <- onboarding lifecycle",
     [](AppModel& m) {
         return &account(m).onboarding == m.accountParts().onboardingSteps.get() &&
                isThePart(m.accountParts().onboardingSteps->joined(), m.onboardingParts().lifecycle.get());
     }},
    {"interaction.preAuthIntroTaps <- the onboarding's intro",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().preAuthIntroTaps->joined(),
                          m.onboardingParts().preAuthIntro.get());
     }},
    {"chatTurn.integrations <- the integrations session",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turnIntegrations->joined(), m.toolsParts().integrations.get());
     }},
    {"tap.accessibility <- platform accessibility",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().desktopInteraction->tapParts().accessibility,
                          m.environment().platform.accessibility.get());
     }},
    {"drag.screens <- platform screens",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().desktopInteraction->desktopDrag().parts().screens,
                          m.environment().platform.screens.get());
     }},
    {"speech.autonomy <- autonomy",
     [](AppModel& m) {
         return isThePart(m.speechParts().speechAutonomy->joined(), m.desktopAutonomyParts().autonomy.get());
     }},
    // The start-up's steps
    {"bootstrap.packs <- selection",
     [](AppModel& m) { return isThePart(&bootstrap(m).packs, m.companionParts().companionSelection.get()); }},
    {"bootstrap.access <- access",
     [](AppModel& m) { return isThePart(&bootstrap(m).access, m.stateParts().access.get()); }},
    {"bootstrap.featureFlags <- remote feature flags",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).featureFlags, m.settingsParts().remoteFeatureFlags.get());
     }},
    {"bootstrap.account <- account",
     [](AppModel& m) { return isThePart(&bootstrap(m).account, m.accountParts().account.get()); }},
    {"bootstrap.desktop <- autonomy",
     [](AppModel& m) { return isThePart(&bootstrap(m).desktop, m.desktopAutonomyParts().autonomy.get()); }},
    {"bootstrap.launchAtLogin <- launch at login",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).launchAtLogin, m.settingsParts().settingsController.get());
     }},
    {"bootstrap.engagement <- rewards",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).engagement, m.rewardsSubsystemParts().rewards->engagement.get());
     }},
    {"bootstrap.friends <- friends",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).friends, m.socialSubsystemParts().friends->friends.get());
     }},
    {"bootstrap.gifts <- gift delivery",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).gifts, m.socialSubsystemParts().gifts->delivery.get());
     }},
    {"bootstrap.care <- care decay",
     [](AppModel& m) { return isThePart(&bootstrap(m).care, m.progressionParts().careDecay.get()); }},
    {"bootstrap.onboarding <- onboarding lifecycle",
     [](AppModel& m) { return isThePart(&bootstrap(m).onboarding, m.onboardingParts().lifecycle.get()); }},
    {"bootstrap.companionPicker <- onboarding picker",
     [](AppModel& m) { return isThePart(&bootstrap(m).companionPicker, m.onboardingParts().picker.get()); }},
};

TEST_F(ProductionComposition, EveryHandOverIsThePartTheCompositionBelowBuilt)
{
    for (const HandOver& handOver : handOvers)
        EXPECT_TRUE(handOver.reachesItsPart(*model)) << handOver.name << " is not the part it should be";
}

// The end of a capture reaches the desktop's speech input: the heard line goes to the stage's
// bubble, and switching hands-free listening off ends a voice session's capture.
TEST_F(ProductionComposition, TheEndOfACaptureReachesTheDesktop)
{
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    DesktopChatTurnController& turn = *model->chatTurnParts().turn;

    Q_EMIT capture.presenceMessageDue(QStringLiteral("I caught that."));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              QStringLiteral("I caught that."))
        << "speechCapture.presenceMessageDue -> stage";

    turn.setVoiceSessionCapture(VoiceSessionCapture::live);
    capture.disableContinuousSpeechListening();
    EXPECT_EQ(turn.voiceSessionCapture(), VoiceSessionCapture::off)
        << "speechCapture.voiceSessionCaptureEnded -> chat turn";
}

// Dismissing the chat reaches the capture session through the turn: hands-free listening ends.
TEST_F(ProductionComposition, DismissingTheChatSwitchesTheCaptureSessionsHandsFreeListeningOff)
{
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    capture.setDesktopContinuousListening(true);
    model->companionParts().desktopChat->setDesktopChatExpanded(true);

    model->desktopInteractionParts().desktopInteraction->dismissDesktopActionMenu(false);
    EXPECT_FALSE(capture.desktopContinuousListening()) << "chat turn capture -> speechCapture";
}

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

// The menu's requests reach the settings, which read launch at login again, and the desktop,
// where closing the panel ends a timed response still running.
TEST_F(ProductionComposition, TheMenusRequestsReachTheSettingsAndTheDesktop)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    QSignalSpy refreshed(model->settingsParts().settingsController.get(),
                         &AppSettingsController::launchAtLoginStateRefreshed);
    Q_EMIT menu.launchAtLoginRefreshRequested();
    EXPECT_TRUE(refreshed.wait(5000)) << "menu.launchAtLoginRefreshRequested -> settings controller";

    ASSERT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopResponseAnimationExpiresAt(clock.now().addSecs(30));
    Q_EMIT menu.desktopResponseSettleRequested();
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), std::nullopt)
        << "menu.desktopResponseSettleRequested -> close settling";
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

// The speech part and the animation parts stand the figure in the same context: a creator
// activity the animation parts see is one the speech part sees.
TEST_F(ProductionComposition, SpeechAndTheAnimationPartsShareTheAutonomysContext)
{
    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    const CompanionSpeechAutonomy& speechAutonomy = *model->speechParts().speechAutonomy;
    ASSERT_EQ(speechAutonomy.creatorActivitySequenceID(), std::nullopt);
    autonomy.setCreatorActivitySequenceID(41);
    EXPECT_EQ(speechAutonomy.creatorActivitySequenceID(), std::optional<std::uint64_t>(41));
    EXPECT_EQ(speechAutonomy.creatorActivitySequenceID(),
              animation(*model).autonomy.creatorActivitySequenceID());
    autonomy.setCreatorActivitySequenceID(std::nullopt);
}

// What the speech part asks of the parts built over it is answered by them: the responses'
// thought requests, and autonomy, whose answers the ambient commentary's conditions read too.
TEST_F(ProductionComposition, TheSpeechPartsQuestionsReachThePartsBuiltOverIt)
{
    SpeechParts& speech = model->speechParts();
    DesktopResponseController& responses = *model->desktopSubsystemParts().responses->desktopResponses;
    const std::uint64_t pending = responses.desktopThoughtSpeechGeneration();
    ASSERT_TRUE(speech.thoughtGeneration->desktopThoughtSpeechIsCurrent(pending));
    responses.invalidateDesktopThoughtSpeech();
    EXPECT_FALSE(speech.thoughtGeneration->desktopThoughtSpeechIsCurrent(pending));
    speech.thoughtGeneration->invalidateDesktopThoughtSpeech();
    EXPECT_EQ(responses.desktopThoughtSpeechGeneration(), pending + 2);

    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    ASSERT_EQ(speech.speechAutonomy->notchPresenceState(), NotchPresenceState::crown);
    autonomy.notchPresence().setNotchPresenceSpeaking(QStringLiteral("Hello"));
    EXPECT_EQ(speech.speechAutonomy->notchPresenceState(), NotchPresenceState::speaking);
    EXPECT_EQ(model->desktopAutonomyParts()
                  .ambientCommentaryFacts->ambientSpeechFacts()
                  .playbackAllowsDesktopThoughtSpeech,
              autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
}

// An activity's exit reads whether the chat turn's reply is being thought about.
TEST_F(ProductionComposition, AutonomyReadsTheChatTurnsThinkingMark)
{
    const DesktopReplyThinking& read = *model->desktopAutonomyParts().replyThinking;
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    DesktopChatThinkingDelay& thinking = model->chatTurnParts().turn->thinking();
    chat.setDesktopConversationPending(true);
    thinking.schedule();
    EXPECT_FALSE(read.thinkingAnimationStarted());
    clock.advance(seconds(DesktopChatThinkingDelay::delaySeconds + 0.1));
    EXPECT_TRUE(read.thinkingAnimationStarted()) << "autonomy.replyThinking <- the turn's thinking";
    thinking.stop();
    chat.setDesktopConversationPending(false);
    EXPECT_FALSE(read.thinkingAnimationStarted());
}

// A sign-out's chat steps close the action menu the desktop interaction keeps on the stage.
TEST_F(ProductionComposition, TheChatHistorysSignOutClosesTheInteractionsActionMenu)
{
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopActionMenuVisible(true);
    model->chatTurnParts().history->dismissDesktopActionMenu(false);
    EXPECT_FALSE(stage.desktopActionMenuVisible());
}

// The model's tools: the chat conversation and the voice session declare the tools' one
// catalog, and the chat turn's tool notes take their labels from it.
TEST_F(ProductionComposition, TheChatDeclaresTheToolsCatalogAndTheTurnNotesItsLabels)
{
    const MacAgentToolCatalog& tools = *model->toolsParts().catalog;
    CompanionChatTurnRequest request;
    request.clientToolsEnabled = true;
    const auto declared = model->chatParts().chatServices->conversation().declaredTools(request);
    ASSERT_TRUE(declared.has_value());
    std::vector<QString> declaredNames;
    for (const MacAgentToolSchema& schema : *declared)
        declaredNames.push_back(schema.name);
    EXPECT_NE(std::find(declaredNames.begin(), declaredNames.end(), QStringLiteral("music_control")),
              declaredNames.end());

    DesktopChatToolActivity& activity = model->chatTurnParts().turn->toolActivity();
    const QString tool = QStringLiteral("music_control");
    activity.toolStarted(tool);
    EXPECT_EQ(activity.activity(), tools.progressLabel(tool));
    EXPECT_NE(activity.activity(), tool) << "the line is the catalog's label, not the tool's name";
    EXPECT_EQ(activity.toolFinished(tool, false), tools.failedLabel(tool));
}

// A move and a rest start performances on the parts that own them: hands-free listening on the
// speech capture session, waking on the rest controller.
class PerformanceHandOvers : public ProductionComposition
{
protected:
    void queueReminder()
    {
        scene().updateState([this](CompanionRuntimeState& state) {
            state.queuedReminder =
                ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()};
        });
    }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    SpeechCaptureSession& capture() { return *model->speechParts().speechCapture; }
    PlacementModel& placement() { return *model->desktopSubsystemParts().placement->placement; }
    CompanionRestController& rest() { return *model->desktopSubsystemParts().responses->companionRest; }
};

TEST_F(PerformanceHandOvers, InterruptingARestStopsTheCaptureSessionsHandsFreeListening)
{
    capture().setDesktopContinuousListening(true);
    queueReminder();
    ASSERT_TRUE(placement().interruptReminderSleepIfNeeded(false));
    EXPECT_FALSE(capture().desktopContinuousListening());
}

TEST_F(PerformanceHandOvers, WakingForTheReminderGoesToTheRestController)
{
    queueReminder();
    ASSERT_TRUE(placement().interruptReminderSleepIfNeeded(true));
    EXPECT_FALSE(scene().state().queuedReminder) << "the rest controller's wake clears it";
}

TEST_F(PerformanceHandOvers, ARestOnTheDesktopStopsTheCaptureSessionsHandsFreeListening)
{
    capture().setDesktopContinuousListening(true);
    rest().enterScheduledRestMode(
        ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()});
    EXPECT_FALSE(capture().desktopContinuousListening());
}

// The overlay window, standing in for the shell's: which calls the parts made of it.
class OverlayCallLog final : public OverlayHost
{
public:
    void rebuildOverlay() override { calls.append(QStringLiteral("rebuild")); }
    void migrateOverlay(const QString&) override { calls.append(QStringLiteral("migrate")); }
    void syncOverlayVisibility() override { calls.append(QStringLiteral("visibility")); }
    void syncOverlayInteractionMode() override { calls.append(QStringLiteral("interactionMode")); }
    void focusOverlayForDesktopInteraction() override { calls.append(QStringLiteral("focus")); }
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override { calls.append(QStringLiteral("elevate")); }
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override { calls.append(QStringLiteral("toggleChat")); }
    QStringList calls;
};

// The shell's overlay joins the relay after the model is built; every part built with the relay
// reaches it from then on, and none once it has left.
TEST_F(ProductionComposition, EachPartThatDrivesTheOverlayReachesTheShellsOverlay)
{
    struct Row
    {
        const char* part;
        std::function<void(AppModel&)> act;
        const char* call;
    };
    const std::vector<Row> rows{
        {"menu", [](AppModel& m) { m.menuParts().menu->setMenuPresented(true); }, "visibility"},
        {"nook", [](AppModel& m) { m.stateParts().nook->setNookExpanded(true); }, "interactionMode"},
        {"home card", [](AppModel& m) { m.menuPagesSubsystemParts().home->homeCard->openChat(); },
         "toggleChat"},
        {"chat composer",
         [](AppModel& m) {
             m.desktopInteractionParts().desktopChatComposer->inputFocusedOutsideActiveWindow();
         },
         "focus"},
        {"companion activation",
         [](AppModel& m) { m.companionLifecycleParts().companionActivation->presentCompanionSelector(); },
         "rebuild"},
        {"desktop stage",
         [](AppModel& m) {
             m.desktopSubsystemParts().placement->placement->presentCompanionActivationBanner(
                 QStringLiteral("Hi"));
         },
         "rebuild"},
        {"onboarding",
         [](AppModel& m) {
             m.onboardingParts().session->setPresentation({.phase = PlumoraOnboardingPhase::radialTour});
         },
         "interactionMode"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        OverlayCallLog overlay;
        {
            const OverlayHostRelay::Joined joined(overlayRelay, overlay);
            row.act(*model);
            EXPECT_TRUE(overlay.calls.contains(QString::fromLatin1(row.call)))
                << overlay.calls.join(u',').toStdString();
        }
        overlay.calls.clear();
        row.act(*model);
        EXPECT_TRUE(overlay.calls.isEmpty()) << "the overlay has left the relay";
    }
}

// A signed-in launch's companion selection and signing out place the overlay anew.
TEST_F(ProductionComposition, TheSelectionAndTheAccountRebuildTheShellsOverlay)
{
    OverlayCallLog overlay;
    const OverlayHostRelay::Joined joined(overlayRelay, overlay);
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = QStringLiteral("user-1");
    model->stateParts().access->setUserProfile(profile);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    model->companionParts().companionScene->setSelectedPack(std::nullopt);
    overlay.calls.clear();
    model->companionParts().companionSelection->loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    EXPECT_TRUE(overlay.calls.contains(QStringLiteral("rebuild"))) << "the companion selection";

    overlay.calls.clear();
    model->accountParts().account->signOutProfile();
    EXPECT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::milliseconds(100));
        return !model->stateParts().access->userProfile().isAuthenticated &&
               overlay.calls.contains(QStringLiteral("rebuild"));
    })) << "the account's sign-out";
}

// The onboarding's line on screen reaches the coachmark card beside the companion and the stage,
// which places the card by the highlight and mounts its layer while the line asks something; a
// line at rest takes the card away.
TEST_F(ProductionComposition, TheOnboardingLineReachesTheCoachmarkAndTheStage)
{
    OnboardingSession& session = *model->onboardingParts().session;
    const DesktopOnboardingCoachmarkLook& card = *model->desktopInteractionParts().onboardingCoachmark;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;

    session.setPresentation({.phase = PlumoraOnboardingPhase::radialTour,
                             .title = QStringLiteral("Chat"),
                             .body = QStringLiteral("This is where we talk."),
                             .instruction = QStringLiteral("Click the chat bubble")});
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::radialChat);
    EXPECT_EQ(card.instructionText(), QStringLiteral("Click the chat bubble"));
    EXPECT_TRUE(stage.facts().presenceBubbleGuides);
    EXPECT_TRUE(stage.facts().companionAttentionHeld);
    EXPECT_EQ(stage.facts().coachmarkInstruction, QStringLiteral("Click the chat bubble"));
    EXPECT_EQ(stage.facts().highlightTarget, PlumoraOnboardingHighlightTarget::radialChat);
    EXPECT_TRUE(stage.coachmarkShown());
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("onboardingCoachmark")));

    // A line that asks nothing shows no card.
    session.setPresentation({.phase = PlumoraOnboardingPhase::radialTour, .title = QStringLiteral("Chat")});
    EXPECT_FALSE(stage.coachmarkShown());
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("onboardingCoachmark")));

    // At rest the highlight still set counts for nothing.
    session.setPresentation({.instruction = QStringLiteral("Click the chat bubble")});
    EXPECT_FALSE(stage.facts().presenceBubbleGuides);
    EXPECT_FALSE(stage.facts().companionAttentionHeld);
    EXPECT_EQ(stage.facts().coachmarkInstruction, QString());
    EXPECT_EQ(stage.facts().highlightTarget, std::nullopt);
    EXPECT_FALSE(stage.coachmarkShown());

    session.setPresentation({});
    session.setHighlightTarget(std::nullopt);
    EXPECT_FALSE(card.hasInstruction());
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("onboardingCoachmark")));
    EXPECT_EQ(stage.facts().highlightTarget, std::nullopt);
}

// The onboarding parked on the voice hint leaves the stage to the companion: autonomy's context
// and the stage's presence conditions read the session's parked test; a run still going keeps it.
TEST_F(ProductionComposition, TheParkedVoiceHintLeavesTheStageToAutonomyAndThePresencePolicy)
{
    OnboardingSession& session = *model->onboardingParts().session;
    const DesktopContextMonitor& autonomy = *model->desktopAutonomyParts().desktopContext;
    const DesktopPresentationConditions* presence =
        model->desktopSubsystemParts().stage->presentationConditions.get();
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff,
                             .instruction = QStringLiteral("Press Ctrl + Alt once so Zuva can hear you")});
    EXPECT_FALSE(autonomy.onboardingOwnsStage());
    EXPECT_FALSE(presence->onboardingOwnsStage());
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .body = QStringLiteral("a line")});
    EXPECT_TRUE(autonomy.onboardingOwnsStage()) << "a line of the hand-off, not yet the hint";
    EXPECT_TRUE(presence->onboardingOwnsStage());
}

// The stage's render clock sleeps without a heartbeat while nothing moves; a scene that loads or
// goes (who draws the figure's playback changes) wakes it.
// What the parts below the onboarding ask of it reaches the session: the menu's and the shell's
// pre-sign-in answers, the choose-confirm card closed with the panel, the account's sign-in and
// sign-out steps, the chat's seeded line, Redo Onboarding, and the companion switch.
TEST_F(ProductionComposition, TheOnboardingAnswersWhatThePartsBelowItAsk)
{
    OnboardingParts& onboarding = model->onboardingParts();
    OnboardingSession& session = *onboarding.session;
    MenuRoutingModel& menu = *model->menuParts().menu;
    QSignalSpy presentation(&menu, &MenuPanelModel::onboardingPresentationChanged);
    session.setPreAuthCompanionSelectionActive(true);
    EXPECT_TRUE(menu.preAuthCompanionSelectionActive());
    EXPECT_TRUE(model->lifecycle().preAuthCompanionSelectionActive());
    EXPECT_EQ(presentation.count(), 1);
    session.setPreAuthCompanionSelectionActive(false);
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
    EXPECT_TRUE(menu.preAuthIntroPlaying());
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);

    menu.setMenuPresented(true);
    session.setChooseConfirmPackID(QStringLiteral("mochi"));
    menu.setMenuPresented(false);
    EXPECT_EQ(session.chooseConfirmPackID(), std::nullopt);

    EXPECT_EQ(model->accountParts().onboardingSteps->joined(), onboarding.lifecycle.get());
    // The seed as the chat turn reads it.
    const ChatTurnOnboardingSeed& seed = *model->chatTurnParts().turnOnboardingSeed;
    session.seededChatPrompt = QStringLiteral("where are you from?");
    EXPECT_EQ(seed.seededChatPrompt(), QStringLiteral("where are you from?"));

    const std::uint64_t before = session.generation;
    Q_EMIT model->settingsPageParts().page->onboardingRestartRequested();
    EXPECT_EQ(session.generation, before + 1) << "Redo Onboarding starts a run";
    session.setPresentation({.phase = PlumoraOnboardingPhase::radialTour, .title = QStringLiteral("Tour")});
    Q_EMIT model->companionLifecycleParts().companionActivation->companionSwitchStarting();
    EXPECT_EQ(session.generation, before + 2) << "the companion switch cancels it";
    EXPECT_EQ(session.presentation(), PlumoraOnboardingPresentation{});
}

// The menu's shared rows, built before the account, read the sign-in sheet's draft through the
// relay the account joins.
TEST_F(ProductionComposition, TheSharedRowsShowTheAccountsDisplayNameDraft)
{
    model->accountParts().account->setDisplayNameDraft(QStringLiteral("  Ada  "));
    EXPECT_EQ(model->menuParts().menu->sharedRows()->trimmedProfileDisplayNameDraft(), QStringLiteral("Ada"));
}

// The integrations page, built after the menu, lies over the tabs while it is presented: the
// menu's route reads it through the relay the page's composition joins.
TEST_F(ProductionComposition, ThePresentedIntegrationsPageIsTheMenusRoute)
{
    IntegrationsPageModel& page = *model->menuPagesSubsystemParts().integrations->page;
    MenuRoutingModel& menu = *model->menuParts().menu;
    const PlumoraMenuRoute tab = menu.activeMenuRoute();
    page.setRoutePresented(true);
    EXPECT_EQ(menu.activeMenuRoute(), PlumoraMenuRoute::integrations());
    page.setRoutePresented(false);
    EXPECT_EQ(menu.activeMenuRoute(), tab);
}

// The account, built before the onboarding, asks its picker through the relay the onboarding
// joins: what the session shows is what the account hears.
TEST_F(ProductionComposition, TheAccountAsksTheOnboardingsPicker)
{
    OnboardingSession& session = *model->onboardingParts().session;
    const AccountCompanionPickerSteps& picker = account(*model).companionPicker;
    EXPECT_FALSE(picker.preAuthCompanionSelectionActive());
    session.setPreAuthCompanionSelectionActive(true);
    EXPECT_TRUE(picker.preAuthCompanionSelectionActive());
    EXPECT_TRUE(picker.companionSelectionPromptActive());
    session.setPreAuthCompanionSelectionActive(false);
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
    EXPECT_TRUE(picker.preAuthIntroPlaying());
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
}

// The arrival's effects reach the stage, which mounts the sky and the leaf from them, and the
// home card lays its choose-confirm card over a companion the session parks.
TEST_F(ProductionComposition, TheSessionFeedsTheStagesOnboardingLayersAndTheHomeCardsConfirmation)
{
    OnboardingSession& session = *model->onboardingParts().session;
    DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    session.setCloudsVisible(true);
    EXPECT_TRUE(stage.facts().companionRaised);
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("onboardingCloudCast")));
    EXPECT_TRUE(model->onboardingParts().cloudCast->shown());
    session.setAutumnLeafFallAt(clock.now());
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("onboardingAutumnLeaf")));
    session.setArrivalCompanionOpacity(0.25);
    EXPECT_EQ(stage.facts().companionFigureOpacity, 0.25);

    // The card itself shows only for a pack of the roster (the home page's view tests).
    CompanionHomeCardModel& card = *model->menuPagesSubsystemParts().home->homeCard;
    QSignalSpy confirmation(&card, &CompanionHomeCardModel::chooseConfirmChanged);
    session.setChooseConfirmPackID(QStringLiteral("mochi"));
    EXPECT_EQ(confirmation.count(), 1);
    card.dismissChosenCompanion();
    EXPECT_EQ(session.chooseConfirmPackID(), std::nullopt);
    EXPECT_EQ(confirmation.count(), 2);
}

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

// Opening the selector island reaches every part that shows it: the overlay root mounts its slot,
// the overlay covers the screen and takes the keyboard, and the island's model presents; closing
// it leaves them all once the collapse is over.
TEST_F(ProductionComposition, TheSelectorIslandReachesTheOverlay)
{
    CompanionActivation& activation = *model->companionLifecycleParts().companionActivation;
    const DesktopOverlayPlacement& overlay = *model->desktopSubsystemParts().placement->desktopOverlay;
    ScreenInfo screen;
    screen.name = QStringLiteral("eDP-1");
    screen.frame = QRectF(0, 0, 1440, 900);
    screen.visibleFrame = QRectF(0, 28, 1440, 872);
    const auto coversWholeScreen = [&] { return overlay.overlayFrame(screen) == screen.frame; };
    const auto selectorMounted = [&] {
        return model->desktopSubsystemParts().stage->overlayRoot->mountedSlots().contains(
            QStringLiteral("companionSelector"));
    };
    ASSERT_FALSE(selectorMounted());

    activation.presentCompanionSelector();
    EXPECT_TRUE(model->desktopSubsystemParts().stage->overlayRoot->facts().selectorPresented);
    EXPECT_TRUE(model->desktopSubsystemParts().stage->overlayRoot->facts().selectorOverlayPromoted);
    EXPECT_TRUE(selectorMounted());
    EXPECT_EQ(model->desktopSubsystemParts().stage->overlayRoot->changeSpring(),
              CompanionSelectorLayerRow::spring)
        << "the rows change under the island's spring";
    EXPECT_TRUE(model->desktopAutonomyParts().desktopContext->companionSelectorOverlayPromoted());
    EXPECT_TRUE(coversWholeScreen());
    EXPECT_TRUE(overlay.overlayInteractionState().companionSelectorPromoted);
    EXPECT_TRUE(model->desktopSelectorParts().companionSelector->presented());

    activation.dismissCompanionSelector();
    EXPECT_FALSE(model->desktopSelectorParts().companionSelector->presented());
    EXPECT_TRUE(selectorMounted()) << "mounted through the collapse, for the island's exit";
    clock.advance(seconds(0.5));
    EXPECT_FALSE(selectorMounted());
    EXPECT_FALSE(coversWholeScreen());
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

// The reveal's slot mounts only while "rewardRevealV2" is "enabled", following the flag as it
// changes, and its view reads the rewards' own reveal session.
TEST_F(ProductionComposition, TheRewardRevealSlotFollowsItsFlagAndShowsTheRewardsReveals)
{
    const auto revealRow = [&] {
        const auto rows = model->desktopSubsystemParts().stage->overlayLayers->rows(OverlayLayerPlace::root);
        const auto row = std::find_if(rows.begin(), rows.end(), [](const OverlayLayerRegistry::Row& r) {
            return r.layer.name == QStringLiteral("rewardReveal");
        });
        return row == rows.end() ? std::optional<OverlayLayerRegistry::Row>{} : std::optional{*row};
    };
    const auto revealEnabled = [&] { return revealRow() && revealRow()->present; };
    ASSERT_TRUE(revealRow());
    EXPECT_EQ(revealRow()->layer.model, model->rewardsSubsystemParts().reveal->overlay.get());
    EXPECT_FALSE(revealEnabled()) << "off by default";
    for (const auto& [availability, enabled] : {std::pair{PlumoraFeatureAvailability::enabled, true},
                                                std::pair{PlumoraFeatureAvailability::visibleDisabled, false},
                                                std::pair{PlumoraFeatureAvailability::enabled, true},
                                                std::pair{PlumoraFeatureAvailability::off, false}}) {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.rewardRevealV2 = availability;
        model->settingsParts().settings->setFeatureFlags(flags);
        EXPECT_EQ(revealEnabled(), enabled) << rawValue(availability).toStdString();
    }

    ASSERT_NE(model->rewardsSubsystemParts().reveal->overlay.get(), nullptr);
    EXPECT_EQ(model->rewardsSubsystemParts().reveal->overlay->face(), "");
    model->rewardLedgerParts().rewardReveal->present({.idempotencyKey = QStringLiteral("shown")});
    EXPECT_EQ(model->rewardsSubsystemParts().reveal->overlay->face(), "box");
}

// The tray's developer entry opens the island, and only in developer mode.
TEST_F(ProductionComposition, TheTrayEntryForTheSelectorFollowsDeveloperMode)
{
    ShellStartUpServices startUp{clock, paths};
    const ShellModelParts parts = startUp.partsOf(*model);
    EXPECT_EQ(parts.companions.companionSelectorEntryOffered(), model->menuParts().menu->devTabEnabled());
    parts.companions.presentCompanionSelector();
    EXPECT_TRUE(model->menuParts().menu->companionSelectorPresented());
}

// The tray's browser workspace entry is offered exactly in developer mode.
TEST_F(ProductionComposition, TheTrayEntryForTheBrowserWorkspaceFollowsDeveloperMode)
{
    ShellStartUpServices startUp{clock, paths};
    const ShellModelParts parts = startUp.partsOf(*model);
    EXPECT_EQ(parts.browserWorkspace.browserWorkspaceEntryOffered(),
              model->menuParts().menu->devTabEnabled());
}

// The home route shows the companion card.
TEST_F(ProductionComposition, TheHomeRouteShowsTheCompanionCard)
{
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    EXPECT_EQ(pages.page(PlumoraMenuRoute::ofTab(PlumoraMenuTab::home)), MenuHomeParts::homePage());
    EXPECT_EQ(pages.pageModel(MenuHomeParts::homePage()),
              model->menuPagesSubsystemParts().home->homeCard.get());
}

// The chat's companion badge shows the live picture normalised: a 100 by 50 figure on a square
// of 124.
TEST_F(ProductionComposition, TheChatBadgeShowsTheNormalisedPicture)
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 20; y < 70; ++y)
        for (int x = 30; x < 130; ++x)
            picture.setPixelColor(x, y, Qt::darkCyan);

    model->companionParts().companionScene->setCompanionPreviewImage(picture);

    EXPECT_EQ(model->desktopInteractionParts().desktopChatComposer->companionBadgePicture().image.size(),
              QSize(124, 124));
}

// One part the shell is handed: what it got and the model's own part, both as the type the shell
// holds, so a part seen through one of its interfaces compares equal.
struct PartRow
{
    const char* name;
    const void* part;
    const void* expected;
};
template <typename Held, typename Part> PartRow row(const char* name, Held* part, Part* expected)
{
    return {name, part, static_cast<Held*>(expected)};
}

// Each of the shell's parts is the model's own part of that name, so a hand-over to the wrong
// part fails its row. Analytics, diagnostics and the secret writes are the caller's own, passed
// through unchanged.
TEST_F(ProductionComposition, TheShellGetsEachPartOfTheModel)
{
    ShellStartUpServices startUp{clock, paths};
    const ShellModelParts parts = startUp.partsOf(*model);
    AppModel& m = *model;
    MenuParts& menu = m.menuParts();
    const PartRow members[] = {
        row("model", &parts.model, &m.lifecycle()),
        row("analytics", &parts.analytics, &startUp.analytics),
        row("diagnostics", &parts.diagnostics, &startUp.diagnostics),
        row("secretWrites", &parts.secretWrites, &startUp.secretWrites),
        row("interaction", &parts.interaction, m.desktopInteractionParts().desktopInteraction.get()),
        row("screensaverRest", &parts.screensaverRest, &m.desktopAutonomyParts().autonomy->restAndWake()),
        row("chat", &parts.chat, m.chatParts().chatSession.get()),
        row("links", &parts.links, m.accountParts().account.get()),
        row("overlay", &parts.overlay, &(*m.desktopSubsystemParts().placement->desktopOverlay)),
        row("menu", &parts.menu, menu.menu.get()),
        row("menuView.menu", parts.menuView.menu, menu.menu.get()),
        row("menuView.scaffold", parts.menuView.scaffold, menu.menuScaffold.get()),
        row("menuView.releaseNotes", parts.menuView.releaseNotes, menu.menuReleaseNotes.get()),
        row("menuView.header", parts.menuView.header, menu.menuHeader.get()),
        row("menuView.access", parts.menuView.access, m.stateParts().access.get()),
        row("menuView.status", parts.menuView.status, m.settingsParts().status.get()),
        row("status", &parts.status, m.settingsParts().status.get()),
        row("placement", &parts.placement, m.desktopSubsystemParts().placement->placement.get()),
        row("companions", &parts.companions, m.companionLifecycleParts().companionActivation.get()),
        row("tray.browserWorkspace <- browser", &parts.browserWorkspace,
            m.browserParts().workspaceWindow.get()),
        row("camera", &parts.camera, m.cameraParts().camera.get()),
    };
    for (const auto& [name, part, expected] : members) {
        EXPECT_NE(part, nullptr) << "the shell's " << name << " is missing";
        EXPECT_EQ(part, expected) << "the shell's " << name << " is another part";
    }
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

// The overlay's views draw the model's own parts, each under its name.
TEST_F(ProductionComposition, TheOverlayGetsEachPartItsViewsDraw)
{
    const DesktopOverlayParts parts = appModelOverlayParts(*model);
    AppModel& m = *model;
    DesktopStageParts& stage = *m.desktopSubsystemParts().stage;
    DesktopInteractionParts& interaction = m.desktopInteractionParts();
    const std::tuple<const char*, const void*, const void*> members[] = {
        {"companionStage", parts.companionStage, m.companionParts().companionScene.get()},
        {"companionPosition", parts.companionPosition, stage.desktopStage->positionModel()},
        {"stageModel", parts.stageModel, stage.desktopStage.get()},
        {"rootState", parts.rootState, stage.overlayRoot.get()},
        {"stageState", parts.stageState, stage.desktopStageState.get()},
        {"sleepZBursts", parts.sleepZBursts, stage.sleepZBursts.get()},
        {"progressionDisplay", parts.progressionDisplay, m.stateParts().progressionDisplay.get()},
        {"progression", parts.progression, m.progressionParts().progression.get()},
        {"desktopChatComposer", parts.desktopChatComposer, interaction.desktopChatComposer.get()},
        {"desktopInteraction", parts.desktopInteraction, interaction.desktopInteraction.get()},
        {"cursorAttentionTracker", parts.cursorAttentionTracker, interaction.cursorAttentionTracker.get()},
        {"chatNookControls", parts.chatNookControls,
         static_cast<DesktopChatNookControls*>(interaction.desktopInteraction.get())},
    };
    for (const auto& [name, part, expected] : members) {
        EXPECT_NE(part, nullptr) << "the overlay's " << name << " is missing";
        EXPECT_EQ(part, expected) << "the overlay's " << name << " is another part";
    }
}

// The tray's panel as the shell's connections drive it: what it was asked, and a close's
// completion run at once, as a panel already hidden runs it.
class RecordingMenuPanel final : public QObject, public MenuPanelHost
{
public:
    void showMenuPanel() override { ++shows; }
    void closeMenuPanel(std::function<void()> completion) override
    {
        ++closes;
        if (completion)
            completion();
    }
    void focusMenuPanelInteraction() override {}
    void resetMenuPanelToDefault() override {}
    bool shouldPersistGuestLoginMenu() const override { return false; }
    int shows = 0;
    int closes = 0;
};

// One part's request for the panel, sent from that part.
struct PanelRequest
{
    const char* name;
    void (*send)(AppModel&);
    int shows;
    int closes;
};

const PanelRequest panelRequests[] = {
    {"account -> show", [](AppModel& m) { Q_EMIT m.accountParts().account->menuPanelShowRequested(); }, 1, 0},
    {"desktop interaction -> show",
     [](AppModel& m) { Q_EMIT m.desktopInteractionParts().desktopInteraction->menuPanelShowRequested(); }, 1,
     0},
    {"settings controller -> show",
     [](AppModel& m) { Q_EMIT m.settingsParts().settingsController->menuPanelShowRequested(); }, 1, 0},
    {"settings controller -> close before the update check",
     [](AppModel& m) {
         Q_EMIT m.settingsParts().settingsController->menuPanelCloseRequestedBeforeUpdateCheck();
     },
     0, 1},
    {"home card -> close",
     [](AppModel& m) { Q_EMIT m.menuPagesSubsystemParts().home->homeCard->menuPanelCloseRequested(); }, 0, 1},
    {"settings page -> close",
     [](AppModel& m) { Q_EMIT m.settingsPageParts().page->menuPanelCloseRequested(); }, 0, 1},
    {"onboarding cancel -> close",
     [](AppModel& m) { m.onboardingParts().lifecycle->cancelCompanionOnboarding(false); }, 0, 1},
    {"onboarding sign-in prompt -> show",
     [](AppModel& m) { Q_EMIT m.onboardingParts().lifecycle->menuPanelShowRequested(); }, 1, 0},
};

// Every part that asks for the tray's panel reaches it through the shell's connections, and
// asks for what it means: a missing connection or a show sent as a close fails its row.
TEST_F(ProductionComposition, EveryRequestForThePanelReachesIt)
{
    RecordingMenuPanel panel;
    connectMenuPanelRequests(*model, panel, panel);
    for (const PanelRequest& request : panelRequests) {
        panel.shows = 0;
        panel.closes = 0;
        request.send(*model);
        EXPECT_EQ(panel.shows, request.shows) << request.name;
        EXPECT_EQ(panel.closes, request.closes) << request.name;
    }
}

// The one progression sync service, over the progression client with its 12-second limit.
TEST_F(ProductionComposition, TheProgressionSyncServiceUsesTheProgressionClient)
{
    const auto* sync =
        dynamic_cast<const SupabaseV1ProgressionSyncService*>(model->stateParts().progressionSync.get());
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(sync->client(), nullptr);
    EXPECT_EQ(sync->client(), model->stateParts().backendClients.client(BackendAdapter::progressionSync));
    EXPECT_EQ(sync->client()->requestTimeout(), std::chrono::seconds(12));
}

// The wallet's load goes over the token shop's client, with its 10-second limit, and brings the
// local backend's balance for the signed-in user into the shop's state.
TEST_F(ProductionComposition, TheWalletLoadUsesTheTokenShopClient)
{
    ShopWalletLoader& loader = *model->shopParts().walletLoader;
    EXPECT_EQ(model->shopParts().walletLoader.get(), &loader);
    ASSERT_NE(loader.service(), nullptr);
    const std::shared_ptr<BackendClient> client =
        model->stateParts().backendClients.client(BackendAdapter::tokenShop);
    EXPECT_EQ(loader.service()->client(), client);
    EXPECT_EQ(client->requestTimeout(), std::chrono::seconds(10));

    const QString adaId = backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
    waitForTaskResult(
        client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
    model->stateParts().access->setUserProfile(
        {.id = adaId, .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.questRewardBundle = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    waitForTaskResult(
        client->invokeFunction(QStringLiteral("progression-grants"),
                               Json{{"grants", {{{"idempotencyKey", "earned"}, {"tokenDelta", 25}}}}}));

    loader.refreshWallet(false);
    ASSERT_TRUE(waitUntil([this] { return !model->stateParts().shop->walletLoading(); }));
    EXPECT_EQ(model->stateParts().shop->tokenBalance(), 25);
}

// The friends service goes over the friends client, with its 12-second limit, and reaches the
// local backend's friends functions for the signed-in user.
TEST_F(ProductionComposition, TheFriendsServiceUsesTheFriendsClientAndReachesTheLocalBackend)
{
    SupabaseFriendsService& friends = *model->socialParts().friendsService;
    const std::shared_ptr<BackendClient> client =
        model->stateParts().backendClients.client(BackendAdapter::friends);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(friends.client(), client);
    EXPECT_EQ(client->requestTimeout(), std::chrono::seconds(12));

    backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
    waitForTaskResult(
        client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
    bool listed = false;
    startTask(clock, nullptr, QStringLiteral("list friendships"), [&](TaskContext context) -> QCoro::Task<> {
        listed = (co_await friends.listFriendships(context)).empty();
    });
    ASSERT_TRUE(waitUntil([&] { return listed; }));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_friendships")).size(), 1u);
    // The friends' channels ride on the one realtime connection the community chat opens.
    ASSERT_NE(friends.realtime(), nullptr);
    EXPECT_EQ(friends.realtime(), model->socialParts().realtimeClient);
}

// The sync part syncs through that one service, and the account's sign-in and sign-out start
// and cancel it.
TEST_F(ProductionComposition, TheProgressionSyncPartUsesTheOneServiceAndServesTheAccount)
{
    ProgressionSync& sync = *model->progressionSyncParts().sync;
    EXPECT_EQ(&sync.service(), model->stateParts().progressionSync.get());
    model->stateParts().access->setUserProfile(
        {.id = QStringLiteral("ada"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    AccountModel& account = *model->accountParts().account;
    Q_EMIT account.progressionSyncRequested();
    ASSERT_TRUE(waitUntil([&] { return sync.hasReconciled(QStringLiteral("ada")); }));
    Q_EMIT account.progressionSyncCancelRequested();
    EXPECT_FALSE(sync.hasReconciled(QStringLiteral("ada")));
}

// The quests card coming into view reloads the wallet: the chip shows the local backend's balance.
TEST_F(ProductionComposition, TheQuestsCardComingIntoViewLoadsTheWallet)
{
    const std::shared_ptr<BackendClient> client =
        model->stateParts().backendClients.client(BackendAdapter::tokenShop);
    const QString adaId = backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
    waitForTaskResult(
        client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
    model->stateParts().access->setUserProfile(
        {.id = adaId, .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.questRewardBundle = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    waitForTaskResult(
        client->invokeFunction(QStringLiteral("progression-grants"),
                               Json{{"grants", {{{"idempotencyKey", "earned"}, {"tokenDelta", 40}}}}}));

    DailyQuestsCardModel& card = *model->menuPagesSubsystemParts().quests->card;
    card.cardShown();
    ASSERT_TRUE(waitUntil([&] { return model->stateParts().shop->tokenBalance() == 40; }))
        << model->stateParts().shop->tokenBalance();
    EXPECT_EQ(card.balance(), 40);
    card.cardHidden();
}

// A remote flag that switches quests or the shop off returns the menu from that page to home.
TEST_F(ProductionComposition, AFeatureSwitchedOffRemotelyLeavesItsMenuPage)
{
    // Signed in and let in: home is not locked.
    const PlumoraUserProfile ada{.id = QStringLiteral("ADA-1"), .isAuthenticated = true};
    model->stateParts().access->setUserProfile(ada);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(ada, false));
    MenuRoutingModel& menu = *model->menuParts().menu;
    RemoteFeatureFlagOverrides& overrides = *model->settingsParts().remoteFeatureFlags;
    menu.forceActiveMenuTab(PlumoraMenuTab::quests);
    Q_EMIT overrides.tokenShopSwitchedOff();
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::quests) << "the shop's page is not the one shown";
    Q_EMIT overrides.questsSwitchedOff();
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::home);
    menu.forceActiveMenuTab(PlumoraMenuTab::shop);
    Q_EMIT overrides.tokenShopSwitchedOff();
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::home);
}

// The quests feature on, as a configuration that enables it gives it.
class ProductionCompositionWithQuests : public ProductionComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        ProductionComposition::SetUp();
    }
};

TEST_F(ProductionCompositionWithQuests, ResolvingASignedInUsersLedgerWritesDayOneOfTheJourney)
{
    model->stateParts().access->setUserProfile(
        {.id = QStringLiteral("ADA-1"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    model->stateParts().userState->resolvedMissionLedgerState(clock.now(), QTimeZone::utc());

    const std::optional<Json> stored = defaults->json(UserStateKeys::missionLedgerState);
    ASSERT_TRUE(stored);
    EXPECT_EQ(UserStateKeys::missionLedgerState, "plumora.missionLedgerStateByUserKey");
    ASSERT_TRUE(stored->contains("ADA-1")) << stored->dump();
    const Json& day = stored->at("ADA-1").at("dailyMissionSet");
    EXPECT_EQ(day.at("tutorialDay"), 1);
    EXPECT_EQ(day.at("missions").at(0).at("id"), "d1-adopt");
}

// The person's calendar is the system's, read at each use: the reward ledger's days and the
// quests card's countdown to midnight follow a change of time zone while the program runs.
TEST_F(ProductionComposition, TheDatedPartsFollowTheSystemsTimeZone)
{
    const SavedEnvironment savedZone({"TZ"});
    clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(11, 30), QTimeZone::utc()));
    const RewardsContext& rewards = model->rewardLedgerParts().context;
    DailyQuestsCountdown& countdown = *model->menuPagesSubsystemParts().quests->card->countdown();
    struct Zone
    {
        const char* name;
        const char* day;
        const char* countdown;
    };
    for (const Zone zone : {Zone{"Pacific/Kiritimati", "2026-03-11", "22h 30m until reset"},
                            Zone{"Pacific/Pago_Pago", "2026-03-10", "23h 30m until reset"}}) {
        qputenv("TZ", zone.name);
        countdown.setActive(false);
        countdown.setActive(true);
        EXPECT_EQ(rewards.localDayKey(clock.now()), QString::fromLatin1(zone.day)) << zone.name;
        EXPECT_EQ(countdown.text(), QString::fromLatin1(zone.countdown)) << zone.name;
    }
}

// The bug report pastes the picture another program put on the desktop's clipboard.
TEST_F(ProductionComposition, TheBugReportPastesThePlatformClipboardsPicture)
{
    auto& pasteboard = static_cast<SimPasteboard&>(*platform.pasteboard);
    BugReportController& report = *model->settingsParts().bugReport;
    EXPECT_FALSE(report.attachFeedbackImageFromClipboard());

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    pasteboard.setImage(picture);
    ASSERT_TRUE(report.attachFeedbackImageFromClipboard());
    const auto png = model->settingsParts().status->bugReportAttachmentData();
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(QImage::fromData(*png).size(), QSize(3, 2));
}

} // namespace
} // namespace plumora::testing
