#pragma once

#include "PlumoraApp/Chat/DesktopChatModelRelays.h"
#include "PlumoraApp/Companion/CompanionAnimationRelays.h"
#include "PlumoraApp/Settings/InventoryFeedingCompanionRelay.h"
#include "PlumoraApp/Speech/CompanionPromptIntegrationsRelay.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/ContextReferencePointsRelay.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class BackendClientSet;
class ChatParts;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionChatServices;
class CompanionIdentityStore;
class CompanionPackSelection;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class ProgressionModel;
class ProgressionParts;
class SettingsParts;

// Speech: the speaking state, playback, recognition, synthesis, the speech controller, the voice
// switch, speech capture and the chat's system prompt.
class SpeechParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts, ChatParts& chatParts,
                          CompanionParts& companionParts, ProgressionParts& progressionParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        const BackendClientSet& backendClients;
        AppSettingsModel& settings;
        AppStatusModel& status;
        // Voice sessions count for care and the day's missions.
        ProgressionModel& progression;
        CompanionChatServices& chatServices;
        CompanionIdentityStore& companionIdentity;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        DesktopChatModel& desktopChat;
        // The desktop chat's hold on the notch phrase and speech input, joined here.
        DesktopChatModelNeighbours& desktopChatNeighbours;
        InventoryFeedingCompanionRelay& feedingCompanion;
        SettingsAccessGate& accessGate;
    };

    explicit SpeechParts(const Needs& needs);
    ~SpeechParts();

    SpeechParts(const SpeechParts&) = delete;
    SpeechParts& operator=(const SpeechParts&) = delete;

    // What the speech controller asks of the parts built over it: the placement's composition
    // joins the placement, the responses' the thoughts, autonomy's the autonomy (which the ambient
    // commentary's conditions ask too).
    std::unique_ptr<CompanionSpeechPlacementRelay> speechPlacement;
    std::unique_ptr<CompanionThoughtSpeechGenerationRelay> thoughtGeneration;
    std::unique_ptr<CompanionSpeechAutonomyRelay> speechAutonomy;
    // The player outlives the speech state built on it.
    std::unique_ptr<CompanionSpeechPlaybackController> speechPlayback;
    std::unique_ptr<CompanionSpeechStateModel> companionSpeech;
    std::unique_ptr<CompanionSpeechRecognizer> speechRecognizer;
    std::unique_ptr<ElevenLabsSpeechService> speechSynthesis;
    std::unique_ptr<ElevenLabsCompanionSpeechSynthesis> companionSpeechSynthesis;
    std::unique_ptr<CompanionSpeechController> speechController;
    std::unique_ptr<CompanionVoiceOutputControl> voiceOutput;
    // The desktop interaction joins the context monitor, the tools the integrations session.
    std::unique_ptr<ContextReferencePointsRelay> promptContext;
    std::unique_ptr<CompanionPromptIntegrationsRelay> promptIntegrations;
    std::unique_ptr<CompanionSystemPromptSource> systemPrompt;
    std::unique_ptr<SpeechCaptureSession> speechCapture;
    // The speech controller names the companion feeding speaks of, while it lives.
    std::unique_ptr<InventoryFeedingCompanionRelay::Joined> feedingCompanionJoined;
    // The desktop chat's notch phrase follows the speech controller, its collapsing composer the
    // capture, while they live.
    std::unique_ptr<DesktopChatNotchSpeakerRelay::Joined> desktopChatNotchJoined;
    std::unique_ptr<DesktopChatSpeechCaptureRelay::Joined> desktopChatCaptureJoined;
    // The animation parts' mouths and silent lip syncs follow the speech controller while it lives.
    std::unique_ptr<CompanionSpeechActivityRelay::Joined> animationSpeechJoined;

private:
    Needs m_needs;
};

} // namespace plumora
