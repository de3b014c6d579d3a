#include "PlumoraApp/Speech/SpeechParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

namespace plumora {

SpeechParts::Needs SpeechParts::Needs::from(const AppCommonParts& common, SettingsParts& settingsParts,
                                            ChatParts& chatParts, CompanionParts& companionParts,
                                            ProgressionParts& progressionParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .backendClients = common.backendClients,
                 .settings = common.settings,
                 .status = common.status,
                 .progression = *progressionParts.progression,
                 .chatServices = *chatParts.chatServices,
                 .companionIdentity = *chatParts.companionIdentity,
                 .animationParts = *companionParts.animationParts,
                 .animationResolution = *companionParts.animationResolution,
                 .companionPlayback = *companionParts.companionPlayback,
                 .companionScene = common.companionScene,
                 .companionSelection = *companionParts.companionSelection,
                 .desktopChat = *companionParts.desktopChat,
                 .desktopChatNeighbours = *companionParts.desktopChatNeighbours,
                 .feedingCompanion = *settingsParts.feedingCompanion,
                 .accessGate = *settingsParts.accessGate};
}

SpeechParts::SpeechParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    speechPlacement = std::make_unique<CompanionSpeechPlacementRelay>();
    thoughtGeneration = std::make_unique<CompanionThoughtSpeechGenerationRelay>();
    speechAutonomy = std::make_unique<CompanionSpeechAutonomyRelay>();
    speechPlayback = CompanionSpeechPlaybackController::make(env.platform, env.diagnostics);
    companionSpeech = std::make_unique<CompanionSpeechStateModel>(
        CompanionSpeechStateModel::Parts{.player = speechPlayback.get()});
    speechRecognizer = CompanionSpeechRecognizer::make(env.clock, env.platform, env.diagnostics);
    speechSynthesis = ElevenLabsSpeechService::makeForApplication(
        env.clock, m_needs.backendClients.client(BackendAdapter::speech), env.backend.isLocal(), env.paths,
        env.processEnvironment, env.arguments, env.platform.secrets.get(), env.diagnostics);
    if (speechSynthesis && !env.speechSynthesis)
        companionSpeechSynthesis = std::make_unique<ElevenLabsCompanionSpeechSynthesis>(*speechSynthesis);
    speechController = std::make_unique<CompanionSpeechController>(CompanionSpeechParts{
        .clock = env.clock,
        .scene = m_needs.companionScene,
        .playback = m_needs.companionPlayback,
        .resolution = m_needs.animationResolution,
        .animation = m_needs.animationParts,
        .state = *companionSpeech,
        .settings = m_needs.settings,
        .chat = m_needs.desktopChat,
        .placement = *speechPlacement,
        .thoughts = *thoughtGeneration,
        .autonomy = *speechAutonomy,
        .player = speechPlayback.get(),
        .synthesis = env.speechSynthesis ? env.speechSynthesis : companionSpeechSynthesis.get()});
    desktopChatNotchJoined = std::make_unique<DesktopChatNotchSpeakerRelay::Joined>(
        m_needs.desktopChatNeighbours.notch, *speechController);
    feedingCompanionJoined =
        std::make_unique<InventoryFeedingCompanionRelay::Joined>(m_needs.feedingCompanion, *speechController);
    voiceOutput = std::make_unique<CompanionVoiceOutputControl>(
        CompanionVoiceOutputControl::Parts{.access = m_needs.access,
                                           .settings = m_needs.settings,
                                           .defaults = env.defaults,
                                           .status = m_needs.status,
                                           .speech = *speechController,
                                           .thoughts = *thoughtGeneration,
                                           .chat = m_needs.desktopChat,
                                           .gate = m_needs.accessGate,
                                           .player = speechPlayback.get()});
    promptContext = std::make_unique<ContextReferencePointsRelay>();
    promptIntegrations = std::make_unique<CompanionPromptIntegrationsRelay>();
    systemPrompt = std::make_unique<CompanionSystemPromptSource>(
        CompanionSystemPromptSource::Parts{.clock = env.clock,
                                           .access = m_needs.access,
                                           .settings = m_needs.settings,
                                           .scene = m_needs.companionScene,
                                           .identity = m_needs.companionIdentity,
                                           .speech = *speechController,
                                           .activities = *m_needs.animationParts.activities(),
                                           .desktopContext = *promptContext,
                                           .integrations = *promptIntegrations,
                                           .chat = &m_needs.chatServices});
    speechCapture = std::make_unique<SpeechCaptureSession>(
        SpeechCaptureSession::Parts{env.clock, m_needs.desktopChat, m_needs.status, m_needs.progression,
                                    speechRecognizer.get(), m_needs.animationParts.conversation()});
    desktopChatCaptureJoined = std::make_unique<DesktopChatSpeechCaptureRelay::Joined>(
        m_needs.desktopChatNeighbours.capture, *speechCapture);
    QObject::connect(&m_needs.companionSelection, &CompanionPackSelection::previousCompanionLeaving,
                     companionSpeech.get(), [this] { companionSpeech->stopCompanionSpeechPlayback(true); });
    speechSynthesis->startWarmingRuntimeConfig();
    animationSpeechJoined = std::make_unique<CompanionSpeechActivityRelay::Joined>(
        m_needs.animationParts.neighbours().speech, *speechController);
}

SpeechParts::~SpeechParts() = default;

} // namespace plumora
