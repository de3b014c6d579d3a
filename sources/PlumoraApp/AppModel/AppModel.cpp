#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"

#include "PlumoraApp/AppModel/CompanionSessionBridge.h"
#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include "PlumoraServices/Updater/BuildInfo.h"

#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include "PlumoraApp/Account/PlumoraSignInRoute.h"

#include "PlumoraApp/AppModel/DesktopLocomotionWiring.h"

#include "PlumoraApp/AppModel/DesktopActivityRoutinesWiring.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace plumora {

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    const AppModelEnvironment& env = m_environment;
    if (env.backendClients)
        m_backendClients = BackendClientSet::make(*env.backendClients, env.configuration.featureFlags);

    if (env.platform.audio) {
        m_eventSounds = std::make_unique<PackSoundBank>(*env.platform.audio);
        m_spineEventAudio = std::make_unique<SpineEventAudioPlayer>(
            *env.platform.audio, *m_eventSounds,
            [diagnostics = env.diagnostics](PlumoraDiagnosticsLogLevel level, const QString& category,
                                            const QString& message, const DiagnosticsMetadata& metadata) {
                if (diagnostics)
                    diagnostics->record(level, category, message, metadata);
            });
    }

    m_status = std::make_unique<AppStatusModel>(env.diagnostics);
    m_settings = std::make_unique<AppSettingsModel>(env.defaults, env.configuration.featureFlags);
    m_access = std::make_unique<AccessModel>(
        PlumoraUserProfile::guest(), env.configuration.runtimeConfig.kIDAppGateEnabled.value_or(false),
        env.clock.now());
    m_shop = std::make_unique<ShopStateModel>();
    m_nook = std::make_unique<NookPresentationModel>(env.clock);
    m_communityChat = std::make_unique<CommunityChatStateModel>(*m_access, *m_settings);
    m_menu = std::make_unique<MenuRoutingModel>(MenuRoutingParts{
        .clock = env.clock,
        .defaults = env.defaults,
        .access = *m_access,
        .settings = *m_settings,
        .shop = *m_shop,
        .nook = *m_nook,
        .communityChat = *m_communityChat,
        .permissions = env.platform.permissions.get(),
        .processEnvironment = env.processEnvironment,
        .devTabEnabled = DevelopmentSwitch::resolveDevTabEnabled(env.processEnvironment, env.arguments),
        .screens = env.platform.screens.get(),
        .status = m_status.get()});
    m_progressionDisplay = std::make_unique<ProgressionDisplayModel>();
    m_userState = std::make_unique<UserStateModel>(
        env.clock, env.defaults, resolveV1StateUserKey(m_access->userProfile()), env.diagnostics);
    m_companionScene = std::make_unique<CompanionSceneModel>(env.clock, m_spineEventAudio.get());
    m_companionPlayback = std::make_unique<CompanionPlaybackModel>(*m_companionScene, env.clock, env.random);
    m_companionSpeech = std::make_unique<CompanionSpeechStateModel>();
    m_companionIdentity = std::make_unique<CompanionIdentityStore>(env.defaults);
    m_desktopChat = std::make_unique<DesktopChatModel>(env.clock, env.defaults, *m_companionScene,
                                                       m_companionIdentity.get());
    m_companionSelection = std::make_unique<CompanionPackSelection>(
        *m_companionScene, *m_companionPlayback, env.clock, env.defaults,
        CompanionAvailabilityPolicy::fromConfiguration(env.configuration.runtimeConfig.enabledCompanionIDs,
                                                       env.configuration.runtimeConfig.disabledCompanionIDs),
        std::make_unique<SpineCompanionSceneLoading>(env.diagnostics), env.diagnostics);
    m_desktopStage = std::make_unique<DesktopStageModel>(env.clock, m_settings.get());
    m_desktopTravel = std::make_unique<DesktopTravelPlanner>(*m_desktopStage, *m_companionScene, env.random);
    m_desktopChatNeighbour = std::make_unique<DesktopChatNeighbour>(*m_desktopChat);
    m_desktopNookNeighbour = std::make_unique<DesktopNookNeighbour>(*m_nook);
    m_placement = std::make_unique<PlacementModel>(*m_desktopStage, *m_companionScene,
                                                   m_companionPlayback.get(), *m_status, env.defaults);
    m_desktopOverlay = std::make_unique<DesktopOverlayPlacement>(*m_desktopStage, *m_placement,
                                                                 *m_companionScene, m_settings.get());
    m_desktopInteractionGuard = std::make_unique<DesktopInteractionGuard>(
        *m_desktopStage, *m_desktopOverlay, m_companionSelection->companionAvailabilityPolicy(), *m_status);
    m_desktopResponses = std::make_unique<DesktopResponseController>(*m_desktopStage, *m_companionScene,
                                                                     *m_companionPlayback, *m_status);
    m_desktopLanding = std::make_unique<DesktopLandingController>(
        *m_desktopStage, *m_companionScene, *m_companionPlayback, *m_desktopResponses, *m_status, env.random);
    m_talkativeness = std::make_unique<TalkativenessModel>(*m_desktopStage, *m_companionScene,
                                                           *m_desktopResponses, *m_status, env.defaults);
    m_companionSession = std::make_unique<CompanionSessionBridge>(*m_access, *m_userState);
    m_viewClock = std::make_unique<PlumoraViewClock>(env.clock);
    m_menuScaffold = std::make_unique<MenuScaffoldModel>(
        MenuScaffoldParts{.clock = env.clock,
                          .menu = *m_menu,
                          .access = *m_access,
                          .accessibility = env.platform.accessibility.get(),
                          .screens = env.platform.screens.get()});
    m_menuReleaseNotes = std::make_unique<MenuReleaseNotesModel>(MenuReleaseNotesSources{
        .clock = env.clock,
        .menu = *m_menu,
        .resources = []() -> const ResourceBundle& { return PlumoraAppResourceBundle::bundle(); },
        .appVersion = QCoreApplication::applicationVersion(),
        .updateFeedURL = *BuildInfo::updateFeedUrl
                             ? std::optional<QString>(QString::fromUtf8(BuildInfo::updateFeedUrl))
                             : std::nullopt});
    m_menuHeader = std::make_unique<MenuHeaderModel>(env.clock, *m_menu);
    m_animationResolution =
        std::make_unique<CompanionAnimationResolution>(*m_companionScene, *m_companionPlayback, env.random);
    m_overlayRoot = std::make_unique<OverlayRootState>();
    m_animationParts = std::make_unique<CompanionAnimationParts>(
        *m_companionScene, *m_companionPlayback, *m_animationResolution, env.clock, env.random,
        env.platform.accessibility.get(), env.diagnostics);
    m_suppressionTracker = std::make_unique<BrowserAwarenessSuppressionTracker>(env.clock, nullptr);
    m_desktopStageState = std::make_unique<DesktopCompanionStageState>(*m_desktopStage, env.clock);
    m_overlayStageFeed = std::make_unique<OverlayStageFeed>(
        *m_companionScene, *m_placement, *m_desktopOverlay, *m_overlayRoot, *m_desktopStageState);
    m_notchDashboard =
        std::make_unique<NotchOverlayDashboardModel>(*m_companionScene, env.platform.screens.get());
    m_sleepZBursts = std::make_unique<SleepZBurstSource>(env.random);
    m_speechPlayback = CompanionSpeechPlaybackController::make(env.platform, env.diagnostics);
    m_speechRecognizer = CompanionSpeechRecognizer::make(env.clock, env.platform, env.diagnostics);
    m_profileService =
        std::make_unique<SupabaseProfileService>(m_backendClients.client(BackendAdapter::profile), env.clock);
    m_walletLinkService = std::make_unique<SupabaseWalletLinkService>(
        m_backendClients.client(BackendAdapter::walletLink), env.clock);
    m_accountProfileService = std::make_unique<SupabaseAccountProfileService>(*m_profileService);
    m_accountWalletLinkService = std::make_unique<SupabaseAccountWalletLinkService>(*m_walletLinkService);
    m_accountMenu = std::make_unique<AccountMenuBridge>(*m_menu);
    m_account = std::make_unique<AccountModel>(AccountParts{
        .clock = env.clock,
        .access = *m_access,
        .status = *m_status,
        .configuration = AccountConfiguration::from(env.configuration.runtimeConfig, env.processEnvironment),
        .profileService = m_accountProfileService.get(),
        .walletLinkService = m_accountWalletLinkService.get(),
        .webAuth = env.platform.webAuth.get(),
        .diagnostics = env.diagnostics,
        .analytics = env.analytics,
        .processEnvironment = env.processEnvironment});
    m_companionFigure =
        std::make_unique<CompanionFigureBridge>(*m_desktopStage, *m_placement, *m_companionScene, env.clock);
    m_companionCommentary = std::make_unique<CompanionCommentaryLinesBridge>();
    m_companionName = std::make_unique<CompanionNameBridge>(*m_desktopChat);
    m_companionPreview = std::make_unique<CompanionPreviewImageRefresh>(*m_companionScene, env.clock);
    m_companionSwitch =
        std::make_unique<CompanionSwitchBridge>(CompanionSwitchBridge::Parts{.scene = *m_companionScene,
                                                                             .stage = *m_desktopStage,
                                                                             .animation = *m_animationParts,
                                                                             .preview = *m_companionPreview,
                                                                             .shop = *m_shop,
                                                                             .nook = *m_nook,
                                                                             .menu = *m_menu,
                                                                             .settings = *m_settings,
                                                                             .access = *m_access});
    m_animationChoice = std::make_unique<CompanionAnimationChoiceBridge>(
        *m_animationParts, *m_animationResolution, *m_companionScene);
    m_conversationFlags = std::make_unique<CompanionConversationFlagsBridge>(*m_desktopChat);
    m_stageRenderClock = std::make_unique<DesktopStageRenderClock>(env.clock, *m_desktopStage,
                                                                   *m_desktopStageState, m_overlayRoot.get());
    m_chatServices = std::make_unique<CompanionChatServices>(CompanionChatServices::Sources{
        .clock = env.clock,
        .defaults = env.defaults,
        .conversationClient = m_backendClients.client(BackendAdapter::conversation),
        .memoryClient = m_backendClients.client(BackendAdapter::shortTermMemory),
        .memoryEnabledAtStart = env.configuration.featureFlags.memory == PlumoraFeatureAvailability::enabled,
        .memoryEnabled =
            [flags = &env.configuration.featureFlags] {
                return flags->memory == PlumoraFeatureAvailability::enabled;
            },
        .screenAwareQAEnabled =
            [flags = &env.configuration.featureFlags] {
                return flags->screenAwareQA == PlumoraFeatureAvailability::enabled;
            },
        .diagnostics = env.diagnostics});
    if (env.chatHistorySecrets) {
        m_chatHistoryDisk = std::make_shared<ChatHistoryDisk>(env.paths.applicationSupport());
        m_chatHistoryKeychain = std::make_unique<ChatHistoryKeychain>(*env.chatHistorySecrets);
        m_chatHistoryStore =
            std::make_unique<LocalCompanionChatStore>(m_chatHistoryDisk, *m_chatHistoryKeychain, env.clock);
        // The cloud copy has a client only while cloud chat storage is switched on.
        if (const auto cloudClient = m_backendClients.client(BackendAdapter::cloudChat))
            m_chatCloudCopy = std::make_unique<CompanionChatCloudTable>(
                std::make_shared<SupabaseCompanionChatTable>(cloudClient));
        m_chatSession = std::make_unique<CompanionChatSessionController>(
            *m_chatHistoryStore, m_chatCloudCopy.get(), env.clock, env.diagnostics);
    }
    // Without a backend client every community chat call fails at once as unconfigured.
    if (const auto client = m_backendClients.client(BackendAdapter::communityChat))
        m_realtimeClient = std::make_shared<RealtimeClient>(*client, env.clock);
    m_communityChatService = std::make_unique<SupabaseCommunityChatService>(
        m_backendClients.client(BackendAdapter::communityChat), m_realtimeClient, env.clock, env.diagnostics);
    m_communityChatBackend = std::make_unique<CommunityChatBackendBridge>(*m_communityChatService, env.clock);
    m_communityChatMenu = std::make_unique<CommunityChatMenuBridge>(*m_menu, *m_account);
    m_communityChatCompanion = std::make_unique<CommunityChatCompanionBridge>(
        CommunityChatCompanionParts{.scene = *m_companionScene,
                                    .placement = *m_placement,
                                    .desktopChat = *m_desktopChat,
                                    .stage = *m_desktopStage,
                                    .speech = *m_companionSpeech,
                                    .speechPlayback = m_speechPlayback.get(),
                                    .recognizer = m_speechRecognizer.get(),
                                    .responses = *m_desktopResponses,
                                    .animations = *m_animationResolution});
    m_communityChatController = std::make_unique<CommunityChatController>(
        CommunityChatControllerParts{.clock = env.clock,
                                     .random = env.random,
                                     .state = *m_communityChat,
                                     .access = *m_access,
                                     .settings = *m_settings,
                                     .status = *m_status,
                                     .service = m_communityChatBackend.get(),
                                     .diagnostics = env.diagnostics});
    m_communityChatAccount =
        std::make_unique<CommunityChatAccountBridge>(*m_communityChatController, *m_communityChat);
    m_communityChatDesktopChat =
        std::make_unique<CommunityChatDesktopChatBridge>(*m_communityChatController, *m_communityChat);
    m_speechSynthesis = ElevenLabsSpeechService::makeForApplication(
        env.clock, m_backendClients.client(BackendAdapter::speech), env.paths, env.processEnvironment,
        env.arguments, env.platform.secrets.get(), env.diagnostics);
    m_desktopPickupHold = std::make_unique<DesktopPickupHold>(*m_desktopStage, *m_companionScene,
                                                              *m_companionPlayback, *m_animationResolution);
    m_desktopThrowFlight = std::make_unique<DesktopThrowFlight>(
        *m_desktopStage, *m_companionScene, *m_companionPlayback, env.random, env.platform.screens.get(),
        m_animationParts->viewTransaction());
    m_companionRest = std::make_unique<CompanionRestController>(*m_desktopStage, *m_companionScene,
                                                                *m_companionPlayback, *m_animationResolution,
                                                                *m_desktopResponses, *m_status, env.random);
    m_desktopTravelChooser = std::make_unique<DesktopTravelChooser>(*m_desktopStage, *m_companionScene,
                                                                    *m_desktopTravel, env.random);
    m_companionOrchestration = std::make_unique<CompanionOrchestrationBridge>(
        CompanionOrchestrationBridge::Parts{.flight = *m_desktopThrowFlight,
                                            .pickup = *m_desktopPickupHold,
                                            .rest = *m_companionRest,
                                            .travel = *m_desktopTravelChooser});
    m_reminderRestInterruption = std::make_unique<ReminderRestInterruptionBridge>(*m_placement);
    m_presenceMoments =
        std::make_unique<CompanionPresenceMoments>(*m_desktopStage, *m_companionScene, *m_animationResolution,
                                                   *m_animationParts, *m_desktopResponses, env.random);
    if (m_speechSynthesis)
        m_companionSpeechSynthesis = std::make_unique<ElevenLabsCompanionSpeechSynthesis>(*m_speechSynthesis);
    m_speechController = std::make_unique<CompanionSpeechController>(
        CompanionSpeechParts{.clock = env.clock,
                             .scene = *m_companionScene,
                             .playback = *m_companionPlayback,
                             .resolution = *m_animationResolution,
                             .animation = *m_animationParts,
                             .state = *m_companionSpeech,
                             .settings = *m_settings,
                             .chat = *m_desktopChat,
                             .player = m_speechPlayback.get(),
                             .synthesis = m_companionSpeechSynthesis.get()});
    m_speechSurroundings =
        std::make_unique<CompanionSpeechSurroundingsBridge>(*m_placement, *m_desktopResponses);
    m_speechControl = std::make_unique<CompanionSpeechControlBridge>(*m_speechController, *m_desktopChat);
    m_desktopLiveTimeline =
        std::make_unique<DesktopLiveTimeline>(*m_desktopStage, *m_companionScene, *m_companionPlayback);
    m_notchPlacement = std::make_unique<NotchPlacementBridge>(*m_placement, *m_speechController, *m_settings);
    m_chatTurnHost =
        std::make_unique<ChatTurnHostBridge>(ChatTurnHostBridge::Parts{.animation = *m_animationParts,
                                                                       .resolution = *m_animationResolution,
                                                                       .playback = *m_companionPlayback,
                                                                       .speech = *m_speechController});
    m_chatTurnContext = std::make_unique<ChatTurnContextBridge>(
        ChatTurnContextBridge::Parts{.access = *m_access,
                                     .account = *m_account,
                                     .userState = *m_userState,
                                     .placement = *m_placement,
                                     .guard = *m_desktopInteractionGuard,
                                     .overlay = *m_desktopOverlay,
                                     .scene = *m_companionScene,
                                     .chat = *m_desktopChat,
                                     .settings = *m_settings,
                                     .identity = *m_companionIdentity,
                                     .summary = m_chatServices->shortTermMemory(),
                                     .clock = env.clock});
    m_chatTurnEngagement = std::make_unique<ChatTurnEngagementBridge>(env.analytics);
    m_desktopInteraction = std::make_unique<DesktopInteractionController>(
        DesktopInteractionController::Parts{.clock = env.clock,
                                            .chat = *m_desktopChat,
                                            .stage = *m_desktopStage,
                                            .status = *m_status,
                                            .settings = *m_settings,
                                            .scene = *m_companionScene,
                                            .session = m_chatSession.get(),
                                            .conversation = &m_chatServices->conversation(),
                                            .memory = &m_chatServices->memory(),
                                            .shortTermMemory = &m_chatServices->shortTermMemory(),
                                            .diagnostics = env.diagnostics});
    m_desktopChatHistory = std::make_unique<DesktopChatHistorySteps>(
        DesktopChatHistorySteps::Parts{.turns = *m_desktopInteraction,
                                       .chat = *m_desktopChat,
                                       .stage = *m_desktopStage,
                                       .settings = *m_settings,
                                       .defaults = env.defaults,
                                       .session = m_chatSession.get(),
                                       .localStore = m_chatHistoryStore.get(),
                                       .cloudStore = m_chatCloudCopy.get(),
                                       .memory = &m_chatServices->memory(),
                                       .diagnostics = env.diagnostics});
    m_desktopChatRouting =
        std::make_unique<DesktopChatRoutingBridge>(DesktopChatRoutingParts{.access = *m_access,
                                                                           .account = *m_account,
                                                                           .settings = *m_settings,
                                                                           .status = *m_status,
                                                                           .chat = *m_desktopChat,
                                                                           .turn = *m_desktopInteraction});
    m_desktopChatRouter = std::make_unique<DesktopChatRouter>(DesktopChatRoutingPorts{
        *m_desktopChatRouting, *m_desktopInteraction, *m_desktopChatRouting, *m_communityChatDesktopChat});
    m_desktopChatComposer = std::make_unique<DesktopChatComposerModel>(
        DesktopChatComposerParts{.clock = env.clock,
                                 .chat = *m_desktopChat,
                                 .router = *m_desktopChatRouter,
                                 .companion = *m_desktopInteraction,
                                 .community = *m_communityChatDesktopChat});
    m_voiceOutput = std::make_unique<CompanionVoiceOutputControl>(
        CompanionVoiceOutputControl::Parts{.settings = *m_settings,
                                           .defaults = env.defaults,
                                           .status = *m_status,
                                           .speech = *m_speechController,
                                           .chat = *m_desktopChat,
                                           .player = m_speechPlayback.get()});
    m_voiceOutputGate = std::make_unique<CompanionVoiceOutputGateBridge>(*m_access, *m_desktopStage);
    m_systemPrompt = std::make_unique<CompanionSystemPromptSource>(
        CompanionSystemPromptSource::Parts{.clock = env.clock,
                                           .access = *m_access,
                                           .settings = *m_settings,
                                           .scene = *m_companionScene,
                                           .identity = *m_companionIdentity,
                                           .speech = *m_speechController,
                                           .activities = *m_animationParts->activities(),
                                           .chat = m_chatServices.get()});
    m_desktopChatNook =
        std::make_unique<DesktopChatNookModel>(*m_desktopChat, env.clock, desktopChatTranscriptMeasurer());
    m_desktopChatNookBridge =
        std::make_unique<DesktopChatNookBridge>(*m_desktopChat, *m_desktopInteraction, env.clock);
    m_desktopChatStageFeed = std::make_unique<DesktopChatStageFeed>(
        *m_desktopChat, *m_desktopChatNook, *m_desktopInteraction, *m_desktopStageState);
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

    if (env.updater)
        m_status->bindUpdaterService(*env.updater);
    m_access->setMenuRouting(m_menu.get());
    m_userState->setFeatureFlags(m_settings->featureFlags());
    connect(m_settings.get(), &AppSettingsModel::featureFlagsChanged, m_userState.get(),
            [this] { m_userState->setFeatureFlags(m_settings->featureFlags()); });
    connect(m_access.get(), &AccessModel::userProfileChanged, m_userState.get(),
            [this] { m_userState->setStateUserKey(resolveV1StateUserKey(m_access->userProfile())); });
    m_companionSelection->setDesktopChat(m_desktopChat.get());
    m_companionSelection->setSpeech(m_companionSpeech.get());
    m_desktopStage->neighbours().naming = m_desktopChatNeighbour.get();
    m_desktopStage->neighbours().chat = m_desktopChatNeighbour.get();
    m_desktopStage->neighbours().access = m_access.get();
    m_desktopStage->neighbours().nook = m_desktopNookNeighbour.get();
    m_companionSelection->setSessionFacts(m_companionSession.get());
    connect(m_companionScene.get(), &CompanionSceneModel::selectedPackChanged, m_userState.get(), [this] {
        const CompanionPack* pack = m_companionScene->selectedPack();
        m_userState->setSelectedPackID(pack ? std::optional<QString>(pack->id()) : std::nullopt);
    });
    m_menu->lifecycle()->setPorts({.userState = m_userState.get()});
    m_menu->sharedRows()->setSpeech(m_companionSpeech.get());
    connect(m_companionScene.get(), &CompanionSceneModel::selectedPackChanged, m_menu->lifecycle(), [this] {
        m_menu->lifecycle()->setSelectedPackID(
            m_companionScene->selectedPack() ? std::optional<QString>(m_companionScene->selectedPack()->id())
                                             : std::nullopt);
    });
    connect(m_companionScene.get(), &CompanionSceneModel::companionRosterChanged, m_menu->lifecycle(),
            [this] {
                QStringList ids;
                for (const CompanionPack& pack : m_companionScene->companionRoster())
                    ids.append(pack.id());
                m_menu->lifecycle()->setCompanionRosterIDs(ids);
            });
    connect(m_desktopChat.get(), &DesktopChatModel::desktopChatFocusTokenChanged, m_menu->lifecycle(),
            &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    connect(m_desktopChat.get(), &DesktopChatModel::menuChatFocusTokenChanged, m_menu->lifecycle(),
            &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    m_desktopStage->renderPlayback()->follow(*m_companionScene);
    if (ScreenInactivityMonitor* inactivity = env.platform.screenInactivity.get()) {
        m_overlayRoot->setScreensaverSystemActive(inactivity->isInactive());
        connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, m_overlayRoot.get(),
                &OverlayRootState::setScreensaverSystemActive);
    }
    registerSignInPage(*m_menu->pageRegistry(), *m_menuScaffold);
    m_overlayRoot->setSuppressionTracker(m_suppressionTracker.get());
    connect(m_placement.get(), &PlacementModel::placementTransitionChanged, m_notchDashboard.get(),
            [this] { m_notchDashboard->setPortalTransition(m_placement->placementTransition()); });
    connect(m_access.get(), &AccessModel::companionFeaturesUnlockedChanged, m_overlayStageFeed.get(),
            &OverlayStageFeed::refresh);
    m_notchDashboard->setSuppressionTracker(m_suppressionTracker.get());
    CompanionSpeechPlaybackController::attachToSpeech(m_speechPlayback.get(), *m_companionSpeech);
    m_animationParts->neighbours().figure = m_companionFigure.get();
    m_animationParts->neighbours().commentary = m_companionCommentary.get();
    m_animationParts->neighbours().naming = m_companionName.get();
    m_companionSelection->setSwitchHooks(m_companionSwitch.get());
    m_desktopStage->neighbours().animationChoice = m_animationChoice.get();
    m_animationParts->neighbours().conversation = m_conversationFlags.get();
    m_desktopStage->setRenderClock(&m_stageRenderClock->renderClock());
    m_desktopStageState->setEmotion(m_companionScene->state().emotion);
    connect(m_companionScene.get(), &CompanionSceneModel::stateChanged, m_desktopStageState.get(),
            [this] { m_desktopStageState->setEmotion(m_companionScene->state().emotion); });
    m_chatServices->setHistoryKeychain(m_chatHistoryKeychain.get());
    m_account->setPorts({.menu = m_accountMenu.get(),
                         .chat = m_desktopChatHistory.get(),
                         .communityChat = m_communityChatAccount.get()});
    m_communityChatController->setPorts(
        {.page = m_communityChatMenu.get(), .companion = m_communityChatCompanion.get()});
    m_speechSynthesis->startWarmingRuntimeConfig();
    m_desktopStage->neighbours().orchestration = m_companionOrchestration.get();
    m_animationParts->neighbours().rest = m_companionRest.get();
    m_animationParts->neighbours().drag = m_desktopPickupHold.get();
    m_companionRest->setNotchActivities(m_animationParts->notch());
    m_companionOrchestration->setSpeech(m_speechController.get());
    m_companionOrchestration->setPlacement(m_placement.get());
    m_animationParts->neighbours().moments = m_presenceMoments.get();
    m_presenceMoments->setRestInterruption(m_reminderRestInterruption.get());
    m_animationParts->neighbours().speech = m_speechController.get();
    m_speechController->neighbours().surroundings = m_speechSurroundings.get();
    m_desktopStage->neighbours().speech = m_speechControl.get();
    m_stageRenderClock->setLiveActivity(m_desktopLiveTimeline.get());
    m_placement->setNeighbours({.screens = env.platform.screens.get(),
                                .random = &env.random,
                                .resolution = m_animationResolution.get(),
                                .animation = m_animationParts.get(),
                                .landing = m_desktopLanding.get(),
                                .responses = m_desktopResponses.get(),
                                .talkativeness = m_talkativeness.get(),
                                .chat = m_desktopChat.get(),
                                .nook = m_nook.get(),
                                .notchSurface = m_notchPlacement.get()});
    m_notchDashboard->setFacts(m_notchPlacement.get());
    m_companionSwitch->neighbours().notchGreeting = m_notchPlacement.get();
    m_desktopInteraction->setPorts({.host = m_chatTurnHost.get(),
                                    .autonomy = m_autonomyAnswers.get(),
                                    .engagement = m_chatTurnEngagement.get(),
                                    .context = m_chatTurnContext.get()});
    m_companionSelection->setTranscriptSource(m_desktopChatHistory.get());
    wireDesktopChatComposer(*m_desktopChatComposer,
                            DesktopChatComposerSources{.chat = *m_desktopChat,
                                                       .router = *m_desktopChatRouter,
                                                       .settings = *m_settings,
                                                       .community = *m_communityChat,
                                                       .access = *m_access,
                                                       .scene = *m_companionScene,
                                                       .session = m_chatSession.get()});
    m_desktopChatComposer->setInteraction(m_desktopChatRouting.get());
    m_voiceOutput->setGate(m_voiceOutputGate.get());
    m_desktopChatNookBridge->setRouter(m_desktopChatRouter.get());
    m_desktopChatNook->setNeighbour(m_desktopChatNookBridge.get());
    wireDesktopLocomotion(*m_desktopLocomotion,
                          DesktopLocomotionWiring{.stage = *m_desktopStage,
                                                  .scene = *m_companionScene,
                                                  .animation = *m_animationParts,
                                                  .figure = *m_companionFigure,
                                                  .companionSwitch = *m_companionSwitch,
                                                  .renderClock = *m_stageRenderClock,
                                                  .travelChooser = *m_desktopTravelChooser,
                                                  .responses = *m_desktopResponses,
                                                  .presenceMoments = m_presenceMoments.get(),
                                                  .talkativeness = m_talkativeness.get(),
                                                  .screens = env.platform.screens.get(),
                                                  .diagnostics = env.diagnostics});
    // The new user's needs load in the same turn as the profile switch.
    connect(m_access.get(), &AccessModel::userProfileChanged, m_driveStore.get(),
            [this] { m_driveStore->setStateUserKey(resolveV1StateUserKey(m_access->userProfile())); });
    m_autonomy->neighbours().drive = m_driveStore.get();
    m_autonomy->neighbours().holds = m_autonomyHolds.get();
    m_autonomy->neighbours().poses = m_autonomyPoses.get();
    m_animationParts->neighbours().autonomy = m_autonomyAnswers.get();
    m_autonomy->neighbours().locomotion = m_autonomyLocomotion.get();
    m_desktopContext->setPorts({.capture = m_contextCapture.get(),
                                .drive = m_driveStore.get(),
                                .stageMetrics = m_desktopLocomotion.get()});
    m_autonomy->neighbours().context = m_desktopContext.get();
    m_desktopLocomotion->setAutonomyFacts(m_locomotionAutonomyFacts.get());
    m_desktopLocomotion->setDrive(m_locomotionDrive.get());
    m_ambientCommentary->setFacts(m_ambientCommentaryFacts.get());
    m_desktopStage->neighbours().conditions = m_browserAwarenessPresentation.get();
    m_suppressionTracker->setPromotion(m_desktopContext.get());
    // The tracker outlives the monitor.
    connect(m_desktopContext.get(), &QObject::destroyed, m_suppressionTracker.get(),
            [tracker = m_suppressionTracker.get()] { tracker->setPromotion(nullptr); });
    connect(m_desktopContext.get(), &DesktopContextMonitor::browserAwarenessOutcomeChanged,
            m_overlayStageFeed.get(), &OverlayStageFeed::refresh);
    m_presenceMoments->setContextMemory(m_desktopContext.get());
    m_companionRest->setContextMemory(m_desktopContext.get());
    m_desktopTravelChooser->setContextMemory(m_desktopContext.get());
    m_companionSwap->neighbours().stage = m_companionSwapStage.get();
    m_companionActivation->neighbours().registrationGate = m_companionActivationGate.get();
    m_companionRemoval->neighbours() = {.chat = m_desktopChatHistory.get(),
                                        .stage = m_companionSwapStage.get()};
    m_companionSelection->setActivationBanner(m_companionActivationBanner.get());
    m_account->setCompanionSteps(m_accountCompanion.get());
    m_companionInspector->neighbours().registrationGate = m_companionActivationGate.get();
    wireSnapPerch({.perch = *m_desktopSnapPerch,
                   .landing = *m_desktopLanding,
                   .responses = *m_desktopResponses,
                   .accessibility = env.platform.accessibilityTree.get()});
    m_placement->setNeighbours([&] {
        auto n = m_placement->neighbours();
        n.perching = m_snapPerchSummons.get();
        n.gags = m_desktopGags.get();
        return n;
    }());
    m_devTestJump->setAutonomy(m_locomotionRequests.get());
    m_brainLocomotion->setAutonomy(m_locomotionRequests.get());
    m_brainLocomotion->setPerching(m_locomotionRequests.get());
    m_brainLocomotion->setActivityPerformer(m_locomotionRequests.get());
    m_brainLocomotion->setDiagnostics(env.diagnostics);
    m_conversationLocomotion->setAutonomy(m_locomotionRequests.get());
    m_conversationLocomotion->setActivityPerformer(m_locomotionRequests.get());
    m_conversationLocomotion->setInputIdle(env.platform.inputIdle.get());
    m_hobbyVenues->setAutonomy(m_locomotionRequests.get());
    m_hobbyVenues->setPerching(m_locomotionRequests.get());
    m_hobbyVenues->setDiagnostics(env.diagnostics);
    m_autonomy->neighbours().requests = m_locomotionRequests.get();
    m_settingsController->setPorts({.gate = m_settingsGate.get(), .menu = m_settingsMenu.get()});
    m_remoteFeatureFlags->setFollowUps(m_remoteFeatureFlagsBridge.get());
    m_bugReport->setFacts(m_bugReportFacts.get());
    {
        MenuRoutingPorts menuPorts = m_menu->ports();
        menuPorts.launchAtLogin = m_menuSettings.get();
        menuPorts.desktop = m_menuSettings.get();
        m_menu->setPorts(menuPorts);
        MenuSurfaceLifecyclePorts lifecyclePorts = m_menu->lifecycle()->ports();
        lifecyclePorts.launchAtLogin = m_menuSettings.get();
        m_menu->lifecycle()->setPorts(lifecyclePorts);
    }
    connect(
        m_companionStats.get(), &CompanionStatsModel::companionStatsChanged, m_companionScene.get(), [this] {
            const qint64 pets = m_companionStats->totalPets();
            m_companionScene->updateState([pets](CompanionRuntimeState& state) { state.petCount = pets; });
        });
    m_autonomy->neighbours().perching = m_autonomyPerching.get();
    m_autonomyHolds->setSwap(m_companionSwap.get());
    wireSnapPerchLocomotion(*m_desktopLocomotion, *m_snapPerchMotion, *m_desktopSpatialCatalog,
                            *m_desktopArcTraversal, *m_desktopSnapPerch);
    m_companionSwap->neighbours().resets = m_companionSwapResets.get();
    m_accountCompanion->setStats(m_companionStats.get());
    m_inventoryFeeding->setPorts({.gate = m_settingsGate.get(), .companion = m_bugReportFacts.get()});
    m_speechCapture->setPorts({.desktop = m_speechCaptureDesktop.get()});
    m_chatTurnHost->setSpeechCapture(m_speechCapture.get());
    m_companionOrchestration->setSpeechCapture(m_speechCapture.get());
    m_desktopContext->setPorts([&] {
        auto ports = m_desktopContext->ports();
        ports.suppression = m_companionSuppressionHooks.get();
        return ports;
    }());
    m_desktopLocomotion->setStagePresenceFacts(m_companionSwapPresenceFacts.get());
    m_locomotionAutonomyFacts->setBrainLocomotion(m_brainLocomotion.get());
    m_autonomy->setActivityStage(m_activityStage.get());
    m_autonomy->neighbours().routines = m_activityRoutines.get();
    wireDesktopActivityRoutines({*m_autonomy, *m_desktopLocomotion, *m_desktopArcTraversal,
                                 *m_companionPlayback, *m_animationResolution, *m_animationParts,
                                 *m_presenceMoments, *m_companionRest, *m_ambientCommentary, *m_status});
    m_companionPlayback->setPettingPlayback(m_orbitalPatting.get());
    m_desktopInteraction->setCursorAttention(m_cursorAttention.get());
    m_cursorAttentionTracker->setReceivers(m_cursorSamples.get());
    m_chatTurnEngagement->setMotivationalNote(
        [interaction = m_desktopInteraction.get()](const QString& message) {
            return interaction->presentMotivationalNoteIfRequested(message);
        });
    wireDesktopChatPasteMonitor(*m_chatPasteMonitor, *m_desktopChatComposer);
    m_speechInput->setHost(m_speechInputHost.get());
    m_desktopInteraction->setSpeechInput(m_speechInput.get());
    m_chatTurnHost->setSpeechListeningStart(
        [interaction = m_desktopInteraction.get()](SpeechCaptureFocusSurface surface) {
            return interaction->startSpeechListening(surface);
        });
    m_desktopChatRouting->setSpeechCapture(m_speechCapture.get());
    wireDesktopChatComposerSpeech(*m_desktopChatComposer, *m_speechCapture);
    wireNotchPresence(NotchPresenceWiring{.autonomy = *m_autonomy,
                                          .bridge = *m_notchPresence,
                                          .companionPresence = *m_companionNotchPresence,
                                          .placement = *m_placement,
                                          .rest = *m_companionRest,
                                          .community = *m_communityChatController,
                                          .swap = *m_companionSwap,
                                          .removal = *m_companionRemoval,
                                          .reminders = *m_queuedRestReminders,
                                          .parts = {.placement = m_placement.get(),
                                                    .notch = m_animationParts->notch(),
                                                    .rest = m_companionRest.get(),
                                                    .playback = m_companionPlayback.get(),
                                                    .resolution = m_animationResolution.get(),
                                                    .speaker = m_speechController.get(),
                                                    .speechCapture = m_speechCapture.get(),
                                                    .locomotion = m_desktopLocomotion.get(),
                                                    .status = m_status.get(),
                                                    .settings = m_settings.get(),
                                                    .floats = m_progressionDisplay.get(),
                                                    .notchSurface = m_notchPlacement.get()}});
    m_speechController->neighbours().autonomy = m_speechAutonomy.get();
    m_ambientCommentaryFacts->setAutonomy(m_speechAutonomy.get());
    m_desktopInteraction->setTapPorts({.consumers = nullptr,
                                       .stage = m_desktopTapStage.get(),
                                       .poke = m_desktopTapStage.get(),
                                       .radial = m_desktopTapStage.get(),
                                       .menuPanel = nullptr,
                                       .resolution = m_animationResolution.get(),
                                       .random = &env.random});
    wireDesktopInteractionTaps(*m_desktopInteraction, *m_settings, *m_access, *m_companionScene);
    wireDesktopInteractionPointer({.interaction = *m_desktopInteraction,
                                   .platform = env.platform,
                                   .random = env.random,
                                   .reactions = m_animationParts->landings()},
                                  {.placement = m_placement.get(),
                                   .locomotion = m_desktopLocomotion.get(),
                                   .landing = m_desktopLanding.get(),
                                   .pickupHold = m_desktopPickupHold.get(),
                                   .perch = m_desktopSnapPerch.get(),
                                   .snapPreview = m_desktopSnapPreview.get(),
                                   .catalog = m_desktopSpatialCatalog.get(),
                                   .gags = m_desktopGags.get(),
                                   .reminderRest = m_reminderRestInterruption.get(),
                                   .reports = m_desktopDragReports.get(),
                                   .displays = m_desktopDragDisplays.get()});
    m_orbitalPatting->setPorts({.figureNormalizedBounds = [interaction = m_desktopInteraction.get()] {
        return interaction->desktopFigureNormalizedBounds();
    }});
    // [parts: wiring] hand-overs between parts built above, add yours above this line

    BootstrapPorts ports;
    ports.access = m_access.get();
    ports.packs = m_companionSelection.get();
    ports.account = m_account.get();
    ports.desktop = m_desktopBootstrap.get();
    ports.featureFlags = m_remoteFeatureFlagsBridge.get();
    ports.launchAtLogin = m_launchAtLoginBootstrap.get();
    // [parts: bootstrap steps] the part that owns a step of start-up, add yours above this line
    m_lifecycle = std::make_unique<ApplicationLifecycle>(
        ApplicationLifecycleServices{.clock = env.clock,
                                     .paths = env.paths,
                                     .processEnvironment = env.processEnvironment,
                                     .diagnostics = env.diagnostics,
                                     .updater = env.updater,
                                     .analytics = env.analytics,
                                     .permissions = env.platform.permissions.get()},
        *m_status, *m_settings, ports);
}

void AppModel::setOverlayHost(OverlayHost* overlay)
{
    m_companionSelection->setOverlayHost(overlay);
    m_menu->setOverlayHost(overlay);
    m_nook->setOverlayHost(overlay);
    m_desktopStage->neighbours().overlay = overlay;
    m_menuScaffold->setOverlayHost(overlay);
    m_account->setOverlayHost(overlay);
    m_desktopChatComposer->setOverlayHost(overlay);
    m_companionActivation->neighbours().overlay = overlay;
    // [parts: overlay host] add yours above this line
}

// Teardown: the lifecycle first, which cancels the bootstrap task before anything it calls goes;
// then the parts in reverse order of construction (the members' order), each before the parts
// it was handed.
AppModel::~AppModel()
{
    m_lifecycle.reset();
    // A routine still running finishes now, while every part it touches is alive.
    m_autonomy->stopDesktopRoaming();
    // The summary seal borrows the history keychain, which goes before the chat services.
    if (m_chatServices)
        m_chatServices->setHistoryKeychain(nullptr);
}

} // namespace plumora
