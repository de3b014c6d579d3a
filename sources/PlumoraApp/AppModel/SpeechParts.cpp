#include "PlumoraApp/AppModel/SpeechParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

namespace plumora {

SpeechParts::SpeechParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                         MenuParts& menuParts, CompanionParts& companionParts, ChatParts& chatParts)
    : m_state(state), m_settingsParts(settingsParts), m_menuParts(menuParts),
      m_companionParts(companionParts), m_chatParts(chatParts)
{

    companionSpeech = std::make_unique<CompanionSpeechStateModel>();
    speechPlayback = CompanionSpeechPlaybackController::make(env.platform, env.diagnostics);
    speechRecognizer = CompanionSpeechRecognizer::make(env.clock, env.platform, env.diagnostics);
    speechSynthesis = ElevenLabsSpeechService::makeForApplication(
        env.clock, m_state.backendClients.client(BackendAdapter::speech), env.paths, env.processEnvironment,
        env.arguments, env.platform.secrets.get(), env.diagnostics);
    if (speechSynthesis)
        companionSpeechSynthesis = std::make_unique<ElevenLabsCompanionSpeechSynthesis>(*speechSynthesis);
    speechController = std::make_unique<CompanionSpeechController>(
        CompanionSpeechParts{.clock = env.clock,
                             .scene = *m_companionParts.companionScene,
                             .playback = *m_companionParts.companionPlayback,
                             .resolution = *m_companionParts.animationResolution,
                             .animation = *m_companionParts.animationParts,
                             .state = *companionSpeech,
                             .settings = *m_settingsParts.settings,
                             .chat = *m_chatParts.desktopChat,
                             .player = speechPlayback.get(),
                             .synthesis = companionSpeechSynthesis.get()});
    voiceOutput = std::make_unique<CompanionVoiceOutputControl>(
        CompanionVoiceOutputControl::Parts{.settings = *m_settingsParts.settings,
                                           .defaults = env.defaults,
                                           .status = *m_settingsParts.status,
                                           .speech = *speechController,
                                           .chat = *m_chatParts.desktopChat,
                                           .player = speechPlayback.get()});
    bugReportFacts = std::make_unique<BugReportFactsBridge>(
        *m_state.userState, *speechController, *m_companionParts.companionScene, *m_state.access);
    speechCapture = std::make_unique<SpeechCaptureSession>(SpeechCaptureSession::Parts{
        env.clock, *m_chatParts.desktopChat, *m_settingsParts.status, *m_state.userState,
        speechRecognizer.get(), m_companionParts.animationParts->conversation()});
    m_companionParts.companionSelection->setSpeech(companionSpeech.get());
    m_menuParts.menu->sharedRows()->setSpeech(companionSpeech.get());
    CompanionSpeechPlaybackController::attachToSpeech(speechPlayback.get(), *companionSpeech);
    speechSynthesis->startWarmingRuntimeConfig();
    m_companionParts.animationParts->neighbours().speech = speechController.get();
    m_settingsParts.bugReport->setFacts(bugReportFacts.get());
}

SpeechParts::~SpeechParts() = default;

} // namespace plumora
