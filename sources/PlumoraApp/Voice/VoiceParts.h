#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoiceGagReactions.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"
#include "PlumoraApp/Voice/RealtimeVoiceResearchUpdates.h"
#include "PlumoraApp/Voice/RealtimeVoiceTurns.h"
#include "PlumoraApp/Voice/VoiceChordToggle.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraApp/Voice/VoiceSessionSurface.h"
#include "PlumoraApp/Voice/VoiceStageLayers.h"
#include "PlumoraApp/Voice/WakeWordAppSurroundings.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraApp/Voice/WakeWordSpotterFactory.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterModule.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"
#include "PlumoraServices/Voice/VoiceConversationAudioGraph.h"

#include "PlumoraAppSupport/ResourceBundle.h"

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class BackendClientSet;
class BrainrotMusicSession;
class BrowserAgentSession;
class BrowserParts;
class ChatParts;
class ChatQuestContentDetection;
class ChatToolMissionRecorder;
class ChatTurnParts;
class CompanionAnimationResolution;
class CompanionChatNaming;
class CompanionChatSessionController;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionRestController;
class CompanionSceneModel;
class CompanionSpeechStateModel;
class DesktopAutonomyController;
class DesktopAutonomyParts;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopResponsesParts;
class DesktopStageModel;
class DesktopStageParts;
class DoomscrollSwarmSession;
class DoruCallSession;
class GagsParts;
class MacAgentToolCatalog;
class MenuParts;
class MenuRoutingModel;
class MenuSignInPort;
class PlumoraShortTermMemoryServicing;
class ProgressionModel;
class ProgressionParts;
class SettingsPageModel;
class SettingsPageParts;
class SpeechCaptureSession;
class SpeechParts;
class TalkativenessModel;
class UserStateModel;
class VoicePushToTalk;

// Realtime voice: the provider of start descriptors on the voice adapter's client, the broker
// that keeps one minted and, while the voice agent is on, what keeps it warm and the
// conversation itself.
class VoiceParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, ChatParts& chatParts, CompanionParts& companionParts,
                          ProgressionParts& progressionParts, SpeechParts& speechParts, MenuParts& menuParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopResponsesParts& desktopResponsesParts,
                          DesktopLocomotionParts& desktopLocomotionParts, GagsParts& gagsParts,
                          DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts,
                          SettingsPageParts& settingsPageParts, BrowserParts& browserParts,
                          const CompanionPromptIntegrations& integrations, VoicePushToTalk& pushToTalk);
        const AppModelEnvironment& env;
        const BackendClientSet& backendClients;
        AccessModel& access;
        CompanionSceneModel& companionScene;
        MenuRoutingModel& menu;
        AppStatusModel& status;
        DesktopChatModel& desktopChat;
        CompanionPlaybackModel& playback;
        const CompanionAnimationResolution& animationResolution;
        CompanionConversationBeats& conversationBeats;
        CompanionSpeechStateModel& speechState;
        DesktopChatTurnController& chatTurn;
        // The turn's stand-in for the voice conversation, which the conversation joins.
        ChatTurnRealtimeVoiceRelay& chatTurnRealtimeVoice;
        const UserStateModel& userState;
        // The chat history the conversation's turns are written to; none without its secrets.
        CompanionChatSessionController* chatSession;
        CompanionChatNaming* naming;
        ChatQuestContentDetection* questContent;
        PlumoraShortTermMemoryServicing* shortTermMemory;
        ProgressionModel* progression;
        // The client tools a conversation's agent may call (the chat conversation's relay, which
        // the tools join), and what counts their successes (may be null).
        MacAgentToolCatalog& toolCatalog;
        ChatToolMissionRecorder* missionRecorder;
        // The wake word's switch and thresholds, and what opens or closes its listening window.
        AppSettingsModel& settings;
        MenuSignInPort& signIn;
        SpeechCaptureSession& speechCapture;
        const CompanionRestController& companionRest;
        DesktopContextMonitor& desktopContext;
        DesktopCompanionStageState& stageState;
        const TalkativenessModel& talkativeness;
        const CompanionDesktopActivityQueries& activities;
        // The connected cloud apps the agent is told of.
        const CompanionPromptIntegrations& integrations;
        // The companion chat's prompt, which voice speaks with.
        const CompanionSystemPromptSource& companionPrompt;
        // The voice chord's listening for a companion without a voice.
        VoicePushToTalk& pushToTalk;
        // What a conversation's start asks of the figure: its presence line cleared, a resting
        // pose held or the walk paused, a phased activity wound down.
        DesktopStageModel& desktopStage;
        DesktopAutonomyController& autonomy;
        DesktopLocomotionController& locomotion;
        // What a conversation hangs up, ends or stops.
        DoruCallSession& doruCall;
        DoomscrollSwarmSession& doomscrollSwarm;
        BrainrotMusicSession& brainrotMusic;
        // The settings page's wake-word switch, made before the wake word it switches.
        SettingsPageModel& settingsPage;
        // The research whose outcome a conversation that is on hears of.
        BrowserAgentSession& browserAgent;
    };

    explicit VoiceParts(const Needs& needs);
    ~VoiceParts();

    VoiceParts(const VoiceParts&) = delete;
    VoiceParts& operator=(const VoiceParts&) = delete;

    std::shared_ptr<SupabaseRealtimeVoiceAuthProvider> authProvider;
    std::unique_ptr<RealtimeVoiceDescriptorBroker> descriptorBroker;
    // What the onboarding hands the next conversation and hears back of its prompt; there with
    // the voice agent off too, where nothing takes it.
    std::unique_ptr<RealtimeVoiceOnboardingHandoff> onboardingHandoff;
    // None while the voice agent is off: nothing is minted for a conversation nobody can start.
    std::unique_ptr<RealtimeVoicePrewarm> prewarm;
    // A conversation's microphone and voice on the program's audio devices; none without them.
    std::unique_ptr<VoiceConversationAudioGraph> audio;
    // What both said, into the chat history in the order it was said; none while the agent is off.
    std::unique_ptr<RealtimeVoiceTurns> turns;
    // The conversation the voice chord starts and ends; none while the agent is off or there is
    // no audio.
    std::unique_ptr<RealtimeVoiceController> controller;
    std::unique_ptr<WakeWordAppSurroundings> wakeWordSurroundings;
    // PocketSphinx's keyword spotting, loaded when the wake word first listens; it outlives
    // the spotters made from it.
    std::unique_ptr<KeywordSpotterModule> keywordSpotting;
    // The spotters the wake word listens with, on the program's microphone.
    std::unique_ptr<WakeWordSpotterFactory> wakeWordSpotters;
    // Held exactly while the program may listen for the wake word.
    std::unique_ptr<WakeWordListening> wakeWord;
    // Either voice conversation, realtime or hands-free, as one session to show and end.
    std::unique_ptr<VoiceSessionSurface> surface;
    // What the desktop's voice pill, listening waveform and trumpet show, and how they end it.
    std::unique_ptr<VoiceOverlayModel> overlay;
    // The pill and the trumpet as layers of the stage, registered with its layer registry.
    std::unique_ptr<VoiceStageLayers> stageLayers;
    // The voice chord: a conversation, or hands-free listening for a companion without a voice.
    std::unique_ptr<VoiceChordToggle> chord;
    // What a conversation does to the desktop gags; none without a conversation.
    std::unique_ptr<RealtimeVoiceGagReactions> gagReactions;
    // The browser agent's finished research, told to a conversation or left for the desktop.
    std::unique_ptr<RealtimeVoiceResearchUpdates> researchUpdates;

private:
    void composeConversation(const Needs& needs);
    void composeWakeWord(const Needs& needs);
    void showVoiceSessionOnStage(const Needs& needs);
    // The companion's name heard: the voice chord's conversation starts.
    void answerWakeWord();

    // While the conversation lives, the desktop chat neither listens nor sends during it.
    std::unique_ptr<ChatTurnRealtimeVoiceRelay::Joined> m_chatTurnVoiceJoined;
    // The classifiers' bundle, found once.
    std::optional<ResourceBundle> m_resources;
};

} // namespace plumora
