#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Browser/BrowserParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"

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
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Interaction/AccessoryFinalizeCommentary.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatStageFeed.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatStageLayerRows.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatTranscriptMeasurer.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialControlsStageLayerRows.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Interaction/PokeSpamSession.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"
#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopInteractionParts::Needs DesktopInteractionParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, SocialParts& socialParts,
    ChatParts& chatParts, CompanionParts& companionParts, ProgressionParts& progressionParts,
    SpeechParts& speechParts, MenuParts& menuParts, AccountParts& accountParts,
    DesktopStageParts& desktopStageParts, DesktopResponsesParts& desktopResponsesParts,
    DesktopPlacementParts& desktopPlacementParts, DesktopLocomotionParts& desktopLocomotionParts,
    CompanionLifecycleParts& companionLifecycleParts, GagsParts& gagsParts,
    DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts,
    QuestKnockParts& questKnockParts, InventoryParts& inventoryParts, FriendsParts& friendsParts,
    DesktopChatComposerFriendEmoji& friendEmoji, BrowserParts& browserParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .progressionDisplay = common.progressionDisplay,
                 .progression = *progressionParts.progression,
                 .companionStats = *settingsParts.companionStats,
                 .interactionService = *settingsParts.interactionService,
                 .settings = common.settings,
                 .settingsController = *settingsParts.settingsController,
                 .status = common.status,
                 .communityChat = *socialParts.communityChat,
                 .chatSession = chatParts.chatSession.get(),
                 .companionIdentity = *chatParts.companionIdentity,
                 .animationParts = *companionParts.animationParts,
                 .animationResolution = *companionParts.animationResolution,
                 .companionPlayback = *companionParts.companionPlayback,
                 .companionScene = common.companionScene,
                 .wardrobe = *inventoryParts.wardrobe,
                 .desktopChat = *companionParts.desktopChat,
                 .speechCapture = *speechParts.speechCapture,
                 .speechController = *speechParts.speechController,
                 .speechRecognizer = speechParts.speechRecognizer.get(),
                 .voiceOutput = *speechParts.voiceOutput,
                 .menu = *menuParts.menu,
                 .account = *accountParts.account,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .desktopStageState = *desktopStageParts.desktopStageState,
                 .stageActions = *desktopStageParts.stageActions,
                 .notchDashboard = *desktopStageParts.notchDashboard,
                 .desktopTravel = *desktopStageParts.desktopTravel,
                 .desktopLanding = *desktopResponsesParts.desktopLanding,
                 .desktopPickupHold = *desktopResponsesParts.desktopPickupHold,
                 .desktopResponses = *desktopResponsesParts.desktopResponses,
                 .communityChatDesktopChat = *socialParts.communityChatController,
                 .desktopOverlay = *desktopPlacementParts.desktopOverlay,
                 .desktopInteractionGuard = *desktopPlacementParts.desktopInteractionGuard,
                 .placement = *desktopPlacementParts.placement,
                 .companionSwap = *companionLifecycleParts.companionSwap,
                 .desktopGags = *desktopLocomotionParts.desktopGags,
                 .doruCall = *gagsParts.doruCall,
                 .gagHold = *gagsParts.sessions,
                 .desktopLocomotion = *desktopLocomotionParts.desktopLocomotion,
                 .desktopSnapPerch = *desktopLocomotionParts.desktopSnapPerch,
                 .desktopSnapPreview = *desktopLocomotionParts.desktopSnapPreview,
                 .desktopSpatialCatalog = *desktopLocomotionParts.desktopSpatialCatalog,
                 .hobbyVenues = *desktopLocomotionParts.hobbyVenues,
                 .autonomy = *desktopAutonomyParts.autonomy,
                 .replyThinking = *desktopAutonomyParts.replyThinking,
                 .desktopContext = *desktopAutonomyParts.desktopContext,
                 .promptContext = *speechParts.promptContext,
                 .chatTurn = *chatTurnParts.turn,
                 .chatTurnListening = *chatTurnParts.turnListening,
                 .chatHistory = *chatTurnParts.history,
                 .questKnock = *questKnockParts.questKnock,
                 .friends = *friendsParts.directChat,
                 .friendEmoji = friendEmoji,
                 .friendRoster = *friendsParts.roster,
                 .friendTranscripts = *friendsParts.transcripts,
                 .viewClock = common.viewClock,
                 .browserAgent = *browserParts.session};
}

DesktopInteractionParts::DesktopInteractionParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    // The speech input goes first: the clicks' controller listens through it.
    speechInput = std::make_unique<DesktopSpeechInput>(
        DesktopSpeechInput::Parts{.clock = env.clock,
                                  .turn = m_needs.chatTurn,
                                  .guard = m_needs.desktopInteractionGuard,
                                  .access = m_needs.access,
                                  .account = m_needs.account,
                                  .placement = m_needs.placement,
                                  .capture = m_needs.speechCapture,
                                  .chat = m_needs.desktopChat,
                                  .stage = m_needs.desktopStage,
                                  .status = m_needs.status,
                                  .autonomy = m_needs.autonomy,
                                  .conversation = *m_needs.animationParts.conversation(),
                                  .activities = *m_needs.animationParts.activities(),
                                  .resolution = m_needs.animationResolution,
                                  .playback = m_needs.companionPlayback,
                                  .recognizer = m_needs.speechRecognizer,
                                  .diagnostics = env.diagnostics,
                                  .permissions = env.platform.permissions.get(),
                                  .settings = &m_needs.settingsController,
                                  .settingsModel = &m_needs.settings});
    preAuthIntroTaps = std::make_unique<DesktopPreAuthIntroTapsRelay>();
    desktopInteraction = std::make_unique<DesktopInteractionController>(
        DesktopInteractionController::Parts{.clock = env.clock,
                                            .chat = m_needs.desktopChat,
                                            .stage = m_needs.desktopStage,
                                            .status = m_needs.status,
                                            .scene = m_needs.companionScene,
                                            .wardrobe = m_needs.wardrobe,
                                            .turn = m_needs.chatTurn,
                                            .guard = m_needs.desktopInteractionGuard,
                                            .questKnock = m_needs.questKnock,
                                            .progression = m_needs.progression,
                                            .speechInput = *speechInput,
                                            .preAuthIntroTaps = *preAuthIntroTaps,
                                            .tap = {.placement = m_needs.placement,
                                                    .locomotion = m_needs.desktopLocomotion,
                                                    .responses = m_needs.desktopResponses,
                                                    .resolution = m_needs.animationResolution,
                                                    .activities = *m_needs.animationParts.activities(),
                                                    .menu = m_needs.menu,
                                                    .access = m_needs.access,
                                                    .account = m_needs.account,
                                                    .settings = m_needs.settings,
                                                    .voiceOutput = m_needs.voiceOutput,
                                                    .random = env.random,
                                                    .doruCall = m_needs.doruCall,
                                                    .gagHold = m_needs.gagHold,
                                                    .accessibility = env.platform.accessibility.get()},
                                            .pointer = {.pointer = env.platform.pointer.get(),
                                                        .random = env.random,
                                                        .drag = {.placement = m_needs.placement,
                                                                 .locomotion = m_needs.desktopLocomotion,
                                                                 .landing = m_needs.desktopLanding,
                                                                 .pickupHold = m_needs.desktopPickupHold,
                                                                 .perch = m_needs.desktopSnapPerch,
                                                                 .snapPreview = m_needs.desktopSnapPreview,
                                                                 .catalog = m_needs.desktopSpatialCatalog,
                                                                 .gags = m_needs.desktopGags,
                                                                 .reminderRest = m_needs.placement,
                                                                 .analytics = env.analytics,
                                                                 .screens = env.platform.screens.get()}}});
    desktopChatRouter = std::make_unique<DesktopChatRouter>(
        DesktopChatRoutingPorts{.user = m_needs.access,
                                .registrationGate = m_needs.account,
                                .attachmentsFlag = m_needs.settings,
                                .attachments = m_needs.desktopChat,
                                .status = m_needs.status,
                                .companion = m_needs.chatTurn,
                                .friends = m_needs.friends,
                                .community = m_needs.communityChatDesktopChat});
    // Signing out leaves no friend or room to write to: the chat goes back to the companion.
    QObject::connect(&m_needs.access, &AccessModel::userProfileChanged, desktopChatRouter.get(),
                     [router = desktopChatRouter.get(), &access = m_needs.access] {
                         if (!access.isAuthenticated())
                             router->setDesktopChatTarget(DesktopChatTarget::companion());
                     });
    desktopChatComposer = std::make_unique<DesktopChatComposerModel>(
        DesktopChatComposerParts{.clock = env.clock,
                                 .chat = m_needs.desktopChat,
                                 .router = *desktopChatRouter,
                                 .companion = m_needs.chatTurn,
                                 .community = m_needs.communityChatDesktopChat,
                                 .friends = m_needs.friends,
                                 .friendEmoji = m_needs.friendEmoji,
                                 .overlay = env.overlay,
                                 .pasteboard = *env.platform.pasteboard,
                                 .listening = m_needs.speechCapture,
                                 .speechInput = *speechInput,
                                 .toggle = *desktopInteraction,
                                 .reply = m_needs.chatTurn});
    desktopChatNook = std::make_unique<DesktopChatNookModel>(
        DesktopChatNookModel::Parts{.chat = m_needs.desktopChat,
                                    .clock = env.clock,
                                    .measurer = desktopChatTranscriptMeasurer(),
                                    .shownTarget = *desktopChatRouter,
                                    .runningTool = m_needs.chatTurn.toolActivity()});
    desktopChatStageFeed = std::make_unique<DesktopChatStageFeed>(
        DesktopChatStageFeed::Parts{.chat = m_needs.desktopChat,
                                    .nook = *desktopChatNook,
                                    .runningTool = m_needs.chatTurn.toolActivity(),
                                    .stage = m_needs.desktopStageState});
    chatStageLayers = std::make_unique<DesktopChatStageLayerModel>(
        DesktopChatStageLayerModel::Parts{.composer = *desktopChatComposer,
                                          .nook = *desktopChatNook,
                                          .browserAgent = m_needs.browserAgent,
                                          .stageState = m_needs.desktopStageState});
    // After the stage feed: an opened chat's facts reach the stage before its control mounts.
    DesktopChatStageLayerRows::add(m_needs.desktopStageState.layers(), *chatStageLayers, m_needs.desktopChat);
    stageActionsJoined =
        std::make_unique<DesktopStageActionsRelay::Joined>(m_needs.stageActions, *desktopInteraction);
    QObject::connect(&m_needs.wardrobe, &AccessoryWardrobe::accessoryDragActiveChanged,
                     &m_needs.desktopStageState, &DesktopCompanionStageState::setAccessoryDragInProgress);
    accessoryCommentary = std::make_unique<AccessoryFinalizeCommentary>(
        AccessoryFinalizeCommentary::Parts{.wardrobe = m_needs.wardrobe,
                                           .scene = m_needs.companionScene,
                                           .chat = m_needs.desktopChat,
                                           .resolution = m_needs.animationResolution,
                                           .responses = m_needs.desktopResponses,
                                           .random = env.random});
    QObject::connect(&m_needs.menu, &MenuRoutingModel::menuSessionStarted, accessoryCommentary.get(),
                     &AccessoryFinalizeCommentary::menuSessionStarted);
    QObject::connect(&m_needs.menu, &MenuRoutingModel::menuSessionEnding, accessoryCommentary.get(),
                     &AccessoryFinalizeCommentary::fireAccessoryFinalizeCommentaryIfNeeded);
    QObject::connect(&m_needs.notchDashboard, &NotchOverlayDashboardModel::primaryTapped,
                     desktopInteraction.get(), &DesktopInteractionController::handleNotchPrimaryTap);
    QObject::connect(&m_needs.notchDashboard, &NotchOverlayDashboardModel::secondaryTapped,
                     desktopInteraction.get(), &DesktopInteractionController::handleNotchSecondaryTap);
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
                                     .questKnock = m_needs.questKnock,
                                     .progression = m_needs.progression,
                                     .figure = *desktopInteraction,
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
    cursorAttentionTracker = std::make_unique<DesktopCursorAttentionTracker>(
        DesktopCursorAttentionTracker::Parts{.clock = env.clock,
                                             .stage = m_needs.desktopStage,
                                             .scene = m_needs.companionScene,
                                             .patting = *orbitalPatting,
                                             .attention = *cursorAttention,
                                             .screens = env.platform.screens.get(),
                                             .pointer = env.platform.pointer.get()});
    radialCamera = std::make_unique<DesktopRadialCameraRelay>();
    radialControlsLayer = std::make_unique<DesktopRadialControlsStageLayerModel>(
        DesktopRadialControlsStageLayerModel::Parts{.interaction = *desktopInteraction,
                                                    .chatComposer = *desktopChatComposer,
                                                    .cursorAttentionTracker = *cursorAttentionTracker,
                                                    .stageState = m_needs.desktopStageState,
                                                    .camera = *radialCamera});
    DesktopRadialControlsStageLayerRows::add(m_needs.desktopStageState.layers(), *radialControlsLayer);
    chatPasteMonitor = std::make_unique<DesktopChatPasteEventMonitor>(
        DesktopChatPasteEventMonitor::Parts{.composer = *desktopChatComposer});
    onboardingCoachmark = std::make_unique<DesktopOnboardingCoachmarkLook>(
        DesktopOnboardingCoachmarkLook::Parts{.defaults = &env.defaults, .viewClock = m_needs.viewClock});
    promptContextJoined =
        std::make_unique<ContextReferencePointsRelay::Joined>(m_needs.promptContext, m_needs.desktopContext);
    QObject::connect(&m_needs.chatHistory, &DesktopChatHistorySteps::desktopActionMenuDismissalRequested,
                     desktopInteraction.get(), &DesktopInteractionController::dismissDesktopActionMenu);
    DesktopChatComposerModel& composer = *desktopChatComposer;
    DesktopChatModel& chat = m_needs.desktopChat;
    DesktopChatRouter& router = *desktopChatRouter;
    // Whoever opens a chat sets the target on the chat model or the router; the other follows
    // (both ignore an equal value, so the echo stops at once).
    QObject::connect(&router, &DesktopChatRouter::desktopChatTargetChanged, &chat,
                     [&chat](const DesktopChatTarget& target) { chat.setDesktopChatTarget(target); });
    QObject::connect(&chat, &DesktopChatModel::desktopChatTargetChanged, &router,
                     [&chat, &router] { router.setDesktopChatTarget(chat.desktopChatTarget()); });
    // The feature flags say whether the composer offers attachments.
    AppSettingsModel& settings = m_needs.settings;
    const auto attachmentsFlag = [&settings, &composer] {
        composer.setChatAttachmentsEnabled(settings.chatAttachmentsEnabled());
    };
    attachmentsFlag();
    QObject::connect(&settings, &AppSettingsModel::featureFlagsChanged, &composer, attachmentsFlag);
    // The composer shows the selected companion: the live picture, else the still one the pack
    // ships, framed like every small picture of a companion.
    CompanionSceneModel& scene = m_needs.companionScene;
    const auto selectedCompanion = [&scene, &composer,
                                    images = DecodedImageCache::inCaches(env.paths.caches())] {
        const CompanionPack* pack = scene.selectedPack();
        QImage picture = scene.companionPreviewImage();
        if (picture.isNull() && pack)
            picture = CompanionPreviewAssetLoader::loadImage(pack, &images);
        composer.setCompanionPicture(CompanionPreviewImageNormalizer::normalize(picture),
                                     pack ? std::optional<QString>(pack->previewSymbolName()) : std::nullopt);
    };
    selectedCompanion();
    QObject::connect(&scene, &CompanionSceneModel::selectedPackChanged, &composer, selectedCompanion);
    QObject::connect(&scene, &CompanionSceneModel::companionPreviewImageChanged, &composer,
                     selectedCompanion);
    // Every state the composer shows refreshes it.
    const auto refreshComposer = [&composer] { composer.refresh(); };
    CommunityChatStateModel& community = m_needs.communityChat;
    QObject::connect(&community, &CommunityChatStateModel::communityChatDraftChanged, &composer,
                     refreshComposer);
    QObject::connect(&community, &CommunityChatStateModel::communityChatSendingChanged, &composer,
                     refreshComposer);
    QObject::connect(&community, &CommunityChatStateModel::communityChatCanSendChanged, &composer,
                     refreshComposer);
    QObject::connect(&m_needs.access, &AccessModel::companionFeaturesUnlockedChanged, &composer,
                     refreshComposer);
    QObject::connect(&m_needs.access, &AccessModel::userProfileChanged, &composer, refreshComposer);
    if (m_needs.chatSession)
        QObject::connect(m_needs.chatSession, &CompanionChatSessionController::sessionStateChanged, &composer,
                         refreshComposer);
    // A community room's messages come and go while the nook shows it.
    QObject::connect(&m_needs.communityChat, &CommunityChatStateModel::communityChatMessagesByChannelChanged,
                     &router, &DesktopChatShownTarget::shownTargetChanged);
    // A friend's chat shows their messages as they come, fetched or live, and the roster's
    // names and presence as they change.
    QObject::connect(&m_needs.friendTranscripts, &FriendTranscripts::friendMessageHistoryChanged, &router,
                     &DesktopChatRouter::friendMessageHistoryChanged);
    QObject::connect(&m_needs.friendRoster, &FriendRoster::menuFriendsChanged, &router,
                     &DesktopChatShownTarget::shownTargetChanged);
    QObject::connect(&m_needs.friendRoster, &FriendRoster::menuFriendsChanged, desktopChatComposer.get(),
                     &DesktopChatComposerModel::refresh);
    QObject::connect(&m_needs.speechCapture, &SpeechCaptureSession::presenceMessageDue, speechInput.get(),
                     &DesktopSpeechInput::setDesktopPresenceMessage);
    QObject::connect(&m_needs.speechCapture, &SpeechCaptureSession::voiceSessionCaptureEnded,
                     speechInput.get(), &DesktopSpeechInput::endVoiceSessionCapture);
    replyThinkingJoined = std::make_unique<DesktopReplyThinkingRelay::Joined>(m_needs.replyThinking,
                                                                              m_needs.chatTurn.thinking());
    pettingJoined = std::make_unique<CompanionPettingPlaybackRelay::Joined>(
        m_needs.companionPlayback.pettingRelay(), *orbitalPatting);
    // The paste shortcut goes to the composer's clipboard intake while the composer is open.
    chatPasteMonitor->setEnabled(desktopChatComposer->expanded());
    QObject::connect(desktopChatComposer.get(), &DesktopChatComposerModel::expandedChanged,
                     chatPasteMonitor.get(),
                     [monitor = chatPasteMonitor.get(), composer = desktopChatComposer.get()] {
                         monitor->setEnabled(composer->expanded());
                     });
    chatPasteMonitor->install();
    voicePushToTalk = std::make_unique<DesktopVoicePushToTalk>(*desktopInteraction);
    chatTurnListeningJoined =
        std::make_unique<ChatTurnListeningRelay::Joined>(m_needs.chatTurnListening, *speechInput);
    // The composer's voice state follows the speech capture.
    for (const auto changed : {&SpeechCaptureSession::desktopIsListeningChanged,
                               &SpeechCaptureSession::desktopSpeechInputLevelChanged,
                               &SpeechCaptureSession::desktopContinuousListeningChanged})
        QObject::connect(&m_needs.speechCapture, changed, desktopChatComposer.get(),
                         &DesktopChatComposerModel::refresh);
    // Listening starts and the radial menu's first showing count for the day's missions.
    QObject::connect(&m_needs.speechCapture, &SpeechCaptureSession::desktopIsListeningChanged,
                     &m_needs.progression, [this] {
                         if (m_needs.speechCapture.desktopIsListening())
                             m_needs.progression.recordMissionEvent(PlumoraMissionEvent::plain(
                                 PlumoraMissionEvent::Kind::voiceListeningStarted));
                     });
    QObject::connect(&m_needs.desktopStage, &DesktopStageModel::desktopActionMenuVisibleChanged,
                     &m_needs.progression, [this] {
                         if (m_needs.desktopStage.desktopActionMenuVisible())
                             m_needs.progression.recordMissionEvent(
                                 PlumoraMissionEvent::selfConfirmed(QStringLiteral("d1-radial-menu")));
                     });
    // The radial layer re-reads the mute state and the guest's form when they change; the poke
    // counter forgets the previous companion at a switch.
    for (const auto changed :
         {&AppSettingsModel::voiceResponsesEnabledChanged, &AppSettingsModel::voiceOutputVolumeChanged})
        QObject::connect(&m_needs.settings, changed, desktopInteraction.get(),
                         &DesktopInteractionController::refreshRadialFacts);
    QObject::connect(&m_needs.access, &AccessModel::companionFeaturesUnlockedChanged,
                     desktopInteraction.get(), &DesktopInteractionController::refreshRadialFacts);
    QObject::connect(
        &m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, desktopInteraction.get(),
        [interaction = desktopInteraction.get()] { interaction->pokeSpam().resetForCompanionSwap(); });
}

DesktopInteractionParts::~DesktopInteractionParts() = default;

} // namespace plumora
