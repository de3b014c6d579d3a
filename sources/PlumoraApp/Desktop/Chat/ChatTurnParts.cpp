#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace plumora {

ChatTurnParts::Needs
ChatTurnParts::Needs::from(const AppCommonParts& common, ChatParts& chatParts, CompanionParts& companionParts,
                           ProgressionParts& progressionParts, SpeechParts& speechParts,
                           AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                           DesktopPlacementParts& desktopPlacementParts,
                           DesktopAutonomyParts& desktopAutonomyParts, ChatTurnNoteCard& noteCard)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .userState = common.userState,
                 .progression = *progressionParts.progression,
                 .chatQuestContent = *progressionParts.chatQuestContent,
                 .settings = common.settings,
                 .status = common.status,
                 .companionIdentity = *chatParts.companionIdentity,
                 .chatCloudCopy = chatParts.chatCloudCopy.get(),
                 .chatHistoryStore = chatParts.chatHistoryStore.get(),
                 .chatServices = *chatParts.chatServices,
                 .chatSession = chatParts.chatSession.get(),
                 .animationParts = *companionParts.animationParts,
                 .animationResolution = *companionParts.animationResolution,
                 .companionScene = common.companionScene,
                 .companionSelection = *companionParts.companionSelection,
                 .desktopChat = *companionParts.desktopChat,
                 .desktopChatTools = companionParts.desktopChatNeighbours->tools,
                 .speechCapture = *speechParts.speechCapture,
                 .speechController = *speechParts.speechController,
                 .systemPrompt = *speechParts.systemPrompt,
                 .account = *accountParts.account,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .desktopInteractionGuard = *desktopPlacementParts.desktopInteractionGuard,
                 .desktopOverlay = *desktopPlacementParts.desktopOverlay,
                 .placement = *desktopPlacementParts.placement,
                 .accountChat = *accountParts.chatSteps,
                 .autonomy = *desktopAutonomyParts.autonomy,
                 .desktopContext = *desktopAutonomyParts.desktopContext,
                 .noteCard = noteCard};
}

ChatTurnParts::ChatTurnParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    if (env.platform.screenCapture && env.platform.permissions && env.platform.screens &&
        env.platform.pointer) {
        screenCaptureContent =
            std::make_unique<PlumoraScreenCaptureShareableContentCache>(*env.platform.screenCapture);
        screenContextPlatform = std::make_unique<PlumoraScreenContextCapture>(
            *screenCaptureContent, *env.platform.permissions,
            PlumoraScreenContextCapture::Identity{QCoreApplication::applicationPid(),
                                                  QGuiApplication::desktopFileName()},
            [context = &m_needs.desktopContext] { return context->browserAwarenessOutcome(); });
        screenContext = std::make_unique<ScreenContextCapture>(
            ScreenContextCapture::Parts{.capture = *screenContextPlatform,
                                        .screens = *env.platform.screens,
                                        .pointer = *env.platform.pointer});
    }
    chatNaming = std::make_unique<CompanionChatNaming>(CompanionChatNaming::Parts{
        .host = m_needs.progression, .identity = m_needs.companionIdentity, .clock = env.clock});
    turnQuestKnock = std::make_unique<ChatTurnQuestKnockRelay>();
    turnRealtimeVoice = std::make_unique<ChatTurnRealtimeVoiceRelay>();
    turnOnboardingSeed = std::make_unique<ChatTurnOnboardingSeedRelay>();
    turnIntegrations = std::make_unique<ChatTurnIntegrationsRelay>();
    turnListening = std::make_unique<ChatTurnListeningRelay>();
    turn = std::make_unique<DesktopChatTurnController>(
        DesktopChatTurnController::Parts{.clock = env.clock,
                                         .chat = m_needs.desktopChat,
                                         .stage = m_needs.desktopStage,
                                         .status = m_needs.status,
                                         .settings = m_needs.settings,
                                         .scene = m_needs.companionScene,
                                         .guard = m_needs.desktopInteractionGuard,
                                         .access = m_needs.access,
                                         .account = m_needs.account,
                                         .placement = m_needs.placement,
                                         .userState = m_needs.userState,
                                         .progression = m_needs.progression,
                                         .naming = *chatNaming,
                                         .questContent = m_needs.chatQuestContent,
                                         .prompt = m_needs.systemPrompt,
                                         .overlay = m_needs.desktopOverlay,
                                         .features = env.configuration.featureFlags,
                                         .screen = screenContext.get(),
                                         .session = m_needs.chatSession,
                                         .conversation = &m_needs.chatServices.conversation(),
                                         .memory = &m_needs.chatServices.memory(),
                                         .shortTermMemory = &m_needs.chatServices.shortTermMemory(),
                                         .diagnostics = env.diagnostics,
                                         .analytics = env.analytics,
                                         .autonomy = m_needs.autonomy,
                                         .questKnock = *turnQuestKnock,
                                         .realtimeVoice = *turnRealtimeVoice,
                                         .onboardingSeed = *turnOnboardingSeed,
                                         .integrations = *turnIntegrations,
                                         .listening = *turnListening,
                                         .capture = m_needs.speechCapture,
                                         .speaker = m_needs.speechController,
                                         .beats = *m_needs.animationParts.conversation(),
                                         .speakingPose = m_needs.animationResolution,
                                         .chatReactions = *m_needs.animationParts.reactions(),
                                         .activityWindDown = *m_needs.animationParts.activities(),
                                         .noteCard = &m_needs.noteCard});
    history = std::make_unique<DesktopChatHistorySteps>(
        DesktopChatHistorySteps::Parts{.turns = *turn,
                                       .chat = m_needs.desktopChat,
                                       .stage = m_needs.desktopStage,
                                       .settings = m_needs.settings,
                                       .defaults = env.defaults,
                                       .session = m_needs.chatSession,
                                       .localStore = m_needs.chatHistoryStore,
                                       .cloudStore = m_needs.chatCloudCopy,
                                       .memory = &m_needs.chatServices.memory(),
                                       .diagnostics = env.diagnostics});
    desktopChatToolsJoined =
        std::make_unique<DesktopChatTurnToolsRelay::Joined>(m_needs.desktopChatTools, *turn);
    transcriptsJoined = std::make_unique<CompanionTranscriptSourceRelay::Joined>(
        m_needs.companionSelection.transcriptsRelay(), *history);
    accountChatJoined = std::make_unique<AccountChatStepsRelay::Joined>(m_needs.accountChat, *history);
}

ChatTurnParts::~ChatTurnParts() = default;

} // namespace plumora
