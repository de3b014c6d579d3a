// The hub's parts built on the core ones, in construction order: the companion's life on the
// desktop (drive, locomotion, context, autonomy, perching, activities, attention, taps and drags, the
// notch presence) and the operations over it (swaps, activation and removal, the settings operations).
#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Updater/BuildInfo.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace plumora {

void AppModel::buildDesktopLifeParts(const AppModelEnvironment& env)
{
    m_driveStore = std::make_unique<CompanionDriveStore>(env.clock, env.defaults,
                                                         resolveV1StateUserKey(m_access->userProfile()));
    m_desktopLocomotion = std::make_unique<DesktopLocomotionController>(
        DesktopLocomotionController::Parts{.stage = *m_desktopStage,
                                           .scene = *m_companionScene,
                                           .playback = *m_companionPlayback,
                                           .resolution = *m_animationResolution,
                                           .placement = *m_placement,
                                           .planner = *m_desktopTravel,
                                           .random = env.random,
                                           .status = *m_status});
    if (env.platform.applications && env.platform.windowList && env.platform.accessibilityTree)
        m_contextCapture = std::make_unique<DesktopContextMonitorCapture>(
            *env.platform.applications, *env.platform.windowList, *env.platform.accessibilityTree, env.clock);
    m_desktopContext = std::make_unique<DesktopContextMonitor>(
        DesktopContextMonitor::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .stage = *m_desktopStage,
                                     .scene = *m_companionScene,
                                     .placement = *m_placement,
                                     .chat = *m_desktopChat,
                                     .status = *m_status,
                                     .talkativeness = *m_talkativeness,
                                     .applications = env.platform.applications.get(),
                                     .browserObserver = env.platform.browserObserver.get()});
    m_autonomy = std::make_unique<DesktopAutonomyController>(
        DesktopAutonomyController::Parts{.clock = env.clock,
                                         .random = env.random,
                                         .stage = *m_desktopStage,
                                         .scene = *m_companionScene,
                                         .chat = *m_desktopChat,
                                         .speech = *m_companionSpeech,
                                         .menu = *m_menu,
                                         .talkativeness = *m_talkativeness,
                                         .responses = *m_desktopResponses,
                                         .travel = *m_desktopTravelChooser,
                                         .landings = *m_desktopLocomotion,
                                         .speechPlayback = m_speechPlayback.get(),
                                         .animations = m_animationResolution.get(),
                                         .mixedBeats = m_animationParts->mixedBeats(),
                                         .inputIdle = env.platform.inputIdle.get(),
                                         .screens = env.platform.screens.get(),
                                         .diagnostics = env.diagnostics});
    m_autonomyHolds = std::make_unique<DesktopAutonomyHoldsBridge>(*m_conversationFlags);
    m_autonomyPoses = std::make_unique<DesktopAutonomyPosesBridge>(
        *m_animationParts,
        CompanionAnimationServices{*m_companionScene, *m_companionPlayback, *m_animationResolution, env.clock,
                                   env.random, m_animationParts->neighbours()});
    m_autonomyAnswers = std::make_unique<DesktopAutonomyAnswersBridge>(*m_autonomy, *m_driveStore);
    m_desktopBootstrap = std::make_unique<DesktopBootstrapBridge>(*m_autonomy, *m_driveStore);
    m_autonomyLocomotion = std::make_unique<DesktopAutonomyLocomotionBridge>(*m_desktopLocomotion, env.clock);
    m_locomotionAutonomyFacts = std::make_unique<DesktopLocomotionAutonomyFactsBridge>(
        *m_autonomy, *m_menu, *m_desktopChat, *m_companionSpeech);
    m_locomotionDrive = std::make_unique<DesktopLocomotionDriveBridge>(*m_driveStore);
    m_ambientCommentaryFacts = std::make_unique<AmbientCommentaryFactsBridge>(
        AmbientCommentaryFactsBridge::Parts{.settings = *m_settings,
                                            .speech = *m_speechController,
                                            .scene = *m_companionScene,
                                            .placement = *m_placement,
                                            .chat = *m_desktopChat,
                                            .recognizer = m_speechRecognizer.get(),
                                            .player = m_speechPlayback.get()});
    m_ambientCommentary =
        std::make_unique<CompanionAmbientCommentaryGates>(env.clock, env.random, *m_talkativeness);
    m_browserAwarenessPresentation = std::make_unique<BrowserAwarenessPresentationBridge>(
        *m_desktopContext, *m_companionScene, *m_desktopStage);
    m_companionSwapStage =
        std::make_unique<CompanionSwapStageBridge>(*m_desktopLocomotion, *m_autonomy, *m_desktopStage);
    m_companionSwap = std::make_unique<CompanionSwapChoreography>(
        CompanionSwapChoreography::Parts{.clock = env.clock,
                                         .random = env.random,
                                         .scene = *m_companionScene,
                                         .selection = *m_companionSelection,
                                         .stage = *m_desktopStage,
                                         .placement = *m_placement,
                                         .responses = *m_desktopResponses,
                                         .landing = *m_desktopLanding,
                                         .travel = *m_desktopTravel,
                                         .resolution = *m_animationResolution,
                                         .reactions = *m_animationParts->reactions(),
                                         .chat = *m_desktopChat,
                                         .status = *m_status,
                                         .speech = *m_companionSpeech,
                                         .speechAudio = m_speechPlayback.get()});
    m_companionActivationGate = std::make_unique<CompanionActivationGateBridge>(*m_account);
    m_companionActivation =
        std::make_unique<CompanionActivation>(CompanionActivation::Parts{.clock = env.clock,
                                                                         .scene = *m_companionScene,
                                                                         .selection = *m_companionSelection,
                                                                         .menu = *m_menu,
                                                                         .status = *m_status,
                                                                         .access = *m_access,
                                                                         .swap = *m_companionSwap,
                                                                         .analytics = env.analytics,
                                                                         .diagnostics = env.diagnostics});
    m_companionRemoval =
        std::make_unique<CompanionRemoval>(CompanionRemoval::Parts{.clock = env.clock,
                                                                   .defaults = env.defaults,
                                                                   .scene = *m_companionScene,
                                                                   .selection = *m_companionSelection,
                                                                   .stage = *m_desktopStage,
                                                                   .placement = *m_placement,
                                                                   .chat = *m_desktopChat,
                                                                   .landing = *m_desktopLanding,
                                                                   .resolution = *m_animationResolution,
                                                                   .swap = *m_companionSwap,
                                                                   .activation = *m_companionActivation});
    m_companionActivationBanner = std::make_unique<CompanionActivationBannerBridge>(*m_placement);
    m_accountCompanion = std::make_unique<AccountCompanionLifecycleBridge>(
        *m_companionRemoval, *m_companionActivation, *m_companionScene, *m_companionSwitch, env.clock);
    m_companionInspector = std::make_unique<CompanionInspector>(
        CompanionInspector::Parts{.clock = env.clock,
                                  .random = env.random,
                                  .scene = *m_companionScene,
                                  .playback = *m_companionPlayback,
                                  .reactions = *m_animationParts->reactions(),
                                  .stage = *m_desktopStage,
                                  .placement = *m_placement,
                                  .responses = *m_desktopResponses,
                                  .moments = *m_presenceMoments,
                                  .menu = *m_menu,
                                  .status = *m_status});
    m_windowSnapTargetCatalog = makeWindowSnapTargetCatalog(env.platform, env.clock);
    m_desktopSpatialCatalog =
        std::make_unique<DesktopSpatialCatalog>(*m_desktopStage, env.clock, m_windowSnapTargetCatalog.get());
    m_desktopSnapPreview = std::make_unique<DesktopSnapPreview>(*m_desktopStage, *m_companionScene);
    m_desktopArcTraversal =
        std::make_unique<DesktopArcTraversal>(*m_desktopStage, *m_companionScene, *m_companionPlayback);
    m_desktopSnapPerch = std::make_unique<DesktopSnapPerchController>(
        *m_desktopStage, *m_companionScene, *m_companionPlayback, *m_animationResolution,
        *m_desktopSpatialCatalog, *m_desktopArcTraversal, env.random, m_status.get());
    m_snapPerchSummons = std::make_unique<SnapPerchSummons>(*m_desktopSnapPerch);
    m_desktopGags = std::make_unique<DesktopGagBracket>(
        *m_desktopStage, *m_companionScene, m_animationParts->conversation(), m_spineEventAudio.get());
    m_devTestJump = std::make_unique<DesktopDevTestJump>(DesktopDevTestJump::Parts{
        *m_desktopLocomotion, *m_desktopStage, *m_companionScene, *m_desktopTravel, *m_status, env.clock});
    m_brainLocomotion = std::make_unique<DesktopBrainLocomotion>(
        DesktopBrainLocomotion::Parts{*m_desktopLocomotion, *m_desktopTravelChooser, *m_desktopTravel,
                                      *m_animationParts->activities(), env.clock});
    m_conversationLocomotion =
        std::make_unique<DesktopConversationLocomotion>(DesktopConversationLocomotion::Parts{
            *m_desktopLocomotion, *m_desktopStage, *m_companionScene, *m_animationResolution,
            *m_animationParts->activities(), *m_desktopTravelChooser, env.random, env.clock});
    m_hobbyVenues = std::make_unique<DesktopHobbyVenues>(
        DesktopHobbyVenues::Parts{*m_desktopLocomotion, *m_desktopStage, *m_companionScene, *m_desktopTravel,
                                  *m_status, env.random, env.clock});
    m_locomotionRequests = std::make_unique<LocomotionRequestsBridge>(LocomotionRequestsBridge::Parts{
        *m_autonomy, *m_menu, *m_brainLocomotion, *m_conversationLocomotion, *m_desktopSnapPerch, env.clock});
    // The autostart folder sits beside the program's own config folder ($XDG_CONFIG_HOME).
    m_launchAtLogin = std::make_shared<AutostartLaunchAtLogin>(QFileInfo(env.paths.config()).absolutePath() +
                                                               QStringLiteral("/autostart"));
    m_settingsController = std::make_unique<AppSettingsController>(
        AppSettingsParts{.clock = env.clock,
                         .defaults = env.defaults,
                         .settings = *m_settings,
                         .status = *m_status,
                         .diagnostics = env.diagnostics,
                         .updater = env.updater,
                         .permissions = env.platform.permissions.get(),
                         .launchAtLogin = m_launchAtLogin,
                         .fileManager = env.platform.fileManager.get()});
    m_settingsGate = std::make_unique<SettingsAccessGateBridge>(*m_access, *m_desktopStage);
    m_settingsMenu = std::make_unique<SettingsMenuBridge>(*m_menu);
    m_menuSettings = std::make_unique<MenuSettingsBridge>(*m_settingsController, *m_desktopStage,
                                                          *m_companionScene, *m_companionFigure, env.clock);
    m_remoteFeatureFlags = std::make_unique<RemoteFeatureFlagOverrides>(
        *m_settings,
        [analytics = env.analytics](const QString& key) {
            return analytics ? analytics->availabilityOverride(key) : std::nullopt;
        },
        [this] { return m_environment.processEnvironment; });
    m_remoteFeatureFlagsBridge = std::make_unique<RemoteFeatureFlagsBridge>(*m_remoteFeatureFlags, *m_menu);
    m_feedbackService =
        std::make_unique<SupabaseFeedbackService>(m_backendClients.client(BackendAdapter::feedback));
    m_bugReportFacts = std::make_unique<BugReportFactsBridge>(*m_userState, *m_speechController,
                                                              *m_companionScene, *m_access);
    m_bugReport = std::make_unique<BugReportController>(
        BugReportParts{.clock = env.clock,
                       .status = *m_status,
                       .feedback = m_feedbackService.get(),
                       .diagnostics = env.diagnostics,
                       .appVersion = QCoreApplication::applicationVersion(),
                       .appBuild = QString::fromUtf8(BuildInfo::buildNumber)});
    m_interactionService = std::make_unique<SupabaseInteractionService>(
        m_backendClients.client(BackendAdapter::interaction), env.clock);
    m_companionStats = std::make_unique<CompanionStatsModel>(env.clock, m_interactionService.get());
    m_autonomyPerching = std::make_unique<DesktopAutonomyPerchingBridge>(*m_desktopSnapPerch);
    m_snapPerchMotion = std::make_unique<SnapPerchMotionBridge>(*m_desktopLocomotion);
    m_companionSwapResets = std::make_unique<CompanionSwapResetsBridge>(*m_desktopSnapPerch, *m_autonomy,
                                                                        *m_desktopGags, *m_desktopStage);
    m_companionSwapPresenceFacts = std::make_unique<CompanionSwapPresenceFactsBridge>(*m_companionSwap);
    m_launchAtLoginBootstrap = std::make_unique<LaunchAtLoginBootstrapBridge>(*m_settingsController);
    m_inventoryFeeding = std::make_unique<InventoryFeeding>(
        InventoryFeeding::Parts{env.clock, *m_settings, *m_status, *m_userState});
    m_speechCapture = std::make_unique<SpeechCaptureSession>(
        SpeechCaptureSession::Parts{env.clock, *m_desktopChat, *m_status, *m_userState,
                                    m_speechRecognizer.get(), m_animationParts->conversation()});
    m_speechCaptureDesktop =
        std::make_unique<SpeechCaptureDesktopBridge>(*m_desktopStage, *m_desktopInteraction);
    m_companionSuppressionHooks =
        std::make_unique<CompanionSuppressionHooksBridge>(*m_companionActivation, *m_speechCapture);
    m_stageAutonomy = std::make_unique<DesktopStageAutonomyBridge>(
        *m_desktopStage, *m_autonomy, *m_desktopLocomotion, *m_ambientCommentary);
    m_snapPerchAutonomy =
        std::make_unique<SnapPerchAutonomyBridge>(*m_autonomy, *m_driveStore, *m_desktopSnapPerch);
    m_renderClockWake = std::make_unique<RenderClockWakeLink>(*m_companionPlayback, *m_stageRenderClock);
    m_activityStage = std::make_unique<DesktopActivityStageBridge>(DesktopActivityStageBridge::Parts{
        CompanionAnimationServices{*m_companionScene, *m_companionPlayback, *m_animationResolution, env.clock,
                                   env.random, m_animationParts->neighbours()},
        *m_animationParts->activities(), *m_animationParts->conversation(), *m_desktopLocomotion,
        *m_hobbyVenues, *m_desktopTravel, *m_desktopInteraction, *m_status});
    m_activityRoutines = std::make_unique<DesktopActivityRoutinesBridge>(*m_autonomy);
    m_orbitalPatting = std::make_unique<DesktopOrbitalPatting>(
        DesktopOrbitalPatting::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .stage = *m_desktopStage,
                                     .scene = *m_companionScene,
                                     .playback = *m_companionPlayback,
                                     .locomotion = *m_desktopLocomotion,
                                     .overlay = *m_desktopOverlay,
                                     .placement = *m_placement,
                                     .status = *m_status,
                                     .chat = *m_desktopChat,
                                     .stats = *m_companionStats,
                                     .display = *m_progressionDisplay,
                                     .conversation = m_animationParts->conversation(),
                                     .listening = m_speechCapture.get(),
                                     .interaction = m_interactionService.get()});
    m_cursorAttention = std::make_unique<DesktopCursorAttention>(
        DesktopCursorAttention::Parts{.clock = env.clock,
                                      .stage = *m_desktopStage,
                                      .scene = *m_companionScene,
                                      .chat = *m_desktopChat,
                                      .locomotion = *m_desktopLocomotion,
                                      .overlay = *m_desktopOverlay,
                                      .listening = m_speechCapture.get(),
                                      .patting = m_orbitalPatting.get()});
    m_cursorSamples = std::make_unique<DesktopCursorSamplesBridge>(*m_orbitalPatting, *m_desktopInteraction);
    m_cursorAttentionTracker = std::make_unique<DesktopCursorAttentionTracker>(
        DesktopCursorAttentionTracker::Parts{.clock = env.clock,
                                             .stage = *m_desktopStage,
                                             .screens = env.platform.screens.get(),
                                             .pointer = env.platform.pointer.get()});
    m_chatPasteMonitor = std::make_unique<DesktopChatPasteEventMonitor>();
    m_speechInput =
        std::make_unique<DesktopSpeechInput>(DesktopSpeechInput::Parts{.clock = env.clock,
                                                                       .interaction = *m_desktopInteraction,
                                                                       .capture = *m_speechCapture,
                                                                       .chat = *m_desktopChat,
                                                                       .stage = *m_desktopStage,
                                                                       .status = *m_status,
                                                                       .recognizer = m_speechRecognizer.get(),
                                                                       .diagnostics = env.diagnostics});
    m_speechInputHost = std::make_unique<DesktopSpeechInputBridge>(
        DesktopSpeechInputBridge::Parts{.stage = *m_desktopStage,
                                        .conversation = *m_animationParts->conversation(),
                                        .resolution = *m_animationResolution,
                                        .playback = *m_companionPlayback,
                                        .activities = *m_animationParts->activities(),
                                        .autonomy = *m_autonomy,
                                        .autonomyAnswers = m_autonomyAnswers.get(),
                                        .settings = m_settingsController.get(),
                                        .settingsModel = m_settings.get(),
                                        .permissions = env.platform.permissions.get()});
    m_onboardingCoachmark = std::make_unique<DesktopOnboardingCoachmarkLook>(&env.defaults);
    m_notchPresence = std::make_unique<NotchPresenceBridge>(
        NotchPresenceBridge::Parts{*m_autonomy, *m_ambientCommentary, *m_companionSpeech, *m_desktopChat,
                                   m_desktopContext.get(), m_companionRest.get(), m_placement.get()});
    m_companionNotchPresence = std::make_unique<CompanionNotchPresenceBridge>(*m_autonomy);
    m_queuedRestReminders = std::make_unique<QueuedRestRemindersBridge>(*m_companionRest);
    m_speechAutonomy = std::make_unique<CompanionSpeechAutonomyBridge>(*m_autonomy, *m_ambientCommentary);
    m_desktopTapStage = std::make_unique<DesktopTapStageBridge>(
        DesktopTapStageBridge::Parts{.placement = *m_placement,
                                     .locomotion = *m_desktopLocomotion,
                                     .menu = *m_menu,
                                     .access = *m_access,
                                     .responses = *m_desktopResponses,
                                     .animation = *m_animationParts,
                                     .scene = *m_companionScene,
                                     .voiceOutput = *m_voiceOutput,
                                     .settings = *m_settings,
                                     .account = *m_account,
                                     .accessibility = env.platform.accessibility.get()});
    m_desktopDragReports = std::make_unique<DesktopDragReportsBridge>(*m_companionScene, env.analytics);
    m_desktopDragDisplays =
        std::make_unique<DesktopDragDisplaysBridge>(env.platform.screens.get(), *m_desktopStage);
    // [parts: construction] add yours above this line, after the parts yours is handed
}

} // namespace plumora
