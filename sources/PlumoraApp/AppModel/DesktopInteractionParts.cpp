#include "PlumoraApp/AppModel/DesktopInteractionParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AccountParts.h"
#include "PlumoraApp/AppModel/AmbientCommentaryFactsBridge.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/ChatTurnParts.h"
#include "PlumoraApp/AppModel/CompanionLifecycleParts.h"
#include "PlumoraApp/AppModel/CompanionOrchestrationBridge.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/DesktopAttentionBridges.h"
#include "PlumoraApp/AppModel/DesktopAutonomyBridges.h"
#include "PlumoraApp/AppModel/DesktopInteractionPointerWiring.h"
#include "PlumoraApp/AppModel/DesktopInteractionTapBridges.h"
#include "PlumoraApp/AppModel/DesktopLifeParts.h"
#include "PlumoraApp/AppModel/DesktopParts.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/NotchPlacementBridge.h"
#include "PlumoraApp/AppModel/NotchPresenceBridges.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SocialParts.h"
#include "PlumoraApp/AppModel/SpeechParts.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopInteractionParts::DesktopInteractionParts(const AppModelEnvironment& env, AppStateParts& state,
                                                 SettingsParts& settingsParts, SocialParts& socialParts,
                                                 MenuParts& menuParts, AccountParts& accountParts,
                                                 CompanionParts& companionParts, ChatParts& chatParts,
                                                 SpeechParts& speechParts, DesktopParts& desktopParts,
                                                 ChatTurnParts& chatTurnParts,
                                                 DesktopLifeParts& desktopLifeParts,
                                                 CompanionLifecycleParts& companionLifecycleParts)
    : m_state(state), m_settingsParts(settingsParts), m_socialParts(socialParts), m_menuParts(menuParts),
      m_accountParts(accountParts), m_companionParts(companionParts), m_chatParts(chatParts),
      m_speechParts(speechParts), m_desktopParts(desktopParts), m_chatTurnParts(chatTurnParts),
      m_desktopLifeParts(desktopLifeParts), m_companionLifecycleParts(companionLifecycleParts)
{

    orbitalPatting = std::make_unique<DesktopOrbitalPatting>(
        DesktopOrbitalPatting::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .stage = *m_desktopParts.desktopStage,
                                     .scene = *m_companionParts.companionScene,
                                     .playback = *m_companionParts.companionPlayback,
                                     .locomotion = *m_desktopLifeParts.desktopLocomotion,
                                     .overlay = *m_desktopParts.desktopOverlay,
                                     .placement = *m_desktopParts.placement,
                                     .status = *m_settingsParts.status,
                                     .chat = *m_chatParts.desktopChat,
                                     .stats = *m_settingsParts.companionStats,
                                     .display = *m_state.progressionDisplay,
                                     .conversation = m_companionParts.animationParts->conversation(),
                                     .listening = m_speechParts.speechCapture.get(),
                                     .interaction = m_settingsParts.interactionService.get()});
    cursorAttention = std::make_unique<DesktopCursorAttention>(
        DesktopCursorAttention::Parts{.clock = env.clock,
                                      .stage = *m_desktopParts.desktopStage,
                                      .scene = *m_companionParts.companionScene,
                                      .chat = *m_chatParts.desktopChat,
                                      .locomotion = *m_desktopLifeParts.desktopLocomotion,
                                      .overlay = *m_desktopParts.desktopOverlay,
                                      .listening = m_speechParts.speechCapture.get(),
                                      .patting = orbitalPatting.get()});
    cursorSamples =
        std::make_unique<DesktopCursorSamplesBridge>(*orbitalPatting, *m_chatTurnParts.desktopInteraction);
    cursorAttentionTracker = std::make_unique<DesktopCursorAttentionTracker>(
        DesktopCursorAttentionTracker::Parts{.clock = env.clock,
                                             .stage = *m_desktopParts.desktopStage,
                                             .screens = env.platform.screens.get(),
                                             .pointer = env.platform.pointer.get()});
    chatPasteMonitor = std::make_unique<DesktopChatPasteEventMonitor>();
    speechInput = std::make_unique<DesktopSpeechInput>(
        DesktopSpeechInput::Parts{.clock = env.clock,
                                  .interaction = *m_chatTurnParts.desktopInteraction,
                                  .capture = *m_speechParts.speechCapture,
                                  .chat = *m_chatParts.desktopChat,
                                  .stage = *m_desktopParts.desktopStage,
                                  .status = *m_settingsParts.status,
                                  .recognizer = m_speechParts.speechRecognizer.get(),
                                  .diagnostics = env.diagnostics});
    speechInputHost = std::make_unique<DesktopSpeechInputBridge>(
        DesktopSpeechInputBridge::Parts{.stage = *m_desktopParts.desktopStage,
                                        .conversation = *m_companionParts.animationParts->conversation(),
                                        .resolution = *m_companionParts.animationResolution,
                                        .playback = *m_companionParts.companionPlayback,
                                        .activities = *m_companionParts.animationParts->activities(),
                                        .autonomy = *m_desktopLifeParts.autonomy,
                                        .autonomyAnswers = m_desktopLifeParts.autonomyAnswers.get(),
                                        .settings = m_settingsParts.settingsController.get(),
                                        .settingsModel = m_settingsParts.settings.get(),
                                        .permissions = env.platform.permissions.get()});
    onboardingCoachmark = std::make_unique<DesktopOnboardingCoachmarkLook>(&env.defaults);
    notchPresence = std::make_unique<NotchPresenceBridge>(NotchPresenceBridge::Parts{
        *m_desktopLifeParts.autonomy, *m_desktopLifeParts.ambientCommentary, *m_speechParts.companionSpeech,
        *m_chatParts.desktopChat, m_desktopLifeParts.desktopContext.get(), m_desktopParts.companionRest.get(),
        m_desktopParts.placement.get()});
    companionNotchPresence = std::make_unique<CompanionNotchPresenceBridge>(*m_desktopLifeParts.autonomy);
    queuedRestReminders = std::make_unique<QueuedRestRemindersBridge>(*m_desktopParts.companionRest);
    speechAutonomy = std::make_unique<CompanionSpeechAutonomyBridge>(*m_desktopLifeParts.autonomy,
                                                                     *m_desktopLifeParts.ambientCommentary);
    desktopTapStage = std::make_unique<DesktopTapStageBridge>(
        DesktopTapStageBridge::Parts{.placement = *m_desktopParts.placement,
                                     .locomotion = *m_desktopLifeParts.desktopLocomotion,
                                     .menu = *m_menuParts.menu,
                                     .access = *m_state.access,
                                     .responses = *m_desktopParts.desktopResponses,
                                     .animation = *m_companionParts.animationParts,
                                     .scene = *m_companionParts.companionScene,
                                     .voiceOutput = *m_speechParts.voiceOutput,
                                     .settings = *m_settingsParts.settings,
                                     .account = *m_accountParts.account,
                                     .accessibility = env.platform.accessibility.get()});
    desktopDragReports =
        std::make_unique<DesktopDragReportsBridge>(*m_companionParts.companionScene, env.analytics);
    desktopDragDisplays =
        std::make_unique<DesktopDragDisplaysBridge>(env.platform.screens.get(), *m_desktopParts.desktopStage);
    m_companionParts.companionPlayback->setPettingPlayback(orbitalPatting.get());
    m_chatTurnParts.desktopInteraction->setCursorAttention(cursorAttention.get());
    cursorAttentionTracker->setReceivers(cursorSamples.get());
    wireDesktopChatPasteMonitor(*chatPasteMonitor, *m_chatTurnParts.desktopChatComposer);
    speechInput->setHost(speechInputHost.get());
    m_chatTurnParts.desktopInteraction->setSpeechInput(speechInput.get());
    wireNotchPresence(NotchPresenceWiring{.autonomy = *m_desktopLifeParts.autonomy,
                                          .bridge = *notchPresence,
                                          .companionPresence = *companionNotchPresence,
                                          .placement = *m_desktopParts.placement,
                                          .rest = *m_desktopParts.companionRest,
                                          .community = *m_socialParts.communityChatController,
                                          .swap = *m_companionLifecycleParts.companionSwap,
                                          .removal = *m_companionLifecycleParts.companionRemoval,
                                          .reminders = *queuedRestReminders,
                                          .parts = {.placement = m_desktopParts.placement.get(),
                                                    .notch = m_companionParts.animationParts->notch(),
                                                    .rest = m_desktopParts.companionRest.get(),
                                                    .playback = m_companionParts.companionPlayback.get(),
                                                    .resolution = m_companionParts.animationResolution.get(),
                                                    .speaker = m_speechParts.speechController.get(),
                                                    .speechCapture = m_speechParts.speechCapture.get(),
                                                    .locomotion = m_desktopLifeParts.desktopLocomotion.get(),
                                                    .status = m_settingsParts.status.get(),
                                                    .settings = m_settingsParts.settings.get(),
                                                    .floats = m_state.progressionDisplay.get(),
                                                    .notchSurface = m_desktopParts.notchPlacement.get()}});
    m_speechParts.speechController->neighbours().autonomy = speechAutonomy.get();
    m_desktopLifeParts.ambientCommentaryFacts->setAutonomy(speechAutonomy.get());
    m_chatTurnParts.desktopInteraction->setTapPorts({.consumers = nullptr,
                                                     .stage = desktopTapStage.get(),
                                                     .poke = desktopTapStage.get(),
                                                     .radial = desktopTapStage.get(),
                                                     .menuPanel = nullptr,
                                                     .resolution = m_companionParts.animationResolution.get(),
                                                     .random = &env.random});
    wireDesktopInteractionPointer({.interaction = *m_chatTurnParts.desktopInteraction,
                                   .platform = env.platform,
                                   .random = env.random,
                                   .reactions = m_companionParts.animationParts->landings()},
                                  {.placement = m_desktopParts.placement.get(),
                                   .locomotion = m_desktopLifeParts.desktopLocomotion.get(),
                                   .landing = m_desktopParts.desktopLanding.get(),
                                   .pickupHold = m_desktopParts.desktopPickupHold.get(),
                                   .perch = m_desktopLifeParts.desktopSnapPerch.get(),
                                   .snapPreview = m_desktopLifeParts.desktopSnapPreview.get(),
                                   .catalog = m_desktopLifeParts.desktopSpatialCatalog.get(),
                                   .gags = m_desktopLifeParts.desktopGags.get(),
                                   .reminderRest = m_desktopParts.reminderRestInterruption.get(),
                                   .reports = desktopDragReports.get(),
                                   .displays = desktopDragDisplays.get()});
    orbitalPatting->setPorts(
        {.figureNormalizedBounds = [interaction = m_chatTurnParts.desktopInteraction.get()] {
            return interaction->desktopFigureNormalizedBounds();
        }});
}

DesktopInteractionParts::~DesktopInteractionParts() = default;

} // namespace plumora
