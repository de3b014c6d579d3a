#include "PlumoraApp/AppModel/ChatTurnParts.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AccountMenuBridge.h"
#include "PlumoraApp/AppModel/AccountParts.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/CommunityChatBridges.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/CompanionSystemPromptSource.h"
#include "PlumoraApp/AppModel/DesktopAttentionBridges.h"
#include "PlumoraApp/AppModel/DesktopChatComposerBridges.h"
#include "PlumoraApp/AppModel/DesktopChatNookBridges.h"
#include "PlumoraApp/AppModel/DesktopChatTurnBridges.h"
#include "PlumoraApp/AppModel/DesktopInteractionTapBridges.h"
#include "PlumoraApp/AppModel/DesktopParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SocialParts.h"
#include "PlumoraApp/AppModel/SpeechParts.h"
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
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

ChatTurnParts::ChatTurnParts(const AppModelEnvironment& env, AppStateParts& state,
                             SettingsParts& settingsParts, SocialParts& socialParts,
                             AccountParts& accountParts, CompanionParts& companionParts, ChatParts& chatParts,
                             SpeechParts& speechParts, DesktopParts& desktopParts)
    : m_state(state), m_settingsParts(settingsParts), m_socialParts(socialParts),
      m_accountParts(accountParts), m_companionParts(companionParts), m_chatParts(chatParts),
      m_speechParts(speechParts), m_desktopParts(desktopParts)
{

    communityChatDesktopChat = std::make_unique<CommunityChatDesktopChatBridge>(
        *m_socialParts.communityChatController, *m_socialParts.communityChat);
    chatTurnHost = std::make_unique<ChatTurnHostBridge>(
        ChatTurnHostBridge::Parts{.animation = *m_companionParts.animationParts,
                                  .resolution = *m_companionParts.animationResolution,
                                  .playback = *m_companionParts.companionPlayback,
                                  .speech = *m_speechParts.speechController});
    systemPrompt = std::make_unique<CompanionSystemPromptSource>(
        CompanionSystemPromptSource::Parts{.clock = env.clock,
                                           .access = *m_state.access,
                                           .settings = *m_settingsParts.settings,
                                           .scene = *m_companionParts.companionScene,
                                           .identity = *m_chatParts.companionIdentity,
                                           .speech = *m_speechParts.speechController,
                                           .activities = *m_companionParts.animationParts->activities(),
                                           .chat = m_chatParts.chatServices.get()});
    chatTurnContext = std::make_unique<ChatTurnContextBridge>(
        ChatTurnContextBridge::Parts{.access = *m_state.access,
                                     .account = *m_accountParts.account,
                                     .userState = *m_state.userState,
                                     .placement = *m_desktopParts.placement,
                                     .guard = *m_desktopParts.desktopInteractionGuard,
                                     .overlay = *m_desktopParts.desktopOverlay,
                                     .prompt = *systemPrompt,
                                     .features = env.configuration.featureFlags});
    chatTurnEngagement = std::make_unique<ChatTurnEngagementBridge>(env.analytics);
    desktopInteraction = std::make_unique<DesktopInteractionController>(
        DesktopInteractionController::Parts{.clock = env.clock,
                                            .chat = *m_chatParts.desktopChat,
                                            .stage = *m_desktopParts.desktopStage,
                                            .status = *m_settingsParts.status,
                                            .settings = *m_settingsParts.settings,
                                            .scene = *m_companionParts.companionScene,
                                            .session = m_chatParts.chatSession.get(),
                                            .conversation = &m_chatParts.chatServices->conversation(),
                                            .memory = &m_chatParts.chatServices->memory(),
                                            .shortTermMemory = &m_chatParts.chatServices->shortTermMemory(),
                                            .diagnostics = env.diagnostics});
    desktopChatHistory = std::make_unique<DesktopChatHistorySteps>(
        DesktopChatHistorySteps::Parts{.turns = *desktopInteraction,
                                       .chat = *m_chatParts.desktopChat,
                                       .stage = *m_desktopParts.desktopStage,
                                       .settings = *m_settingsParts.settings,
                                       .defaults = env.defaults,
                                       .session = m_chatParts.chatSession.get(),
                                       .localStore = m_chatParts.chatHistoryStore.get(),
                                       .cloudStore = m_chatParts.chatCloudCopy.get(),
                                       .memory = &m_chatParts.chatServices->memory(),
                                       .diagnostics = env.diagnostics});
    desktopChatRouting = std::make_unique<DesktopChatRoutingBridge>(
        DesktopChatRoutingParts{.access = *m_state.access,
                                .account = *m_accountParts.account,
                                .settings = *m_settingsParts.settings,
                                .status = *m_settingsParts.status,
                                .chat = *m_chatParts.desktopChat,
                                .turn = *desktopInteraction});
    desktopChatRouter = std::make_unique<DesktopChatRouter>(DesktopChatRoutingPorts{
        *desktopChatRouting, *desktopInteraction, *desktopChatRouting, *communityChatDesktopChat});
    desktopChatComposer = std::make_unique<DesktopChatComposerModel>(
        DesktopChatComposerParts{.clock = env.clock,
                                 .chat = *m_chatParts.desktopChat,
                                 .router = *desktopChatRouter,
                                 .companion = *desktopInteraction,
                                 .community = *communityChatDesktopChat});
    desktopChatNook = std::make_unique<DesktopChatNookModel>(*m_chatParts.desktopChat, env.clock,
                                                             desktopChatTranscriptMeasurer());
    desktopChatNookBridge =
        std::make_unique<DesktopChatNookBridge>(*m_chatParts.desktopChat, *desktopInteraction, env.clock);
    desktopChatStageFeed = std::make_unique<DesktopChatStageFeed>(
        *m_chatParts.desktopChat, *desktopChatNook, *desktopInteraction, *m_desktopParts.desktopStageState);
    m_desktopParts.desktopStageState->setActions(desktopInteraction.get());
    m_accountParts.account->setPorts({.menu = m_accountParts.accountMenu.get(),
                                      .chat = desktopChatHistory.get(),
                                      .communityChat = m_accountParts.communityChatAccount.get()});
    m_companionParts.companionSelection->setTranscriptSource(desktopChatHistory.get());
    wireDesktopChatComposer(*desktopChatComposer,
                            DesktopChatComposerSources{.chat = *m_chatParts.desktopChat,
                                                       .router = *desktopChatRouter,
                                                       .settings = *m_settingsParts.settings,
                                                       .community = *m_socialParts.communityChat,
                                                       .access = *m_state.access,
                                                       .scene = *m_companionParts.companionScene,
                                                       .session = m_chatParts.chatSession.get()});
    desktopChatComposer->setInteraction(desktopChatRouting.get());
    desktopChatNookBridge->setRouter(desktopChatRouter.get());
    desktopChatNook->setNeighbour(desktopChatNookBridge.get());
    chatTurnHost->setSpeechCapture(m_speechParts.speechCapture.get());
    chatTurnEngagement->setMotivationalNote([interaction = desktopInteraction.get()](const QString& message) {
        return interaction->presentMotivationalNoteIfRequested(message);
    });
    chatTurnHost->setSpeechListeningStart(
        [interaction = desktopInteraction.get()](SpeechCaptureFocusSurface surface) {
            return interaction->startSpeechListening(surface);
        });
    desktopChatRouting->setSpeechCapture(m_speechParts.speechCapture.get());
    wireDesktopChatComposerSpeech(*desktopChatComposer, *m_speechParts.speechCapture);
    wireDesktopInteractionTaps(*desktopInteraction, *m_settingsParts.settings, *m_state.access,
                               *m_companionParts.companionScene);
}

ChatTurnParts::~ChatTurnParts() = default;

} // namespace plumora
