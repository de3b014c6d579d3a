#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/AppModel/AppModelPrivate.h"
#include "PlumoraApp/AppModel/DeveloperOnboardingLink.h"
#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Lifecycle/QuietMoment/QuietMomentRule.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Tools/BrowserAgentDesktopPresence.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoicePrompt.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(environment))
{
    const AppModelEnvironment& env = d->environment;
    d->state = std::make_unique<AppStateParts>(env);
    // Early: the stage, the chat and the tools show and start the browser agent's runs.
    d->browserParts = std::make_unique<BrowserParts>(
        BrowserParts::Needs{.env = env, .backendClients = d->state->backendClients});
    d->settingsParts = std::make_unique<SettingsParts>(SettingsParts::Needs{
        .env = env, .backendClients = d->state->backendClients, .userState = *d->state->userState});
    d->shopParts = std::make_unique<ShopParts>(ShopParts::Needs{.env = env,
                                                                .backendClients = d->state->backendClients,
                                                                .userState = *d->state->userState,
                                                                .settings = *d->settingsParts->settings,
                                                                .shop = *d->state->shop});
    d->socialParts =
        std::make_unique<SocialParts>(SocialParts::Needs{.env = env,
                                                         .access = *d->state->access,
                                                         .backendClients = d->state->backendClients,
                                                         .settings = *d->settingsParts->settings,
                                                         .status = *d->settingsParts->status});
    d->chatParts =
        std::make_unique<ChatParts>(ChatParts::Needs{.env = env, .backendClients = d->state->backendClients});
    d->companionParts = std::make_unique<CompanionParts>(
        CompanionParts::Needs{.env = env,
                              .access = *d->state->access,
                              .spineEventAudio = d->state->spineEventAudio.get(),
                              .userState = *d->state->userState,
                              .companionStats = *d->settingsParts->companionStats,
                              .companionIdentity = *d->chatParts->companionIdentity});
    // Before the progression: its claims pay into the grant queue and the ember.
    d->rewardLedger = std::make_unique<RewardLedgerParts>(
        RewardLedgerParts::Needs{.env = env,
                                 .backendClients = d->state->backendClients,
                                 .userState = *d->state->userState,
                                 .shop = *d->state->shop,
                                 .settings = *d->settingsParts->settings});
    d->progressionParts = std::make_unique<ProgressionParts>(
        ProgressionParts::Needs{.env = env,
                                .userState = *d->state->userState,
                                .settings = *d->settingsParts->settings,
                                .status = *d->settingsParts->status,
                                .companionScene = *d->companionParts->companionScene,
                                .dance = *d->companionParts->animationParts->dance(),
                                .inventoryFeeding = *d->settingsParts->inventoryFeeding,
                                .conversation = d->chatParts->chatServices->conversation(),
                                .communityChat = *d->socialParts->communityChatController,
                                .settingsController = *d->settingsParts->settingsController,
                                .bugReport = *d->settingsParts->bugReport,
                                .rewardGrants = *d->rewardLedger->rewardGrants,
                                .ember = *d->rewardLedger->ember});
    d->speechParts = std::make_unique<SpeechParts>(
        SpeechParts::Needs{.env = env,
                           .access = *d->state->access,
                           .backendClients = d->state->backendClients,
                           .settings = *d->settingsParts->settings,
                           .status = *d->settingsParts->status,
                           .progression = *d->progressionParts->progression,
                           .chatServices = *d->chatParts->chatServices,
                           .companionIdentity = *d->chatParts->companionIdentity,
                           .animationParts = *d->companionParts->animationParts,
                           .animationResolution = *d->companionParts->animationResolution,
                           .companionPlayback = *d->companionParts->companionPlayback,
                           .companionScene = *d->companionParts->companionScene,
                           .companionSelection = *d->companionParts->companionSelection,
                           .desktopChat = *d->companionParts->desktopChat,
                           .inventoryFeeding = *d->settingsParts->inventoryFeeding,
                           .accessGate = *d->settingsParts->accessGate});
    d->menuParts = std::make_unique<MenuParts>(
        MenuParts::Needs{.env = env,
                         .access = *d->state->access,
                         .nook = *d->state->nook,
                         .shop = *d->state->shop,
                         .settings = *d->settingsParts->settings,
                         .settingsController = *d->settingsParts->settingsController,
                         .remoteFeatureFlags = *d->settingsParts->remoteFeatureFlags,
                         .status = *d->settingsParts->status,
                         .communityChat = *d->socialParts->communityChat,
                         .communityChatController = *d->socialParts->communityChatController,
                         .companionScene = *d->companionParts->companionScene,
                         .desktopChat = *d->companionParts->desktopChat,
                         .companionSpeech = *d->speechParts->companionSpeech,
                         .speechController = *d->speechParts->speechController});
    d->accountParts = std::make_unique<AccountParts>(
        AccountParts::Needs{.env = env,
                            .access = *d->state->access,
                            .backendClients = d->state->backendClients,
                            .status = *d->settingsParts->status,
                            .communityChat = *d->socialParts->communityChat,
                            .communityChatController = *d->socialParts->communityChatController,
                            .menu = *d->menuParts->menu,
                            .menuScaffold = *d->menuParts->menuScaffold,
                            .accessGate = *d->settingsParts->accessGate});
    d->nookParts = std::make_unique<NookParts>(
        NookParts::Needs{.env = env,
                         .presentation = *d->state->nook,
                         .userState = *d->state->userState,
                         .settings = *d->settingsParts->settings,
                         .status = *d->settingsParts->status,
                         .access = *d->state->access,
                         .desktopChat = *d->companionParts->desktopChat,
                         .progression = *d->progressionParts->progression,
                         .registrationGate = *d->accountParts->account,
                         .companionScene = *d->companionParts->companionScene,
                         .animationResolution = *d->companionParts->animationResolution,
                         .notchActivities = *d->companionParts->animationParts->notch()});
    // The figure's stage, responses, placement and locomotion; the companion's lifecycle is built
    // over them.
    d->desktopSubsystem = std::make_unique<DesktopSubsystemParts>(
        DesktopSubsystemParts::Needs{.env = env,
                                     .access = *d->state->access,
                                     .nook = *d->state->nook,
                                     .shop = *d->state->shop,
                                     .userState = *d->state->userState,
                                     .spineEventAudio = d->state->spineEventAudio.get(),
                                     .settings = *d->settingsParts->settings,
                                     .settingsController = *d->settingsParts->settingsController,
                                     .status = *d->settingsParts->status,
                                     .bugReport = *d->settingsParts->bugReport,
                                     .communityChat = *d->socialParts->communityChat,
                                     .communityChatController = *d->socialParts->communityChatController,
                                     .progression = *d->progressionParts->progression,
                                     .animationParts = *d->companionParts->animationParts,
                                     .animationResolution = *d->companionParts->animationResolution,
                                     .companionPlayback = *d->companionParts->companionPlayback,
                                     .companionPreview = *d->companionParts->companionPreview,
                                     .companionScene = *d->companionParts->companionScene,
                                     .companionSelection = *d->companionParts->companionSelection,
                                     .desktopChat = *d->companionParts->desktopChat,
                                     .companionSpeech = *d->speechParts->companionSpeech,
                                     .speechCapture = *d->speechParts->speechCapture,
                                     .speechController = *d->speechParts->speechController,
                                     .speechPlayback = d->speechParts->speechPlayback.get(),
                                     .speechRecognizer = d->speechParts->speechRecognizer.get(),
                                     .voiceOutput = *d->speechParts->voiceOutput,
                                     .menu = *d->menuParts->menu,
                                     .account = *d->accountParts->account});
    d->companionLifecycleParts = std::make_unique<CompanionLifecycleParts>(
        CompanionLifecycleParts::Needs{.env = env,
                                       .access = *d->state->access,
                                       .companionStats = *d->settingsParts->companionStats,
                                       .status = *d->settingsParts->status,
                                       .animationParts = *d->companionParts->animationParts,
                                       .animationResolution = *d->companionParts->animationResolution,
                                       .companionPlayback = *d->companionParts->companionPlayback,
                                       .companionScene = *d->companionParts->companionScene,
                                       .companionSelection = *d->companionParts->companionSelection,
                                       .desktopChat = *d->companionParts->desktopChat,
                                       .companionSpeech = *d->speechParts->companionSpeech,
                                       .speechPlayback = d->speechParts->speechPlayback.get(),
                                       .menu = *d->menuParts->menu,
                                       .account = *d->accountParts->account,
                                       .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                                       .figureSettling = *d->desktopSubsystem->stage->figureSettling,
                                       .desktopTravel = *d->desktopSubsystem->stage->desktopTravel,
                                       .desktopLanding = *d->desktopSubsystem->responses->desktopLanding,
                                       .desktopResponses = *d->desktopSubsystem->responses->desktopResponses,
                                       .presenceMoments = *d->desktopSubsystem->responses->presenceMoments,
                                       .placement = *d->desktopSubsystem->placement->placement});
    d->gagsParts = std::make_unique<GagsParts>(
        GagsParts::Needs{.env = env,
                         .spineEventAudio = d->state->spineEventAudio.get(),
                         .eventSounds = d->state->eventSounds.get(),
                         .settings = *d->settingsParts->settings,
                         .status = *d->settingsParts->status,
                         .companionScene = *d->companionParts->companionScene,
                         .companionSelection = *d->companionParts->companionSelection,
                         .companionPlayback = *d->companionParts->companionPlayback,
                         .animationResolution = *d->companionParts->animationResolution,
                         .desktopChat = *d->companionParts->desktopChat,
                         .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                         .desktopStageState = *d->desktopSubsystem->stage->desktopStageState,
                         .overlayRoot = *d->desktopSubsystem->stage->overlayRoot,
                         .figureSettling = *d->desktopSubsystem->stage->figureSettling,
                         .desktopTravel = *d->desktopSubsystem->stage->desktopTravel,
                         .desktopGags = *d->desktopSubsystem->locomotion->desktopGags,
                         .desktopLocomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
                         .desktopOverlay = *d->desktopSubsystem->placement->desktopOverlay});
    // The call on the line and the dance own the figure's base track.
    QObject::connect(d->gagsParts->sessions.get(), &DesktopGagSessions::conversationBaseOwnedChanged,
                     d->companionParts->animationParts->conversation(),
                     &CompanionConversationBeats::setConversationBaseExternallyOwned);
    d->proactivityParts = std::make_unique<ProactivityParts>(
        ProactivityParts::Needs{.env = env,
                                .userState = *d->state->userState,
                                .settings = *d->settingsParts->settings,
                                .status = *d->settingsParts->status,
                                .talkativeness = *d->desktopSubsystem->responses->talkativeness,
                                .desktopChat = *d->companionParts->desktopChat,
                                .companionScene = *d->companionParts->companionScene,
                                .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                                .chatSession = d->chatParts->chatSession.get(),
                                .progression = *d->progressionParts->progression,
                                .desktopStageState = *d->desktopSubsystem->stage->desktopStageState,
                                .companionSwap = *d->companionLifecycleParts->companionSwap});
    d->desktopAutonomyParts = std::make_unique<DesktopAutonomyParts>(DesktopAutonomyParts::Needs{
        .env = env,
        .access = *d->state->access,
        .progressionDisplay = *d->state->progressionDisplay,
        .settings = *d->settingsParts->settings,
        .status = *d->settingsParts->status,
        .communityChatController = *d->socialParts->communityChatController,
        .animationParts = *d->companionParts->animationParts,
        .animationResolution = *d->companionParts->animationResolution,
        .companionPlayback = *d->companionParts->companionPlayback,
        .companionScene = *d->companionParts->companionScene,
        .desktopChat = *d->companionParts->desktopChat,
        .companionSpeech = *d->speechParts->companionSpeech,
        .speechCapture = *d->speechParts->speechCapture,
        .speechController = *d->speechParts->speechController,
        .speechPlayback = d->speechParts->speechPlayback.get(),
        .speechRecognizer = d->speechParts->speechRecognizer.get(),
        .menu = *d->menuParts->menu,
        .desktopStage = *d->desktopSubsystem->stage->desktopStage,
        .autonomyRelay = *d->desktopSubsystem->stage->autonomy,
        .autonomyRequests = *d->desktopSubsystem->stage->autonomyRequests,
        .presentationConditions = *d->desktopSubsystem->stage->presentationConditions,
        .contextMemory = *d->desktopSubsystem->stage->contextMemory,
        .renderClock = d->desktopSubsystem->stage->stageRenderClock->renderClock(),
        .figureSettling = *d->desktopSubsystem->stage->figureSettling,
        .suppressionTracker = *d->desktopSubsystem->stage->suppressionTracker,
        .companionRest = *d->desktopSubsystem->responses->companionRest,
        .desktopResponses = *d->desktopSubsystem->responses->desktopResponses,
        .desktopTravelChooser = *d->desktopSubsystem->responses->desktopTravelChooser,
        .presenceMoments = *d->desktopSubsystem->responses->presenceMoments,
        .talkativeness = *d->desktopSubsystem->responses->talkativeness,
        .overlayStageFeed = *d->desktopSubsystem->placement->overlayStageFeed,
        .placement = *d->desktopSubsystem->placement->placement,
        .companionActivation = *d->companionLifecycleParts->companionActivation,
        .companionRemoval = *d->companionLifecycleParts->companionRemoval,
        .companionSwap = *d->companionLifecycleParts->companionSwap,
        .brainLocomotion = *d->desktopSubsystem->locomotion->brainLocomotion,
        .conversationLocomotion = *d->desktopSubsystem->locomotion->conversationLocomotion,
        .desktopArcTraversal = *d->desktopSubsystem->locomotion->desktopArcTraversal,
        .desktopGags = *d->desktopSubsystem->locomotion->desktopGags,
        .desktopLocomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
        .desktopSnapPerch = *d->desktopSubsystem->locomotion->desktopSnapPerch,
        .devTestJump = *d->desktopSubsystem->locomotion->devTestJump,
        .hobbyVenues = *d->desktopSubsystem->locomotion->hobbyVenues,
        .desktopTravel = *d->desktopSubsystem->stage->desktopTravel,
        .animationChoice = *d->desktopSubsystem->stage->animationChoice,
        .speechControl = *d->desktopSubsystem->responses->speechControl,
        .proactivity = *d->proactivityParts->proactivity,
        .breakReminders = *d->proactivityParts->breakReminders,
        .gagHold = *d->gagsParts->sessions,
        .ambientGags = *d->gagsParts->ambientEvents,
        .specialEventGag = *d->gagsParts->windowVacuum});
    d->chatTurnParts = std::make_unique<ChatTurnParts>(ChatTurnParts::Needs{
        .env = env,
        .access = *d->state->access,
        .userState = *d->state->userState,
        .progression = *d->progressionParts->progression,
        .chatQuestContent = *d->progressionParts->chatQuestContent,
        .settings = *d->settingsParts->settings,
        .status = *d->settingsParts->status,
        .companionIdentity = *d->chatParts->companionIdentity,
        .chatCloudCopy = d->chatParts->chatCloudCopy.get(),
        .chatHistoryStore = d->chatParts->chatHistoryStore.get(),
        .chatServices = *d->chatParts->chatServices,
        .chatSession = d->chatParts->chatSession.get(),
        .animationParts = *d->companionParts->animationParts,
        .animationResolution = *d->companionParts->animationResolution,
        .companionPlayback = *d->companionParts->companionPlayback,
        .companionScene = *d->companionParts->companionScene,
        .companionSelection = *d->companionParts->companionSelection,
        .desktopChat = *d->companionParts->desktopChat,
        .speechCapture = *d->speechParts->speechCapture,
        .speechController = *d->speechParts->speechController,
        .systemPrompt = *d->speechParts->systemPrompt,
        .account = *d->accountParts->account,
        .desktopStage = *d->desktopSubsystem->stage->desktopStage,
        .desktopInteractionGuard = *d->desktopSubsystem->placement->desktopInteractionGuard,
        .desktopOverlay = *d->desktopSubsystem->placement->desktopOverlay,
        .placement = *d->desktopSubsystem->placement->placement,
        .companionRemoval = *d->companionLifecycleParts->companionRemoval,
        .autonomy = *d->desktopAutonomyParts->autonomy,
        .desktopContext = *d->desktopAutonomyParts->desktopContext,
        .noteCard = *d->proactivityParts->motivationalNote});
    // What the user types may start the party music.
    QObject::connect(d->chatTurnParts->turn.get(), &DesktopChatTurnController::userTextSubmitted,
                     d->gagsParts->brainrotMusic.get(), &BrainrotMusicSession::noteUserText);
    // Every context the desktop applies feeds the swarm's watch, with autonomy's view of the user.
    QObject::connect(d->desktopAutonomyParts->desktopContext.get(), &DesktopContextMonitor::contextApplied,
                     d->gagsParts->doomscrollSwarm.get(),
                     [swarm = d->gagsParts->doomscrollSwarm.get(),
                      autonomy = d->desktopAutonomyParts->autonomy.get()](const ContextSnapshot& snapshot) {
                         swarm->noteContext(snapshot, autonomy->gates());
                     });
    d->rewardsSubsystem = std::make_unique<RewardsSubsystemParts>(
        RewardsSubsystemParts::Needs{.env = env,
                                     .userState = *d->state->userState,
                                     .access = *d->state->access,
                                     .ledger = *d->rewardLedger,
                                     .settings = *d->settingsParts->settings,
                                     .status = *d->settingsParts->status,
                                     .inventoryFeeding = *d->settingsParts->inventoryFeeding,
                                     .animationParts = *d->companionParts->animationParts,
                                     .companionScene = *d->companionParts->companionScene,
                                     .desktopChat = *d->companionParts->desktopChat,
                                     .companionIdentity = *d->chatParts->companionIdentity,
                                     .menu = *d->menuParts->menu,
                                     .account = *d->accountParts->account,
                                     .progression = *d->progressionParts->progression,
                                     .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                                     .desktopStageState = *d->desktopSubsystem->stage->desktopStageState,
                                     .overlayRoot = *d->desktopSubsystem->stage->overlayRoot,
                                     .desktopResponses = *d->desktopSubsystem->responses->desktopResponses,
                                     .talkativeness = *d->desktopSubsystem->responses->talkativeness,
                                     .companionSwap = *d->companionLifecycleParts->companionSwap,
                                     .desktopLocomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
                                     .chatTurn = *d->chatTurnParts->turn});
    d->progressionSyncParts = std::make_unique<ProgressionSyncParts>(
        ProgressionSyncParts::Needs{.env = env,
                                    .service = *d->state->progressionSync,
                                    .userState = *d->state->userState,
                                    .settings = *d->settingsParts->settings,
                                    .rewards = *d->rewardLedger,
                                    .care = *d->progressionParts->careDecay,
                                    .account = *d->accountParts->account});
    d->inventoryParts = std::make_unique<InventoryParts>(
        InventoryParts::Needs{.menu = *d->menuParts->menu,
                              .companionScene = *d->companionParts->companionScene,
                              .userState = *d->state->userState,
                              .inventoryFeeding = *d->settingsParts->inventoryFeeding,
                              .settings = *d->settingsParts->settings,
                              .access = *d->state->access,
                              .clock = env.clock,
                              .shop = *d->state->shop,
                              .collection = *d->rewardLedger->collection,
                              .rewardGrants = *d->rewardLedger->rewardGrants,
                              .accessoryMissions = *d->progressionParts->progression,
                              .nooks = d->nookParts->inventoryTab.get()});
    d->socialSubsystem = std::make_unique<SocialSubsystemParts>(SocialSubsystemParts::Needs{
        .env = env,
        .access = *d->state->access,
        .account = *d->accountParts->account,
        .friendsService = *d->socialParts->friendsService,
        .status = *d->settingsParts->status,
        .settings = *d->settingsParts->settings,
        .userState = *d->state->userState,
        .communityChat = *d->socialParts->communityChatController,
        .menu = *d->menuParts->menu,
        .menuLifecycle = *d->menuParts->menu->lifecycle(),
        .desktopChat = *d->companionParts->desktopChat,
        .companionScene = *d->companionParts->companionScene,
        .animationResolution = *d->companionParts->animationResolution,
        .selection = *d->companionParts->companionSelection,
        .conversation = *d->companionParts->animationParts->conversation(),
        .activities = *d->companionParts->animationParts->activities(),
        .collection = *d->rewardLedger->collection,
        .rewardGrants = *d->rewardLedger->rewardGrants,
        .progression = *d->progressionParts->progression,
        .progressionSync = *d->progressionSyncParts->sync,
        .wallet = *d->shopParts->walletLoader,
        .shopState = *d->shopParts->stateLoader,
        .overlayRoot = *d->desktopSubsystem->stage->overlayRoot,
        .placement = *d->desktopSubsystem->placement->placement,
        .stage = *d->desktopSubsystem->stage->desktopStage,
        .stageState = *d->desktopSubsystem->stage->desktopStageState,
        .settling = *d->desktopSubsystem->stage->figureSettling,
        .travel = *d->desktopSubsystem->stage->desktopTravel,
        .locomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
        .snapPerch = d->desktopSubsystem->locomotion->desktopSnapPerch.get(),
        .activityPerformer = d->desktopAutonomyParts->autonomy->reviewedActivities(),
        .desktopContext = *d->desktopAutonomyParts->desktopContext});
    d->desktopInteractionParts = std::make_unique<DesktopInteractionParts>(DesktopInteractionParts::Needs{
        .env = env,
        .access = *d->state->access,
        .progressionDisplay = *d->state->progressionDisplay,
        .progression = *d->progressionParts->progression,
        .companionStats = *d->settingsParts->companionStats,
        .interactionService = *d->settingsParts->interactionService,
        .settings = *d->settingsParts->settings,
        .settingsController = *d->settingsParts->settingsController,
        .status = *d->settingsParts->status,
        .communityChat = *d->socialParts->communityChat,
        .chatSession = d->chatParts->chatSession.get(),
        .companionIdentity = *d->chatParts->companionIdentity,
        .animationParts = *d->companionParts->animationParts,
        .animationResolution = *d->companionParts->animationResolution,
        .companionPlayback = *d->companionParts->companionPlayback,
        .companionScene = *d->companionParts->companionScene,
        .wardrobe = *d->inventoryParts->wardrobe,
        .desktopChat = *d->companionParts->desktopChat,
        .speechCapture = *d->speechParts->speechCapture,
        .speechController = *d->speechParts->speechController,
        .speechRecognizer = d->speechParts->speechRecognizer.get(),
        .voiceOutput = *d->speechParts->voiceOutput,
        .menu = *d->menuParts->menu,
        .account = *d->accountParts->account,
        .desktopStage = *d->desktopSubsystem->stage->desktopStage,
        .desktopStageState = *d->desktopSubsystem->stage->desktopStageState,
        .notchDashboard = *d->desktopSubsystem->stage->notchDashboard,
        .desktopTravel = *d->desktopSubsystem->stage->desktopTravel,
        .desktopLanding = *d->desktopSubsystem->responses->desktopLanding,
        .desktopPickupHold = *d->desktopSubsystem->responses->desktopPickupHold,
        .desktopResponses = *d->desktopSubsystem->responses->desktopResponses,
        .communityChatDesktopChat = *d->socialParts->communityChatController,
        .desktopOverlay = *d->desktopSubsystem->placement->desktopOverlay,
        .desktopInteractionGuard = *d->desktopSubsystem->placement->desktopInteractionGuard,
        .placement = *d->desktopSubsystem->placement->placement,
        .companionRemoval = *d->companionLifecycleParts->companionRemoval,
        .companionSwap = *d->companionLifecycleParts->companionSwap,
        .desktopGags = *d->desktopSubsystem->locomotion->desktopGags,
        .doruCall = *d->gagsParts->doruCall,
        .gagHold = *d->gagsParts->sessions,
        .desktopLocomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
        .desktopSnapPerch = *d->desktopSubsystem->locomotion->desktopSnapPerch,
        .desktopSnapPreview = *d->desktopSubsystem->locomotion->desktopSnapPreview,
        .desktopSpatialCatalog = *d->desktopSubsystem->locomotion->desktopSpatialCatalog,
        .hobbyVenues = *d->desktopSubsystem->locomotion->hobbyVenues,
        .autonomy = *d->desktopAutonomyParts->autonomy,
        .desktopContext = *d->desktopAutonomyParts->desktopContext,
        .systemPrompt = *d->speechParts->systemPrompt,
        .chatTurn = *d->chatTurnParts->turn,
        .chatHistory = *d->chatTurnParts->history,
        .questKnock = *d->rewardsSubsystem->questKnock->questKnock,
        .friends = *d->socialSubsystem->friends->directChat,
        .friendEmoji = *d->socialSubsystem->emoji->sending,
        .friendRoster = *d->socialSubsystem->friends->roster,
        .friendTranscripts = *d->socialSubsystem->friends->transcripts,
        .viewClock = *d->state->viewClock});
    d->cameraParts = std::make_unique<CameraParts>(
        CameraParts::Needs{.env = env,
                           .status = *d->settingsParts->status,
                           .stage = *d->desktopSubsystem->stage->desktopStage,
                           .scene = *d->companionParts->companionScene,
                           .guard = *d->desktopSubsystem->placement->desktopInteractionGuard,
                           .access = *d->state->access,
                           .account = *d->accountParts->account,
                           .placement = *d->desktopSubsystem->placement->placement,
                           .interaction = *d->desktopInteractionParts->desktopInteraction,
                           .locomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
                           .chat = *d->companionParts->desktopChat,
                           .speech = *d->speechParts->speechCapture,
                           .context = *d->desktopAutonomyParts->desktopContext,
                           .overlay = *d->desktopSubsystem->placement->desktopOverlay,
                           .stageState = *d->desktopSubsystem->stage->desktopStageState,
                           .nook = *d->desktopInteractionParts->desktopChatNook,
                           .progression = *d->progressionParts->progression,
                           .settings = *d->settingsParts->settingsController,
                           .friends = *d->socialSubsystem->friends->directChat,
                           .companionRemoval = *d->companionLifecycleParts->companionRemoval});
    d->settingsPageParts = std::make_unique<SettingsPageParts>(
        SettingsPageSources{.access = *d->state->access,
                            .account = *d->accountParts->account,
                            .menu = *d->menuParts->menu,
                            .status = *d->settingsParts->status,
                            .settings = *d->settingsParts->settings,
                            .settingsController = *d->settingsParts->settingsController,
                            .placement = *d->desktopSubsystem->placement->placement,
                            .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                            .companionScene = *d->companionParts->companionScene,
                            .bugReport = *d->settingsParts->bugReport,
                            .voiceOutput = *d->speechParts->voiceOutput,
                            .speech = *d->speechParts->companionSpeech,
                            .speechController = *d->speechParts->speechController,
                            .speechRecognizer = d->speechParts->speechRecognizer.get(),
                            .defaults = env.defaults,
                            .viewClock = *d->state->viewClock});
    d->remindersParts = std::make_unique<RemindersParts>(
        RemindersParts::Needs{.env = env,
                              .userState = *d->state->userState,
                              .desktopChat = *d->companionParts->desktopChat,
                              .companionScene = *d->companionParts->companionScene,
                              .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                              .chatTurn = *d->chatTurnParts->turn,
                              .chatTurnHost = *d->chatTurnParts->chatTurnHost,
                              .chatSession = d->chatParts->chatSession.get(),
                              .conversation = d->chatParts->chatServices->conversation(),
                              .settingsPage = *d->settingsPageParts->page,
                              .proactivity = *d->proactivityParts->proactivity,
                              .screenCapture = d->chatTurnParts->screenContext.get(),
                              .shortTermMemory = d->chatParts->chatServices->shortTermMemory()});
    d->toolsParts = std::make_unique<ToolsParts>(
        ToolsParts::Needs{.env = env,
                          .conversation = d->chatParts->chatServices->conversation(),
                          .screenCapture = d->chatTurnParts->screenContext.get(),
                          .brainLocomotion = *d->desktopSubsystem->locomotion->brainLocomotion,
                          .jobReminders = *d->remindersParts->jobReminders,
                          .companionScene = *d->companionParts->companionScene,
                          .placement = *d->desktopSubsystem->placement->placement,
                          .autonomy = *d->desktopAutonomyParts->autonomy,
                          .reactionPerformance = d->companionParts->animationParts->performance(),
                          .backendClients = d->state->backendClients,
                          .settings = *d->settingsParts->settings,
                          .access = *d->state->access,
                          .account = *d->accountParts->account,
                          .remoteFeatureFlags = *d->settingsParts->remoteFeatureFlags,
                          .chatTurn = *d->chatTurnParts->turn,
                          .systemPrompt = *d->speechParts->systemPrompt,
                          .desktopContext = *d->desktopAutonomyParts->desktopContext,
                          .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                          .stageState = *d->desktopSubsystem->stage->desktopStageState,
                          .desktopChat = *d->companionParts->desktopChat,
                          .conversationBeats = *d->companionParts->animationParts->conversation(),
                          .browserAgent = *d->browserParts->session,
                          .desktopResponses = *d->desktopSubsystem->responses->desktopResponses});
    if (d->desktopAutonomyParts->contextCapture)
        d->meetingParts = MeetingParts::make(
            MeetingParts::Needs{.env = env,
                                .contextProvider = d->desktopAutonomyParts->contextCapture->snapshots(),
                                .companionScene = *d->companionParts->companionScene,
                                .placement = *d->desktopSubsystem->placement->placement,
                                .access = *d->state->access,
                                .desktopChat = *d->companionParts->desktopChat,
                                .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                                .stageState = *d->desktopSubsystem->stage->desktopStageState,
                                .companionSwap = *d->companionLifecycleParts->companionSwap,
                                .desktopContext = *d->desktopAutonomyParts->desktopContext});
    d->voiceParts = std::make_unique<VoiceParts>(
        VoiceParts::Needs{.env = env,
                          .backendClients = d->state->backendClients,
                          .access = *d->state->access,
                          .companionScene = *d->companionParts->companionScene,
                          .menu = *d->menuParts->menu,
                          .status = *d->settingsParts->status,
                          .desktopChat = *d->companionParts->desktopChat,
                          .playback = *d->companionParts->companionPlayback,
                          .animationResolution = *d->companionParts->animationResolution,
                          .conversationBeats = *d->companionParts->animationParts->conversation(),
                          .speechState = *d->speechParts->companionSpeech,
                          .chatTurn = *d->chatTurnParts->turn,
                          .userState = *d->state->userState,
                          .chatSession = d->chatParts->chatSession.get(),
                          .naming = d->chatTurnParts->chatNaming.get(),
                          .questContent = d->progressionParts->chatQuestContent.get(),
                          .shortTermMemory = &d->chatParts->chatServices->shortTermMemory(),
                          .progression = d->progressionParts->progression.get(),
                          .toolCatalog = d->toolsParts->catalog.get(),
                          .missionRecorder = d->progressionParts->progression.get(),
                          .settings = *d->settingsParts->settings,
                          .signIn = *d->accountParts->account,
                          .speechCapture = *d->speechParts->speechCapture,
                          .companionRest = *d->desktopSubsystem->responses->companionRest,
                          .desktopContext = *d->desktopAutonomyParts->desktopContext,
                          .stageState = *d->desktopSubsystem->stage->desktopStageState,
                          .talkativeness = *d->desktopSubsystem->responses->talkativeness,
                          .activities = *d->companionParts->animationParts->activities(),
                          .integrations = *d->toolsParts->integrations,
                          .companionPrompt = *d->speechParts->systemPrompt,
                          .pushToTalk = *d->desktopInteractionParts->voicePushToTalk,
                          .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                          .autonomy = *d->desktopAutonomyParts->autonomy,
                          .locomotion = *d->desktopSubsystem->locomotion->desktopLocomotion});
    // The settings page was made before the wake word it switches.
    d->settingsPageParts->page->wakeWord()->attach(d->voiceParts->wakeWord.get());
    // The pages come after voice: home's talk button and the developer's "Realtime" tile start
    // and end the conversation.
    d->menuPagesSubsystem = std::make_unique<MenuPagesSubsystemParts>(MenuPagesSubsystemParts::Needs{
        .env = env,
        .menu = *d->menuParts->menu,
        .status = *d->settingsParts->status,
        .settings = *d->settingsParts->settings,
        .access = *d->state->access,
        .account = *d->accountParts->account,
        .userState = *d->state->userState,
        .progression = *d->progressionParts->progression,
        .shop = *d->state->shop,
        .wallet = *d->shopParts->walletLoader,
        .rewardGrants = *d->rewardLedger->rewardGrants,
        .streak = *d->rewardsSubsystem->rewards->streak,
        .questsSurface = *d->rewardsSubsystem->rewards->questsSurface,
        .wordOfDayLanguage = *d->rewardsSubsystem->questKnock->wordOfDayLanguage,
        .companionScene = *d->companionParts->companionScene,
        .companionSelection = *d->companionParts->companionSelection,
        .companionActivation = *d->companionLifecycleParts->companionActivation,
        .desktopChat = *d->companionParts->desktopChat,
        .desktopInteraction = *d->desktopInteractionParts->desktopInteraction,
        .placement = *d->desktopSubsystem->placement->placement,
        .nookPresentation = *d->state->nook,
        .nookActions = *d->nookParts->actions,
        .communityChat = *d->socialParts->communityChat,
        .communityChatController = *d->socialParts->communityChatController,
        .publicPictures = d->socialParts->publicPictures,
        .friends = *d->socialSubsystem->friends->friends,
        .directChat = *d->socialSubsystem->friends->directChat,
        .giftSending = *d->socialSubsystem->gifts->sending,
        .giftPreviewWardrobe = *d->socialSubsystem->gifts->previewWardrobe,
        .giftPreview = *d->socialSubsystem->gifts->preview,
        .emojiSending = *d->socialSubsystem->emoji->sending,
        .emojiReceive = *d->socialSubsystem->emoji->receive,
        .integrations = *d->toolsParts->integrations,
        .realtimeVoice = d->voiceParts->controller.get(),
        .voiceSession = *d->voiceParts->surface,
        .inspector = *d->companionLifecycleParts->companionInspector,
        .presenceMoments = *d->desktopSubsystem->responses->presenceMoments,
        .desktopStage = *d->desktopSubsystem->stage->desktopStage,
        .locomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
        .snapPerch = *d->desktopSubsystem->locomotion->desktopSnapPerch,
        .devTestJump = *d->desktopSubsystem->locomotion->devTestJump,
        .patting = *d->desktopInteractionParts->orbitalPatting,
        .autonomy = *d->desktopAutonomyParts->autonomy,
        .desktopContext = *d->desktopAutonomyParts->desktopContext,
        .talkativeness = *d->desktopSubsystem->responses->talkativeness,
        .voiceOutput = *d->speechParts->voiceOutput,
        .speechController = *d->speechParts->speechController,
        .conversationBeats = *d->companionParts->animationParts->conversation(),
        .settingsController = *d->settingsParts->settingsController,
        .proactivity = *d->proactivityParts->proactivity,
        .breakReminders = *d->proactivityParts->breakReminders,
        .doomscrollSwarm = *d->gagsParts->doomscrollSwarm,
        .brainrotMusic = *d->gagsParts->brainrotMusic,
        .doruCall = *d->gagsParts->doruCall,
        .doruPeek = *d->gagsParts->doruPeek,
        .doruGlitch = *d->gagsParts->doruGlitch,
        .doruJobChase = *d->gagsParts->doruJobChase,
        .giftDelivery = *d->socialSubsystem->gifts->delivery,
        .giftCourierTuning = *d->socialSubsystem->gifts->courierTuning,
        .friendsDev = *d->socialSubsystem->friends->dev,
        .questKnock = *d->rewardsSubsystem->questKnock->questKnock,
        .ember = *d->rewardLedger->ember});
    // A voice conversation that starts hangs up Doru's phone call and brings back its idle pose.
    if (RealtimeVoiceController* voice = d->voiceParts->controller.get())
        QObject::connect(voice, &RealtimeVoiceController::activeChanged, d->gagsParts->doruCall.get(),
                         [voice, call = d->gagsParts->doruCall.get(),
                          locomotion = d->desktopSubsystem->locomotion->desktopLocomotion.get()] {
                             if (!voice->isActive() || !call->calling())
                                 return;
                             call->cancelIfActive();
                             locomotion->restoreDesktopIdlePose(false, false);
                         });
    // The browser agent's finished research, told to a voice conversation or on the desktop.
    announceBrowserOutcomes();
    // It also ends a doomscroll swarm, or the watch for one.
    if (RealtimeVoiceController* voice = d->voiceParts->controller.get())
        QObject::connect(voice, &RealtimeVoiceController::activeChanged, d->gagsParts->doomscrollSwarm.get(),
                         [voice, swarm = d->gagsParts->doomscrollSwarm.get()] {
                             if (voice->isActive())
                                 swarm->cancelIfActive();
                         });
    // What the user says in a conversation may start the party music, as typing does; the
    // conversation's end stops the music and, on the desktop floor, brings back the idle pose.
    if (RealtimeVoiceController* voice = d->voiceParts->controller.get()) {
        QObject::connect(voice, &RealtimeVoiceController::sessionEvent, d->gagsParts->brainrotMusic.get(),
                         [music = d->gagsParts->brainrotMusic.get()](const RealtimeVoiceSessionEvent& event) {
                             if (const auto* said =
                                     std::get_if<RealtimeVoiceSessionEvent::UserTranscript>(&event.value))
                                 music->noteUserText(said->text);
                         });
        QObject::connect(voice, &RealtimeVoiceController::activeChanged, d->gagsParts->brainrotMusic.get(),
                         [voice, music = d->gagsParts->brainrotMusic.get(),
                          scene = d->companionParts->companionScene.get(),
                          stage = d->desktopSubsystem->stage->desktopStage.get(),
                          locomotion = d->desktopSubsystem->locomotion->desktopLocomotion.get()] {
                             if (voice->isActive() || !music->active())
                                 return;
                             const bool wasPerforming = music->performing();
                             music->cancelIfActive();
                             if (wasPerforming && scene->activePlacement() == CompanionPlacement::desktop &&
                                 !stage->desktopIsDragging() && !stage->desktopIsAirborne())
                                 locomotion->restoreDesktopIdlePose(false, false);
                         });
    }
    // A companion sent to the nook for editing opens the editor as it arrives.
    QObject::connect(d->desktopSubsystem->placement->placement.get(), &PlacementModel::nookEditEntryArrived,
                     d->nookParts->actions.get(), &NookCustomizationActions::startNookEditing);
    d->desktopSelectorParts = std::make_unique<DesktopSelectorParts>(
        DesktopSelectorParts::Needs{.clock = env.clock,
                                    .menu = *d->menuParts->menu,
                                    .companionScene = *d->companionParts->companionScene,
                                    .companionActivation = *d->companionLifecycleParts->companionActivation,
                                    .normalizedPreviews = *d->menuPagesSubsystem->home->normalizedPreviews});
    d->onboardingParts = std::make_unique<OnboardingParts>(
        OnboardingParts::Needs{.env = env,
                               .userState = *d->state->userState,
                               .companionScene = *d->companionParts->companionScene,
                               .playback = *d->companionParts->companionPlayback,
                               .coachmark = *d->desktopInteractionParts->onboardingCoachmark,
                               .stageState = *d->desktopSubsystem->stage->desktopStageState,
                               .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                               .status = *d->settingsParts->status,
                               .settings = *d->settingsParts->settings,
                               .desktopChat = *d->companionParts->desktopChat,
                               .chatTurn = *d->chatTurnParts->turn,
                               .speech = *d->speechParts->speechController,
                               .voiceOutput = *d->speechParts->voiceOutput,
                               .speechPlayer = d->speechParts->speechPlayback.get(),
                               .locomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
                               .speechCapture = *d->speechParts->speechCapture,
                               .interaction = *d->desktopInteractionParts->desktopInteraction,
                               .menu = *d->menuParts->menu,
                               .access = *d->state->access,
                               .packSelection = *d->companionParts->companionSelection,
                               .companionActivation = *d->companionLifecycleParts->companionActivation,
                               .placement = *d->desktopSubsystem->placement->placement,
                               .chatRouter = *d->desktopInteractionParts->desktopChatRouter,
                               .account = *d->accountParts->account,
                               .wakeWord = *d->voiceParts->wakeWord,
                               .voice = d->voiceParts->controller.get(),
                               .voiceHandoff = *d->voiceParts->onboardingHandoff,
                               .accessibility = *env.platform.accessibility,
                               .homeCard = *d->menuPagesSubsystem->home->homeCard,
                               .camera = *d->cameraParts->camera,
                               .viewTransaction = *d->companionParts->animationParts->viewTransaction(),
                               .conversation = *d->companionParts->animationParts->conversation(),
                               .permissionSettings = *d->settingsParts->settings,
                               .settingsController = *d->settingsParts->settingsController,
                               .animationResolution = *d->companionParts->animationResolution});
    // No fanfare arms while an onboarding runs.
    QObject::connect(
        d->onboardingParts->session.get(), &OnboardingSession::presentationChanged,
        d->gagsParts->doruArrival.get(),
        [session = d->onboardingParts->session.get(), arrival = d->gagsParts->doruArrival.get()] {
            arrival->noteOnboardingInProgress(session->inProgress());
        });
    QObject::connect(d->settingsPageParts->page.get(), &SettingsPageModel::onboardingRestartRequested,
                     d->onboardingParts->lifecycle.get(), &OnboardingLifecycle::restartCompanionOnboarding);
    DeveloperOnboardingLink{.runtime = *d->menuPagesSubsystem->developer->runtimeCard,
                            .session = *d->onboardingParts->session,
                            .lifecycle = *d->onboardingParts->lifecycle,
                            .access = *d->state->access,
                            .userState = *d->state->userState}
        .connect();

    d->creatorSubsystem = std::make_unique<CreatorSubsystemParts>(CreatorSubsystemParts::Needs{
        .studio = {.env = env,
                   .settings = *d->settingsParts->settings,
                   .status = *d->settingsParts->status,
                   .remoteFeatureFlags = *d->settingsParts->remoteFeatureFlags,
                   .companionScene = *d->companionParts->companionScene,
                   .companionPlayback = *d->companionParts->companionPlayback,
                   .animationParts = *d->companionParts->animationParts,
                   .animationResolution = *d->companionParts->animationResolution,
                   .desktopChat = *d->companionParts->desktopChat,
                   .chatTurn = *d->chatTurnParts->turn,
                   .speechController = *d->speechParts->speechController,
                   .menu = *d->menuParts->menu,
                   .placement = *d->desktopSubsystem->placement->placement,
                   .desktopStage = *d->desktopSubsystem->stage->desktopStage,
                   .desktopTravel = *d->desktopSubsystem->stage->desktopTravel,
                   .animationChoice = *d->desktopSubsystem->stage->animationChoice,
                   .desktopLocomotion = *d->desktopSubsystem->locomotion->desktopLocomotion,
                   .desktopArcTraversal = *d->desktopSubsystem->locomotion->desktopArcTraversal,
                   .desktopSnapPerch = *d->desktopSubsystem->locomotion->desktopSnapPerch,
                   .desktopSpatialCatalog = *d->desktopSubsystem->locomotion->desktopSpatialCatalog,
                   .autonomy = *d->desktopAutonomyParts->autonomy,
                   .doruCall = *d->gagsParts->doruCall,
                   .doruPeek = *d->gagsParts->doruPeek,
                   .doruGlitch = *d->gagsParts->doruGlitch,
                   .doruJobChase = *d->gagsParts->doruJobChase,
                   .doomscrollSwarm = *d->gagsParts->doomscrollSwarm},
        .inspector = *d->companionLifecycleParts->companionInspector});
    BootstrapPorts ports;
    ports.access = d->state->access.get();
    ports.packs = d->companionParts->companionSelection.get();
    ports.account = d->accountParts->account.get();
    ports.desktop = d->desktopAutonomyParts->autonomy.get();
    ports.featureFlags = d->settingsParts->remoteFeatureFlags.get();
    ports.launchAtLogin = d->settingsParts->settingsController.get();
    ports.engagement = d->rewardsSubsystem->rewards->engagement.get();
    ports.friends = d->socialSubsystem->friends->friends.get();
    ports.gifts = d->socialSubsystem->gifts->delivery.get();
    ports.care = d->progressionParts->careDecay.get();
    ports.meetingPresence = d->meetingParts ? d->meetingParts->retreat.get() : nullptr;
    ports.onboarding = d->onboardingParts->lifecycle.get();
    ports.companionPicker = d->onboardingParts->picker.get();
    d->lifecycle = std::make_unique<ApplicationLifecycle>(
        ApplicationLifecycleServices{.clock = env.clock,
                                     .paths = env.paths,
                                     .processEnvironment = env.processEnvironment,
                                     .quietMoment = std::make_unique<QuietMomentRule>(QuietMomentRule::Owners{
                                         .conversation = *d->companionParts->animationParts->conversation(),
                                         .speech = *d->speechParts->companionSpeech,
                                         .menu = *d->menuParts->menu,
                                         .stage = *d->desktopSubsystem->stage->desktopStage,
                                         .signIn = *d->accountParts->account->profileAuth()}),
                                     .diagnostics = env.diagnostics,
                                     .updater = env.updater,
                                     .analytics = env.analytics,
                                     .permissions = env.platform.permissions.get()},
        *d->settingsParts->status, *d->settingsParts->settings, ports);
}

// Teardown: the lifecycle first, which cancels the bootstrap task before anything it calls goes;
// then the compositions in reverse order of construction, each before the ones it was handed.
AppModel::~AppModel()
{
    d->lifecycle.reset();
    // A routine still running finishes now, while every part it touches is alive.
    d->desktopAutonomyParts->autonomy->stopDesktopRoaming();
}

void AppModel::announceBrowserOutcomes()
{
    BrowserAgentDesktopPresence* presence = d->toolsParts->browserAgentPresence.get();
    // A voice conversation that is on hears of the finished research and says it itself.
    RealtimeVoiceController* voice = d->voiceParts->controller.get();
    QObject::connect(
        d->browserParts->session.get(), &BrowserAgentSession::outcomeAnnounced, presence,
        [presence, voice](const QString& goal, const QString& summary, bool failed, const QString& line) {
            if (voice && voice->tellConnectedConversation(
                             RealtimeVoicePrompt::researchFinishedUpdate(goal, summary, failed)))
                return;
            presence->sayOutcomeOnDesktop(line);
        });
}

} // namespace plumora
