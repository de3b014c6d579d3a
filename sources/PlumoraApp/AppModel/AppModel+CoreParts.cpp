// The hub's first parts, in construction order: status, settings and access, the menu, the
// companion's scene, playback and speech, the desktop stage, the account, chat and the chat turn.
#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/AppModel/CompanionSessionBridge.h"
#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/BuildInfo.h"
#include <QCoreApplication>

namespace plumora {

void AppModel::buildCoreParts(const AppModelEnvironment& env)
{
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
}

} // namespace plumora
