#pragma once

#include "PlumoraApp/AppModel/AppModelEnvironment.h"
#include "PlumoraServices/Backend/BackendClientSet.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {
class CompanionSessionBridge;
class OverlayHost;
class PackSoundBank;
class SpineEventAudioPlayer;
} // namespace plumora

// Parts: one include per part.
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

#include "PlumoraApp/Access/AccessModel.h"

#include "PlumoraApp/Shop/ShopStateModel.h"

#include "PlumoraApp/Nook/NookPresentationModel.h"

#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"

#include "PlumoraApp/Progression/ProgressionDisplayModel.h"

#include "PlumoraApp/UserState/UserStateModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"

#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"

#include "PlumoraApp/Chat/CompanionIdentityStore.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"

#include "PlumoraApp/Desktop/Stage/DesktopChatNeighbour.h"

#include "PlumoraApp/Desktop/Stage/DesktopNookNeighbour.h"

#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"

#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"

#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"

#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"

#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"

#include "PlumoraApp/Menu/MenuScaffoldModel.h"

#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"

#include "PlumoraApp/Menu/MenuHeaderModel.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"

#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"

#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"

#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"

#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"

#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"

#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"

#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/SupabaseAccountServices.h"
#include "PlumoraApp/AppModel/AccountMenuBridge.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include "PlumoraApp/AppModel/CompanionFigureBridge.h"

#include "PlumoraApp/AppModel/CompanionAnimationTextBridges.h"

#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"

#include "PlumoraApp/AppModel/CompanionSwitchBridge.h"

#include "PlumoraApp/AppModel/CompanionAnimationChoiceBridge.h"

#include "PlumoraApp/AppModel/CompanionConversationFlagsBridge.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"

#include "PlumoraApp/Chat/CompanionChatServices.h"

#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"

#include "PlumoraApp/Social/Community/CommunityChatController.h"

#include "PlumoraApp/AppModel/CommunityChatBridges.h"

#include "PlumoraApp/Social/Community/CommunityChatBackendBridge.h"

#include "PlumoraServices/Backend/RealtimeClient.h"

#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"

#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"

#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"

#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"

#include "PlumoraApp/AppModel/CompanionOrchestrationBridge.h"

#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"

#include "PlumoraApp/Desktop/Responses/DesktopLiveTimeline.h"

#include "PlumoraApp/Speech/CompanionSpeechController.h"

#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"

#include "PlumoraApp/AppModel/CompanionSpeechBridge.h"

#include "PlumoraApp/AppModel/NotchPlacementBridge.h"

#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

#include "PlumoraApp/Desktop/Interaction/DesktopChatHistorySteps.h"

#include "PlumoraApp/AppModel/DesktopChatTurnBridges.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"

#include "PlumoraApp/AppModel/DesktopChatComposerBridges.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"

#include "PlumoraApp/AppModel/CompanionSystemPromptSource.h"

#include "PlumoraApp/AppModel/DesktopChatNookBridges.h"

#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/AppModel/DesktopAutonomyBridges.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/AppModel/DesktopAutonomyLocomotionBridges.h"

#include "PlumoraApp/AppModel/AmbientCommentaryFactsBridge.h"

#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"

#include "PlumoraApp/AppModel/BrowserAwarenessPresentationBridge.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"

#include "PlumoraApp/AppModel/CompanionLifecycleBridges.h"
#include "PlumoraApp/AppModel/CompanionSwapStageBridge.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"

#include "PlumoraApp/AppModel/SnapPerchWiring.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"

#include "PlumoraApp/AppModel/LocomotionRequestsBridge.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"

#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraServices/Backend/SupabaseFeedbackService.h"

#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"

#include "PlumoraApp/AppModel/DesktopActivityRoutinesBridge.h"
#include "PlumoraApp/AppModel/DesktopAttentionBridges.h"
#include "PlumoraApp/AppModel/DesktopInteractionPointerWiring.h"
#include "PlumoraApp/AppModel/DesktopStageAutonomyBridges.h"
#include "PlumoraApp/AppModel/NotchPresenceBridges.h"
#include "PlumoraApp/AppModel/RenderClockWakeLink.h"
#include "PlumoraApp/AppModel/SpeechCaptureBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"

#include "PlumoraApp/AppModel/DesktopInteractionTapBridges.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"
// [parts: includes] add yours above this line
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"

namespace plumora {

// The hub of the application model: builds every part from the environment it is given, hands
// each part the services and the other parts it needs, and exposes them to the views. It holds
// no logic of its own; an operation lives on the part that owns its state. `main` builds the one
// model; nothing reaches it through a global.
//
// Adding a part (one line in each marked block, so parallel additions merge as unions): the
// include above, the CONSTANT property, the accessor, the member (declared in construction
// order: members are destroyed in reverse, so a part dies before the parts it was handed), and
// its construction in AppModel.cpp.
class AppModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built once by main and handed to the views")
    // The status line, the updater's state and the bug report form.
    Q_PROPERTY(plumora::AppStatusModel* status READ status CONSTANT)
    // The global settings, permissions, launch at login and feature availability.
    Q_PROPERTY(plumora::AppSettingsModel* settings READ settings CONSTANT)
    // The profile, the access gate's verdict and whether companion features are unlocked.
    Q_PROPERTY(plumora::AccessModel* access READ access CONSTANT)
    // The token wallet and the shop's state.
    Q_PROPERTY(plumora::ShopStateModel* shop READ shop CONSTANT)
    // The nook's presentation under the notch.
    Q_PROPERTY(plumora::NookPresentationModel* nook READ nook CONSTANT)
    // The community chat's state and whether its composer may send.
    Q_PROPERTY(plumora::CommunityChatStateModel* communityChat READ communityChat CONSTANT)
    // The menu panel's tabs and routes, and its open and close bookkeeping.
    Q_PROPERTY(plumora::MenuRoutingModel* menu READ menu CONSTANT)
    // The floating pet and sleep effects.
    Q_PROPERTY(plumora::ProgressionDisplayModel* progressionDisplay READ progressionDisplay CONSTANT)
    // Each signed-in user's care, progression, inventory and ledgers, and the care warnings.
    Q_PROPERTY(plumora::UserStateModel* userState READ userState CONSTANT)
    // The companion: packs, selected pack, scenes, playback and its runtime state.
    Q_PROPERTY(plumora::CompanionSceneModel* companionScene READ companionScene CONSTANT)
    // Every animation the companion plays goes through it.
    Q_PROPERTY(plumora::CompanionPlaybackModel* companionPlayback READ companionPlayback CONSTANT)
    // Choosing the companion and loading its scenes.
    Q_PROPERTY(plumora::CompanionPackSelection* companionSelection READ companionSelection CONSTANT)
    // The desktop chat beside the companion: bubbles, reply preview, composer.
    Q_PROPERTY(plumora::DesktopChatModel* desktopChat READ desktopChat CONSTANT)
    // Whether the companion speaks, and stopping it.
    Q_PROPERTY(plumora::CompanionSpeechStateModel* companionSpeech READ companionSpeech CONSTANT)
    // The companion's place and motion on the desktop stage.
    Q_PROPERTY(plumora::DesktopStageModel* desktopStage READ desktopStage CONSTANT)
    // Desktop or notch, the moves between them and the activation banner.
    Q_PROPERTY(plumora::PlacementModel* placement READ placement CONSTANT)
    // How often the companion moves and comments on its own.
    Q_PROPERTY(plumora::TalkativenessModel* talkativeness READ talkativeness CONSTANT)
    // The clock that time-driven looks (a breathing light, a scroll thumb's fade) follow.
    Q_PROPERTY(plumora::PlumoraViewClock* viewClock READ viewClock CONSTANT)
    // The menu panel's scaffold: the page of the active route, the sign-in gate, the entrance.
    Q_PROPERTY(plumora::MenuScaffoldModel* menuScaffold READ menuScaffold CONSTANT)
    // The release notes the panel shows on their route, and their loading.
    Q_PROPERTY(plumora::MenuReleaseNotesModel* menuReleaseNotes READ menuReleaseNotes CONSTANT)
    // The panel's header: tab bar, drag handle and hint, drag of the panel by its header.
    Q_PROPERTY(plumora::MenuHeaderModel* menuHeader READ menuHeader CONSTANT)
    // Which clip of the active pack shows a meaning: role groups, idles, conversation poses.
    Q_PROPERTY(plumora::CompanionAnimationResolution* animationResolution READ animationResolution CONSTANT)
    // What the overlay root mounts, and the screensaver that holds deliveries back.
    Q_PROPERTY(plumora::OverlayRootState* overlayRoot READ overlayRoot CONSTANT)
    Q_PROPERTY(plumora::CompanionAnimationParts* animationParts READ animationParts CONSTANT)
    // What the desktop stage computed for its layers.
    Q_PROPERTY(plumora::DesktopCompanionStageState* desktopStageState READ desktopStageState CONSTANT)
    // The notch dashboard's values for every frame.
    Q_PROPERTY(plumora::NotchOverlayDashboardModel* notchDashboard READ notchDashboard CONSTANT)
    // Draws the sleep Z bursts of the desktop and the notch.
    Q_PROPERTY(plumora::SleepZBurstSource* sleepZBursts READ sleepZBursts CONSTANT)
    // Signing in and out, the sign-in page's state, the profile photo and name.
    Q_PROPERTY(plumora::AccountModel* account READ account CONSTANT)
    // Opening the community chat, keeping it in step with the backend, sending, mentions.
    Q_PROPERTY(
        plumora::CommunityChatController* communityChatController READ communityChatController CONSTANT)
    // Presence lines and the companion's moments for what the user is doing.
    Q_PROPERTY(plumora::CompanionPresenceMoments* presenceMoments READ presenceMoments CONSTANT)
    // The companion's one speech at a time: spoken replies, mouthed notch phrases and thoughts.
    Q_PROPERTY(plumora::CompanionSpeechController* speechController READ speechController CONSTANT)
    // The desktop chat turn: sending to the companion, the streamed reply, stop, tool activity.
    Q_PROPERTY(plumora::DesktopInteractionController* desktopInteraction READ desktopInteraction CONSTANT)
    // The desktop chat composer beside the companion: its bar, draft per target and attachments.
    Q_PROPERTY(plumora::DesktopChatComposerModel* desktopChatComposer READ desktopChatComposer CONSTANT)
    // The voice switch, volume and mute.
    Q_PROPERTY(plumora::CompanionVoiceOutputControl* voiceOutput READ voiceOutput CONSTANT)
    // The docked chat nook over the desktop composer: its place, drags, resting and transcript.
    Q_PROPERTY(plumora::DesktopChatNookModel* desktopChatNook READ desktopChatNook CONSTANT)
    // What the companion does on its own: the roaming loop, its gates, behaviour choice.
    Q_PROPERTY(plumora::DesktopAutonomyController* autonomy READ autonomy CONSTANT)
    // Walks, turns, Dock hops, stage presence and walks to the next display of the desktop figure.
    Q_PROPERTY(plumora::DesktopLocomotionController* desktopLocomotion READ desktopLocomotion CONSTANT)
    // Activating companions from the menu's switcher and the selector island.
    Q_PROPERTY(plumora::CompanionActivation* companionActivation READ companionActivation CONSTANT)
    // The developer's inspector of the live figure and the reaction audit.
    Q_PROPERTY(plumora::CompanionInspector* companionInspector READ companionInspector CONSTANT)
    // The settings page's operations: context sharing, launch at login, permissions, updates, diagnostics.
    Q_PROPERTY(plumora::AppSettingsController* settingsController READ settingsController CONSTANT)
    // The settings page's feedback form: pasted image and send.
    Q_PROPERTY(plumora::BugReportController* bugReport READ bugReport CONSTANT)
    // The user's petting counts for the companion.
    Q_PROPERTY(plumora::CompanionStatsModel* companionStats READ companionStats CONSTANT)
    // Feeding the active companion from the account's food stock.
    Q_PROPERTY(plumora::InventoryFeeding* inventoryFeeding READ inventoryFeeding CONSTANT)
    // Speech input's listening state and its stop.
    Q_PROPERTY(plumora::SpeechCaptureSession* speechCapture READ speechCapture CONSTANT)
    // Samples the pointer for petting and the gaze while the stage's radial layer shows it.
    Q_PROPERTY(
        plumora::DesktopCursorAttentionTracker* cursorAttentionTracker READ cursorAttentionTracker CONSTANT)
    // The onboarding coachmark beside the companion (the onboarding sets its line).
    Q_PROPERTY(plumora::DesktopOnboardingCoachmarkLook* onboardingCoachmark READ onboardingCoachmark CONSTANT)
    // [parts: properties] add yours above this line

public:
    explicit AppModel(const AppModelEnvironment& environment, QObject* parent = nullptr);
    ~AppModel() override;

    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    const AppModelEnvironment& environment() const { return m_environment; }
    // Each backend adapter's client, made once with its request time-out.
    const BackendClientSet& backendClients() const { return m_backendClients; }

    AppStatusModel* status() const { return m_status.get(); }
    AppSettingsModel* settings() const { return m_settings.get(); }
    AccessModel* access() const { return m_access.get(); }
    ShopStateModel* shop() const { return m_shop.get(); }
    NookPresentationModel* nook() const { return m_nook.get(); }
    CommunityChatStateModel* communityChat() const { return m_communityChat.get(); }
    MenuRoutingModel* menu() const { return m_menu.get(); }
    ProgressionDisplayModel* progressionDisplay() const { return m_progressionDisplay.get(); }
    UserStateModel* userState() const { return m_userState.get(); }
    CompanionSceneModel* companionScene() const { return m_companionScene.get(); }
    CompanionPlaybackModel* companionPlayback() const { return m_companionPlayback.get(); }
    CompanionPackSelection* companionSelection() const { return m_companionSelection.get(); }
    CompanionIdentityStore* companionIdentity() const { return m_companionIdentity.get(); }
    DesktopChatModel* desktopChat() const { return m_desktopChat.get(); }
    CompanionSpeechStateModel* companionSpeech() const { return m_companionSpeech.get(); }
    DesktopStageModel* desktopStage() const { return m_desktopStage.get(); }
    DesktopTravelPlanner& desktopTravel() const { return *m_desktopTravel; }
    PlacementModel* placement() const { return m_placement.get(); }
    // The overlay's frame and visibility, for the shell's overlay controller.
    DesktopOverlayPlacement& desktopOverlay() const { return *m_desktopOverlay; }
    DesktopInteractionGuard& desktopInteractionGuard() const { return *m_desktopInteractionGuard; }
    DesktopResponseController& desktopResponses() const { return *m_desktopResponses; }
    DesktopLandingController& desktopLanding() const { return *m_desktopLanding; }
    TalkativenessModel* talkativeness() const { return m_talkativeness.get(); }
    PlumoraViewClock* viewClock() const { return m_viewClock.get(); }
    MenuScaffoldModel* menuScaffold() const { return m_menuScaffold.get(); }
    MenuReleaseNotesModel* menuReleaseNotes() const { return m_menuReleaseNotes.get(); }
    MenuHeaderModel* menuHeader() const { return m_menuHeader.get(); }
    CompanionAnimationResolution* animationResolution() const { return m_animationResolution.get(); }
    OverlayRootState* overlayRoot() const { return m_overlayRoot.get(); }
    CompanionAnimationParts* animationParts() const { return m_animationParts.get(); }
    DesktopCompanionStageState* desktopStageState() const { return m_desktopStageState.get(); }
    NotchOverlayDashboardModel* notchDashboard() const { return m_notchDashboard.get(); }
    SleepZBurstSource* sleepZBursts() const { return m_sleepZBursts.get(); }
    CompanionSpeechPlaybackController* speechPlayback() const { return m_speechPlayback.get(); }
    CompanionSpeechRecognitionControlling* speechRecognizer() const { return m_speechRecognizer.get(); }
    AccountModel* account() const { return m_account.get(); }
    // What a companion switch resets beyond the selection; its table takes the later owners.
    CompanionSwitchBridge& companionSwitch() const { return *m_companionSwitch; }
    // The desktop figure as the animation parts see it; takes locomotion's and autonomy's parts.
    CompanionFigureBridge& companionFigure() const { return *m_companionFigure; }
    // The conversation flags the animation parts read; takes the voice input's part.
    CompanionConversationFlagsBridge& conversationFlags() const { return *m_conversationFlags; }
    CompanionChatServices* chatServices() const { return m_chatServices.get(); }
    // The open conversation with the active companion; null without the chat history's secrets.
    CompanionChatSessionController* chatSession() const { return m_chatSession.get(); }
    CommunityChatController* communityChatController() const { return m_communityChatController.get(); }
    // Speech synthesis of the companion's lines (timed speech for lip sync, or audio).
    ElevenLabsSpeechService* speechSynthesis() const { return m_speechSynthesis.get(); }
    // The companion held up by the user: lift, hold and swing clips, and the clip opening a throw.
    DesktopPickupHold& desktopPickupHold() const { return *m_desktopPickupHold; }
    DesktopThrowFlight& desktopThrowFlight() const { return *m_desktopThrowFlight; }
    // Scheduled rest, sleep and waking.
    CompanionRestController& companionRest() const { return *m_companionRest; }
    // The companion's next walk on its own.
    DesktopTravelChooser& desktopTravelChooser() const { return *m_desktopTravelChooser; }
    // The orchestration the desktop parts reach; takes the parts of placement and speech.
    CompanionOrchestrationBridge& companionOrchestration() const { return *m_companionOrchestration; }
    CompanionPresenceMoments* presenceMoments() const { return m_presenceMoments.get(); }
    CompanionSpeechController* speechController() const { return m_speechController.get(); }
    DesktopInteractionController* desktopInteraction() const { return m_desktopInteraction.get(); }
    // The desktop chat's conversation across sign-in, sign-out and companion switches.
    DesktopChatHistorySteps& desktopChatHistory() const { return *m_desktopChatHistory; }
    DesktopChatComposerModel* desktopChatComposer() const { return m_desktopChatComposer.get(); }
    // Where a desktop chat message goes: the companion's chat turn, a friend or a channel.
    DesktopChatRouter* desktopChatRouter() const { return m_desktopChatRouter.get(); }
    // The shell's chat toggle (Alt double tap, the panel's chat button).
    DesktopChatRoutingBridge& desktopChatRouting() const { return *m_desktopChatRouting; }
    CompanionVoiceOutputControl* voiceOutput() const { return m_voiceOutput.get(); }
    // The chat system prompt of the next desktop chat message.
    const CompanionSystemPromptSource& systemPrompt() const { return *m_systemPrompt; }
    DesktopChatNookModel* desktopChatNook() const { return m_desktopChatNook.get(); }
    // The companion's needs and behaviour line for the signed-in user.
    CompanionDriveStore& driveStore() const { return *m_driveStore; }
    DesktopAutonomyController* autonomy() const { return m_autonomy.get(); }
    // The companion's walks, turns, Dock hops and stage presence.
    DesktopLocomotionController* desktopLocomotion() const { return m_desktopLocomotion.get(); }
    // The gates a line the companion says on its own passes.
    CompanionAmbientCommentaryGates& ambientCommentary() const { return *m_ambientCommentary; }
    AmbientCommentaryFactsBridge& ambientCommentaryFacts() const { return *m_ambientCommentaryFacts; }
    // What the user is doing, and hiding the companion on sensitive browser content.
    DesktopContextMonitor& desktopContext() const { return *m_desktopContext; }
    CompanionActivation* companionActivation() const { return m_companionActivation.get(); }
    CompanionInspector* companionInspector() const { return m_companionInspector.get(); }
    // The change between two companions on screen.
    CompanionSwapChoreography& companionSwap() const { return *m_companionSwap; }
    // The companion taken away at sign-out.
    CompanionRemoval& companionRemoval() const { return *m_companionRemoval; }
    // The swap's walks over the stage until locomotion and autonomy take them over.
    CompanionSwapStageBridge& companionSwapStage() const { return *m_companionSwapStage; }
    // Window tops as platforms, the drag's snap preview and perches on windows.
    DesktopSpatialCatalog& desktopSpatialCatalog() const { return *m_desktopSpatialCatalog; }
    DesktopSnapPreview& desktopSnapPreview() const { return *m_desktopSnapPreview; }
    DesktopSnapPerchController& desktopSnapPerch() const { return *m_desktopSnapPerch; }
    // How a gag takes the desktop figure and gives it back; ends every gag before a placement move.
    DesktopGagBracket& desktopGags() const { return *m_desktopGags; }
    // The developer's test jump and its jump lab; the tools' and a conversation's moves.
    DesktopDevTestJump& devTestJump() const { return *m_devTestJump; }
    DesktopBrainLocomotion& brainLocomotion() const { return *m_brainLocomotion; }
    AppSettingsController* settingsController() const { return m_settingsController.get(); }
    BugReportController* bugReport() const { return m_bugReport.get(); }
    // The remote feature flags laid over the resolved ones.
    RemoteFeatureFlagOverrides& remoteFeatureFlags() const { return *m_remoteFeatureFlags; }
    // Loaded after each profile load (the account's companion steps call it).
    CompanionStatsModel* companionStats() const { return m_companionStats.get(); }
    InventoryFeeding* inventoryFeeding() const { return m_inventoryFeeding.get(); }
    SpeechCaptureSession* speechCapture() const { return m_speechCapture.get(); }
    AccountCompanionLifecycleBridge& accountCompanion() const { return *m_accountCompanion; }
    // Petting the desktop companion by stroking it with the pointer.
    DesktopOrbitalPatting& orbitalPatting() const { return *m_orbitalPatting; }
    DesktopCursorAttentionTracker* cursorAttentionTracker() const { return m_cursorAttentionTracker.get(); }
    // Ctrl+V into the open desktop composer, wherever the keyboard is in the program.
    DesktopChatPasteEventMonitor& chatPasteMonitor() const { return *m_chatPasteMonitor; }
    // Hands-free speech input for the desktop chat.
    DesktopSpeechInput& speechInput() const { return *m_speechInput; }
    DesktopOnboardingCoachmarkLook* onboardingCoachmark() const { return m_onboardingCoachmark.get(); }
    // The shell's screensaver and lock observer rests and wakes the companion through it.
    ScreensaverRestHandler* screensaverRest() const { return m_notchPresence.get(); }
    // [parts: accessors] add yours above this line

    // The shell's overlay, handed to every part that rebuilds, syncs or focuses it; unset in tests.
    void setOverlayHost(OverlayHost* overlay);

    // Start-up, activation and quitting, as the shell calls them.
    ApplicationLifecycle& lifecycle() const { return *m_lifecycle; }

private:
    // The constructor's steps, in order, each in its own file (AppModel+CoreParts.cpp,
    // AppModel+DesktopLifeParts.cpp, AppModel+Wiring.cpp).
    void buildCoreParts(const AppModelEnvironment& env);
    void buildDesktopLifeParts(const AppModelEnvironment& env);
    void wireParts(const AppModelEnvironment& env);

    AppModelEnvironment m_environment;
    BackendClientSet m_backendClients;
    // The companion's animation event sounds; none without an audio output.
    std::unique_ptr<PackSoundBank> m_eventSounds;
    std::unique_ptr<SpineEventAudioPlayer> m_spineEventAudio;

    std::unique_ptr<AppStatusModel> m_status;
    std::unique_ptr<AppSettingsModel> m_settings;
    std::unique_ptr<AccessModel> m_access;
    std::unique_ptr<ShopStateModel> m_shop;
    std::unique_ptr<NookPresentationModel> m_nook;
    std::unique_ptr<CommunityChatStateModel> m_communityChat;
    std::unique_ptr<MenuRoutingModel> m_menu;
    std::unique_ptr<ProgressionDisplayModel> m_progressionDisplay;
    std::unique_ptr<UserStateModel> m_userState;
    std::unique_ptr<CompanionSceneModel> m_companionScene;
    std::unique_ptr<CompanionPlaybackModel> m_companionPlayback;
    std::unique_ptr<CompanionSpeechStateModel> m_companionSpeech;
    std::unique_ptr<CompanionIdentityStore> m_companionIdentity;
    std::unique_ptr<DesktopChatModel> m_desktopChat;
    std::unique_ptr<CompanionPackSelection> m_companionSelection;
    std::unique_ptr<DesktopStageModel> m_desktopStage;
    std::unique_ptr<DesktopTravelPlanner> m_desktopTravel;
    std::unique_ptr<DesktopChatNeighbour> m_desktopChatNeighbour;
    std::unique_ptr<DesktopNookNeighbour> m_desktopNookNeighbour;
    std::unique_ptr<PlacementModel> m_placement;
    std::unique_ptr<DesktopOverlayPlacement> m_desktopOverlay;
    std::unique_ptr<DesktopInteractionGuard> m_desktopInteractionGuard;
    std::unique_ptr<DesktopResponseController> m_desktopResponses;
    std::unique_ptr<DesktopLandingController> m_desktopLanding;
    std::unique_ptr<TalkativenessModel> m_talkativeness;
    std::unique_ptr<CompanionSessionBridge> m_companionSession;
    std::unique_ptr<PlumoraViewClock> m_viewClock;
    std::unique_ptr<MenuScaffoldModel> m_menuScaffold;
    std::unique_ptr<MenuReleaseNotesModel> m_menuReleaseNotes;
    std::unique_ptr<MenuHeaderModel> m_menuHeader;
    std::unique_ptr<CompanionAnimationResolution> m_animationResolution;
    std::unique_ptr<OverlayRootState> m_overlayRoot;
    std::unique_ptr<CompanionAnimationParts> m_animationParts;
    std::unique_ptr<BrowserAwarenessSuppressionTracker> m_suppressionTracker;
    std::unique_ptr<DesktopCompanionStageState> m_desktopStageState;
    std::unique_ptr<OverlayStageFeed> m_overlayStageFeed;
    std::unique_ptr<NotchOverlayDashboardModel> m_notchDashboard;
    std::unique_ptr<SleepZBurstSource> m_sleepZBursts;
    std::unique_ptr<CompanionSpeechPlaybackController> m_speechPlayback;
    std::unique_ptr<CompanionSpeechRecognizer> m_speechRecognizer;
    std::unique_ptr<SupabaseProfileService> m_profileService;
    std::unique_ptr<SupabaseWalletLinkService> m_walletLinkService;
    std::unique_ptr<SupabaseAccountProfileService> m_accountProfileService;
    std::unique_ptr<SupabaseAccountWalletLinkService> m_accountWalletLinkService;
    std::unique_ptr<AccountMenuBridge> m_accountMenu;
    std::unique_ptr<AccountModel> m_account;
    std::unique_ptr<CompanionFigureBridge> m_companionFigure;
    std::unique_ptr<CompanionCommentaryLinesBridge> m_companionCommentary;
    std::unique_ptr<CompanionNameBridge> m_companionName;
    std::unique_ptr<CompanionPreviewImageRefresh> m_companionPreview;
    std::unique_ptr<CompanionSwitchBridge> m_companionSwitch;
    std::unique_ptr<CompanionAnimationChoiceBridge> m_animationChoice;
    std::unique_ptr<CompanionConversationFlagsBridge> m_conversationFlags;
    std::unique_ptr<DesktopStageRenderClock> m_stageRenderClock;
    std::unique_ptr<CompanionChatServices> m_chatServices;
    std::shared_ptr<ChatHistoryDisk> m_chatHistoryDisk;
    std::unique_ptr<ChatHistoryKeychain> m_chatHistoryKeychain;
    std::unique_ptr<LocalCompanionChatStore> m_chatHistoryStore;
    std::unique_ptr<CompanionChatCloudTable> m_chatCloudCopy;
    std::unique_ptr<CompanionChatSessionController> m_chatSession;
    // The one realtime connection every listening feature shares; none without a backend.
    std::shared_ptr<RealtimeClient> m_realtimeClient;
    std::unique_ptr<SupabaseCommunityChatService> m_communityChatService;
    std::unique_ptr<CommunityChatBackendBridge> m_communityChatBackend;
    std::unique_ptr<CommunityChatMenuBridge> m_communityChatMenu;
    std::unique_ptr<CommunityChatCompanionBridge> m_communityChatCompanion;
    std::unique_ptr<CommunityChatController> m_communityChatController;
    std::unique_ptr<CommunityChatAccountBridge> m_communityChatAccount;
    // For the desktop chat router, once the hub builds it.
    std::unique_ptr<CommunityChatDesktopChatBridge> m_communityChatDesktopChat;
    std::unique_ptr<ElevenLabsSpeechService> m_speechSynthesis;
    std::unique_ptr<DesktopPickupHold> m_desktopPickupHold;
    std::unique_ptr<DesktopThrowFlight> m_desktopThrowFlight;
    std::unique_ptr<CompanionRestController> m_companionRest;
    std::unique_ptr<DesktopTravelChooser> m_desktopTravelChooser;
    std::unique_ptr<CompanionOrchestrationBridge> m_companionOrchestration;
    std::unique_ptr<ReminderRestInterruptionBridge> m_reminderRestInterruption;
    std::unique_ptr<CompanionPresenceMoments> m_presenceMoments;
    std::unique_ptr<ElevenLabsCompanionSpeechSynthesis> m_companionSpeechSynthesis;
    std::unique_ptr<CompanionSpeechController> m_speechController;
    std::unique_ptr<CompanionSpeechSurroundingsBridge> m_speechSurroundings;
    std::unique_ptr<CompanionSpeechControlBridge> m_speechControl;
    std::unique_ptr<DesktopLiveTimeline> m_desktopLiveTimeline;
    std::unique_ptr<NotchPlacementBridge> m_notchPlacement;
    std::unique_ptr<ChatTurnHostBridge> m_chatTurnHost;
    std::unique_ptr<ChatTurnContextBridge> m_chatTurnContext;
    std::unique_ptr<ChatTurnEngagementBridge> m_chatTurnEngagement;
    std::unique_ptr<DesktopInteractionController> m_desktopInteraction;
    std::unique_ptr<DesktopChatHistorySteps> m_desktopChatHistory;
    std::unique_ptr<DesktopChatRoutingBridge> m_desktopChatRouting;
    std::unique_ptr<DesktopChatRouter> m_desktopChatRouter;
    std::unique_ptr<DesktopChatComposerModel> m_desktopChatComposer;
    std::unique_ptr<CompanionVoiceOutputControl> m_voiceOutput;
    std::unique_ptr<CompanionVoiceOutputGateBridge> m_voiceOutputGate;
    std::unique_ptr<CompanionSystemPromptSource> m_systemPrompt;
    std::unique_ptr<DesktopChatNookModel> m_desktopChatNook;
    std::unique_ptr<DesktopChatNookBridge> m_desktopChatNookBridge;
    std::unique_ptr<DesktopChatStageFeed> m_desktopChatStageFeed;
    std::unique_ptr<CompanionDriveStore> m_driveStore;
    std::unique_ptr<DesktopLocomotionController> m_desktopLocomotion;
    // None without the platform's application monitor, window list and accessibility access.
    std::unique_ptr<DesktopContextMonitorCapture> m_contextCapture;
    std::unique_ptr<DesktopContextMonitor> m_desktopContext;
    std::unique_ptr<BrowserAwarenessPresentationBridge> m_browserAwarenessPresentation;
    std::unique_ptr<DesktopAutonomyController> m_autonomy;
    std::unique_ptr<DesktopAutonomyLocomotionBridge> m_autonomyLocomotion;
    std::unique_ptr<DesktopLocomotionAutonomyFactsBridge> m_locomotionAutonomyFacts;
    std::unique_ptr<DesktopLocomotionDriveBridge> m_locomotionDrive;
    std::unique_ptr<DesktopAutonomyHoldsBridge> m_autonomyHolds;
    std::unique_ptr<DesktopAutonomyPosesBridge> m_autonomyPoses;
    std::unique_ptr<DesktopAutonomyAnswersBridge> m_autonomyAnswers;
    std::unique_ptr<DesktopBootstrapBridge> m_desktopBootstrap;
    std::unique_ptr<AmbientCommentaryFactsBridge> m_ambientCommentaryFacts;
    std::unique_ptr<CompanionAmbientCommentaryGates> m_ambientCommentary;
    std::unique_ptr<CompanionSwapStageBridge> m_companionSwapStage;
    std::unique_ptr<CompanionSwapChoreography> m_companionSwap;
    std::unique_ptr<CompanionActivationGateBridge> m_companionActivationGate;
    std::unique_ptr<CompanionActivation> m_companionActivation;
    std::unique_ptr<CompanionRemoval> m_companionRemoval;
    std::unique_ptr<CompanionActivationBannerBridge> m_companionActivationBanner;
    std::unique_ptr<AccountCompanionLifecycleBridge> m_accountCompanion;
    std::unique_ptr<CompanionInspector> m_companionInspector;
    std::unique_ptr<WindowSnapTargetCatalog> m_windowSnapTargetCatalog;
    std::unique_ptr<DesktopSpatialCatalog> m_desktopSpatialCatalog;
    std::unique_ptr<DesktopSnapPreview> m_desktopSnapPreview;
    std::unique_ptr<DesktopArcTraversal> m_desktopArcTraversal;
    std::unique_ptr<DesktopSnapPerchController> m_desktopSnapPerch;
    std::unique_ptr<SnapPerchSummons> m_snapPerchSummons;
    std::unique_ptr<DesktopGagBracket> m_desktopGags;
    std::unique_ptr<DesktopDevTestJump> m_devTestJump;
    std::unique_ptr<DesktopBrainLocomotion> m_brainLocomotion;
    std::unique_ptr<DesktopConversationLocomotion> m_conversationLocomotion;
    std::unique_ptr<DesktopHobbyVenues> m_hobbyVenues;
    std::unique_ptr<LocomotionRequestsBridge> m_locomotionRequests;
    std::shared_ptr<AutostartLaunchAtLogin> m_launchAtLogin;
    std::unique_ptr<AppSettingsController> m_settingsController;
    std::unique_ptr<SettingsAccessGateBridge> m_settingsGate;
    std::unique_ptr<SettingsMenuBridge> m_settingsMenu;
    std::unique_ptr<MenuSettingsBridge> m_menuSettings;
    std::unique_ptr<RemoteFeatureFlagOverrides> m_remoteFeatureFlags;
    std::unique_ptr<RemoteFeatureFlagsBridge> m_remoteFeatureFlagsBridge;
    std::unique_ptr<SupabaseFeedbackService> m_feedbackService;
    std::unique_ptr<BugReportFactsBridge> m_bugReportFacts;
    std::unique_ptr<BugReportController> m_bugReport;
    std::unique_ptr<SupabaseInteractionService> m_interactionService;
    std::unique_ptr<CompanionStatsModel> m_companionStats;
    std::unique_ptr<DesktopAutonomyPerchingBridge> m_autonomyPerching;
    std::unique_ptr<SnapPerchMotionBridge> m_snapPerchMotion;
    std::unique_ptr<CompanionSwapResetsBridge> m_companionSwapResets;
    std::unique_ptr<CompanionSwapPresenceFactsBridge> m_companionSwapPresenceFacts;
    std::unique_ptr<LaunchAtLoginBootstrapBridge> m_launchAtLoginBootstrap;
    std::unique_ptr<InventoryFeeding> m_inventoryFeeding;
    std::unique_ptr<SpeechCaptureSession> m_speechCapture;
    std::unique_ptr<SpeechCaptureDesktopBridge> m_speechCaptureDesktop;
    std::unique_ptr<CompanionSuppressionHooksBridge> m_companionSuppressionHooks;
    std::unique_ptr<DesktopStageAutonomyBridge> m_stageAutonomy;
    std::unique_ptr<SnapPerchAutonomyBridge> m_snapPerchAutonomy;
    std::unique_ptr<RenderClockWakeLink> m_renderClockWake;
    std::unique_ptr<DesktopActivityStageBridge> m_activityStage;
    std::unique_ptr<DesktopActivityRoutinesBridge> m_activityRoutines;
    std::unique_ptr<DesktopOrbitalPatting> m_orbitalPatting;
    std::unique_ptr<DesktopCursorAttention> m_cursorAttention;
    std::unique_ptr<DesktopCursorSamplesBridge> m_cursorSamples;
    std::unique_ptr<DesktopCursorAttentionTracker> m_cursorAttentionTracker;
    std::unique_ptr<DesktopChatPasteEventMonitor> m_chatPasteMonitor;
    std::unique_ptr<DesktopSpeechInput> m_speechInput;
    std::unique_ptr<DesktopSpeechInputBridge> m_speechInputHost;
    std::unique_ptr<DesktopOnboardingCoachmarkLook> m_onboardingCoachmark;
    std::unique_ptr<NotchPresenceBridge> m_notchPresence;
    std::unique_ptr<CompanionNotchPresenceBridge> m_companionNotchPresence;
    std::unique_ptr<QueuedRestRemindersBridge> m_queuedRestReminders;
    std::unique_ptr<CompanionSpeechAutonomyBridge> m_speechAutonomy;
    std::unique_ptr<DesktopTapStageBridge> m_desktopTapStage;
    std::unique_ptr<DesktopDragReportsBridge> m_desktopDragReports;
    std::unique_ptr<DesktopDragDisplaysBridge> m_desktopDragDisplays;
    std::unique_ptr<CompanionMenuFacts> m_companionMenuFacts;
    // [parts: members] add yours above this line

    // Built last, after every part whose steps it calls, and destroyed first (see ~AppModel).
    std::unique_ptr<ApplicationLifecycle> m_lifecycle;
};

} // namespace plumora
