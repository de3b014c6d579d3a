#pragma once

#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class ChatParts;
class CompanionParts;
class MenuParts;
class SettingsParts;

class SpeechParts
{
public:
    SpeechParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                MenuParts& menuParts, CompanionParts& companionParts, ChatParts& chatParts);
    ~SpeechParts();

    SpeechParts(const SpeechParts&) = delete;
    SpeechParts& operator=(const SpeechParts&) = delete;

    std::unique_ptr<CompanionSpeechStateModel> companionSpeech;
    std::unique_ptr<CompanionSpeechPlaybackController> speechPlayback;
    std::unique_ptr<CompanionSpeechRecognizer> speechRecognizer;
    std::unique_ptr<ElevenLabsSpeechService> speechSynthesis;
    std::unique_ptr<ElevenLabsCompanionSpeechSynthesis> companionSpeechSynthesis;
    std::unique_ptr<CompanionSpeechController> speechController;
    std::unique_ptr<SpeechCaptureSession> speechCapture;
    std::unique_ptr<CompanionVoiceOutputControl> voiceOutput;
    std::unique_ptr<BugReportFactsBridge> bugReportFacts;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    MenuParts& m_menuParts;
    CompanionParts& m_companionParts;
    ChatParts& m_chatParts;
};

} // namespace plumora
