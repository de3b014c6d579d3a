#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionConversationFlagsBridge.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleBridges.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/AmbientCommentaryFactsBridge.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopActivityRoutinesBridge.h"
#include "PlumoraApp/Desktop/Interaction/DesktopAttentionBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopAutonomyBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatComposerBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatNookBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatTurnBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionPointerWiring.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionTapBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Interaction/SpeechCaptureBridges.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Placement/CommunityChatBridges.h"
#include "PlumoraApp/Desktop/Placement/CompanionOrchestrationBridge.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopInteractionParts::DesktopInteractionParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    chatTurnHost = std::make_unique<ChatTurnHostBridge>(
        ChatTurnHostBridge::Parts{.animation = m_needs.animationParts,
                                  .resolution = m_needs.animationResolution,
                                  .playback = m_needs.companionPlayback,
                                  .speech = m_needs.speechController});
    chatTurnContext = std::make_unique<ChatTurnContextBridge>(
        ChatTurnContextBridge::Parts{.access = m_needs.access,
                                     .account = m_needs.account,
                                     .userState = m_needs.userState,
                                     .placement = m_needs.placement,
                                     .guard = m_needs.desktopInteractionGuard,
                                     .overlay = m_needs.desktopOverlay,
                                     .prompt = m_needs.systemPrompt,
                                     .features = env.configuration.featureFlags});
    chatTurnEngagement = std::make_unique<ChatTurnEngagementBridge>(env.analytics);
    desktopInteraction = std::make_unique<DesktopInteractionController>(
        DesktopInteractionController::Parts{.clock = env.clock,
                                            .chat = m_needs.desktopChat,
                                            .stage = m_needs.desktopStage,
                                            .status = m_needs.status,
                                            .settings = m_needs.settings,
                                            .scene = m_needs.companionScene,
                                            .session = m_needs.chatSession,
                                            .conversation = &m_needs.chatServices.conversation(),
                                            .memory = &m_needs.chatServices.memory(),
                                            .shortTermMemory = &m_needs.chatServices.shortTermMemory(),
                                            .diagnostics = env.diagnostics});
    desktopChatHistory = std::make_unique<DesktopChatHistorySteps>(
        DesktopChatHistorySteps::Parts{.turns = *desktopInteraction,
                                       .chat = m_needs.desktopChat,
                                       .stage = m_needs.desktopStage,
                                       .settings = m_needs.settings,
                                       .defaults = env.defaults,
                                       .session = m_needs.chatSession,
                                       .localStore = m_needs.chatHistoryStore,
                                       .cloudStore = m_needs.chatCloudCopy,
                                       .memory = &m_needs.chatServices.memory(),
                                       .diagnostics = env.diagnostics});
    desktopChatRouting =
        std::make_unique<DesktopChatRoutingBridge>(DesktopChatRoutingParts{.access = m_needs.access,
                                                                           .account = m_needs.account,
                                                                           .settings = m_needs.settings,
                                                                           .status = m_needs.status,
                                                                           .chat = m_needs.desktopChat,
                                                                           .turn = *desktopInteraction});
    desktopChatRouter = std::make_unique<DesktopChatRouter>(DesktopChatRoutingPorts{
        *desktopChatRouting, *desktopInteraction, *desktopChatRouting, m_needs.communityChatDesktopChat});
    desktopChatComposer = std::make_unique<DesktopChatComposerModel>(
        DesktopChatComposerParts{.clock = env.clock,
                                 .chat = m_needs.desktopChat,
                                 .router = *desktopChatRouter,
                                 .companion = *desktopInteraction,
                                 .community = m_needs.communityChatDesktopChat});
    desktopChatNook = std::make_unique<DesktopChatNookModel>(m_needs.desktopChat, env.clock,
                                                             desktopChatTranscriptMeasurer());
    desktopChatNookBridge =
        std::make_unique<DesktopChatNookBridge>(m_needs.desktopChat, *desktopInteraction, env.clock);
    desktopChatStageFeed = std::make_unique<DesktopChatStageFeed>(
        m_needs.desktopChat, *desktopChatNook, *desktopInteraction, m_needs.desktopStageState);
    m_needs.desktopStageState.setActions(desktopInteraction.get());
    desktopBootstrap = std::make_unique<DesktopBootstrapBridge>(m_needs.autonomy, m_needs.driveStore);
    speechCaptureDesktop =
        std::make_unique<SpeechCaptureDesktopBridge>(m_needs.desktopStage, *desktopInteraction);
    companionSuppressionHooks =
        std::make_unique<CompanionSuppressionHooksBridge>(m_needs.companionActivation, m_needs.speechCapture);
    activityStage = std::make_unique<DesktopActivityStageBridge>(DesktopActivityStageBridge::Parts{
        CompanionAnimationServices{m_needs.companionScene, m_needs.companionPlayback,
                                   m_needs.animationResolution, env.clock, env.random,
                                   m_needs.animationParts.neighbours()},
        *m_needs.animationParts.activities(), *m_needs.animationParts.conversation(),
        m_needs.desktopLocomotion, m_needs.hobbyVenues, m_needs.desktopTravel, *desktopInteraction,
        m_needs.status});
    activityRoutines = std::make_unique<DesktopActivityRoutinesBridge>(m_needs.autonomy);
    orbitalPatting = std::make_unique<DesktopOrbitalPatting>(
        DesktopOrbitalPatting::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .stage = m_needs.desktopStage,
                                     .scene = m_needs.companionScene,
                                     .playback = m_needs.companionPlayback,
                                     .locomotion = m_needs.desktopLocomotion,
                                     .overlay = m_needs.desktopOverlay,
                                     .placement = m_needs.placement,
                                     .status = m_needs.status,
                                     .chat = m_needs.desktopChat,
                                     .stats = m_needs.companionStats,
                                     .display = m_needs.progressionDisplay,
                                     .conversation = m_needs.animationParts.conversation(),
                                     .listening = &m_needs.speechCapture,
                                     .interaction = &m_needs.interactionService});
    cursorAttention = std::make_unique<DesktopCursorAttention>(
        DesktopCursorAttention::Parts{.clock = env.clock,
                                      .stage = m_needs.desktopStage,
                                      .scene = m_needs.companionScene,
                                      .chat = m_needs.desktopChat,
                                      .locomotion = m_needs.desktopLocomotion,
                                      .overlay = m_needs.desktopOverlay,
                                      .listening = &m_needs.speechCapture,
                                      .patting = orbitalPatting.get()});
    cursorSamples = std::make_unique<DesktopCursorSamplesBridge>(*orbitalPatting, *desktopInteraction);
    cursorAttentionTracker = std::make_unique<DesktopCursorAttentionTracker>(
        DesktopCursorAttentionTracker::Parts{.clock = env.clock,
                                             .stage = m_needs.desktopStage,
                                             .screens = env.platform.screens.get(),
                                             .pointer = env.platform.pointer.get()});
    chatPasteMonitor = std::make_unique<DesktopChatPasteEventMonitor>();
    speechInput =
        std::make_unique<DesktopSpeechInput>(DesktopSpeechInput::Parts{.clock = env.clock,
                                                                       .interaction = *desktopInteraction,
                                                                       .capture = m_needs.speechCapture,
                                                                       .chat = m_needs.desktopChat,
                                                                       .stage = m_needs.desktopStage,
                                                                       .status = m_needs.status,
                                                                       .recognizer = m_needs.speechRecognizer,
                                                                       .diagnostics = env.diagnostics});
    speechInputHost = std::make_unique<DesktopSpeechInputBridge>(
        DesktopSpeechInputBridge::Parts{.stage = m_needs.desktopStage,
                                        .conversation = *m_needs.animationParts.conversation(),
                                        .resolution = m_needs.animationResolution,
                                        .playback = m_needs.companionPlayback,
                                        .activities = *m_needs.animationParts.activities(),
                                        .autonomy = m_needs.autonomy,
                                        .settings = &m_needs.settingsController,
                                        .settingsModel = &m_needs.settings,
                                        .permissions = env.platform.permissions.get()});
    onboardingCoachmark = std::make_unique<DesktopOnboardingCoachmarkLook>(&env.defaults);
    speechAutonomy =
        std::make_unique<CompanionSpeechAutonomyBridge>(m_needs.autonomy, m_needs.ambientCommentary);
    desktopTapStage = std::make_unique<DesktopTapStageBridge>(
        DesktopTapStageBridge::Parts{.placement = m_needs.placement,
                                     .locomotion = m_needs.desktopLocomotion,
                                     .menu = m_needs.menu,
                                     .access = m_needs.access,
                                     .responses = m_needs.desktopResponses,
                                     .animation = m_needs.animationParts,
                                     .scene = m_needs.companionScene,
                                     .voiceOutput = m_needs.voiceOutput,
                                     .settings = m_needs.settings,
                                     .account = m_needs.account,
                                     .accessibility = env.platform.accessibility.get()});
    desktopDragReports = std::make_unique<DesktopDragReportsBridge>(m_needs.companionScene, env.analytics);
    desktopDragDisplays =
        std::make_unique<DesktopDragDisplaysBridge>(env.platform.screens.get(), m_needs.desktopStage);
    m_needs.account.setPorts({.companion = &m_needs.accountCompanion,
                              .chat = desktopChatHistory.get(),
                              .communityChat = &m_needs.communityChatAccount});
    if (env.platform.screenCapture && env.platform.permissions && env.platform.screens &&
        env.platform.pointer) {
        screenCaptureContent =
            std::make_unique<PlumoraScreenCaptureShareableContentCache>(*env.platform.screenCapture);
        screenContextPlatform = std::make_unique<PlumoraScreenContextCapture>(
            *screenCaptureContent, *env.platform.permissions,
            PlumoraScreenContextCapture::Identity{QCoreApplication::applicationPid(),
                                                  QGuiApplication::desktopFileName()},
            [context = &m_needs.desktopContext] { return context->browserAwarenessOutcome(); });
        screenContext = std::make_unique<ScreenContextCapture>(*screenContextPlatform, *env.platform.screens,
                                                               *env.platform.pointer);
    }
    chatTurnContext->setScreenContext(screenContext.get());
    m_needs.systemPrompt.setDesktopContext(&m_needs.desktopContext);
    desktopInteraction->setPorts({.host = chatTurnHost.get(),
                                  .autonomy = &m_needs.autonomy,
                                  .engagement = chatTurnEngagement.get(),
                                  .context = chatTurnContext.get()});
    m_needs.companionSelection.setTranscriptSource(desktopChatHistory.get());
    wireDesktopChatComposer(*desktopChatComposer,
                            DesktopChatComposerSources{.chat = m_needs.desktopChat,
                                                       .router = *desktopChatRouter,
                                                       .settings = m_needs.settings,
                                                       .community = m_needs.communityChat,
                                                       .access = m_needs.access,
                                                       .scene = m_needs.companionScene,
                                                       .session = m_needs.chatSession});
    desktopChatComposer->setInteraction(desktopChatRouting.get());
    desktopChatNookBridge->setRouter(desktopChatRouter.get());
    desktopChatNook->setNeighbour(desktopChatNookBridge.get());
    // Field by field: the notch presence sets its own neighbour of the removal.
    m_needs.companionRemoval.neighbours().chat = desktopChatHistory.get();
    m_needs.speechCapture.setPorts({.desktop = speechCaptureDesktop.get()});
    chatTurnHost->setSpeechCapture(&m_needs.speechCapture);
    m_needs.desktopContext.setPorts([&] {
        auto ports = m_needs.desktopContext.ports();
        ports.suppression = companionSuppressionHooks.get();
        return ports;
    }());
    m_needs.autonomy.setActivityStage(activityStage.get());
    m_needs.autonomy.neighbours().routines = activityRoutines.get();
    m_needs.companionPlayback.setPettingPlayback(orbitalPatting.get());
    desktopInteraction->setCursorAttention(cursorAttention.get());
    cursorAttentionTracker->setReceivers(cursorSamples.get());
    chatTurnEngagement->setMotivationalNote([interaction = desktopInteraction.get()](const QString& message) {
        return interaction->presentMotivationalNoteIfRequested(message);
    });
    wireDesktopChatPasteMonitor(*chatPasteMonitor, *desktopChatComposer);
    speechInput->setHost(speechInputHost.get());
    desktopInteraction->setSpeechInput(speechInput.get());
    chatTurnHost->setSpeechListeningStart(
        [interaction = desktopInteraction.get()](SpeechCaptureFocusSurface surface) {
            return interaction->startSpeechListening(surface);
        });
    desktopChatRouting->setSpeechCapture(&m_needs.speechCapture);
    wireDesktopChatComposerSpeech(*desktopChatComposer, m_needs.speechCapture);
    m_needs.speechController.neighbours().autonomy = speechAutonomy.get();
    m_needs.ambientCommentaryFacts.setAutonomy(speechAutonomy.get());
    desktopInteraction->setTapPorts({.stage = desktopTapStage.get(),
                                     .poke = desktopTapStage.get(),
                                     .radial = desktopTapStage.get(),
                                     .menuPanel = nullptr,
                                     .resolution = &m_needs.animationResolution,
                                     .random = &env.random});
    wireDesktopInteractionTaps(*desktopInteraction, m_needs.settings, m_needs.access, m_needs.companionScene);
    wireDesktopInteractionPointer({.interaction = *desktopInteraction,
                                   .platform = env.platform,
                                   .random = env.random,
                                   .reactions = m_needs.animationParts.landings()},
                                  {.placement = &m_needs.placement,
                                   .locomotion = &m_needs.desktopLocomotion,
                                   .landing = &m_needs.desktopLanding,
                                   .pickupHold = &m_needs.desktopPickupHold,
                                   .perch = &m_needs.desktopSnapPerch,
                                   .snapPreview = &m_needs.desktopSnapPreview,
                                   .catalog = &m_needs.desktopSpatialCatalog,
                                   .gags = &m_needs.desktopGags,
                                   .reminderRest = &m_needs.reminderRestInterruption,
                                   .reports = desktopDragReports.get(),
                                   .displays = desktopDragDisplays.get()});
    orbitalPatting->setPorts({.figureNormalizedBounds = [interaction = desktopInteraction.get()] {
        return interaction->desktopFigureNormalizedBounds();
    }});
}

DesktopInteractionParts::~DesktopInteractionParts() = default;

} // namespace plumora
