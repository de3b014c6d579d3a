#pragma once

#include "PlumoraApp/Account/AccountChatStepsRelay.h"
#include "PlumoraApp/Chat/CompanionChatNaming.h"
#include "PlumoraApp/Chat/DesktopChatModelRelays.h"
#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"
#include "PlumoraApp/Companion/Selection/CompanionTranscriptSourceRelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class ChatParts;
class ChatQuestContentDetection;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionChatCloudTable;
class CompanionChatServices;
class CompanionChatSessionController;
class CompanionIdentityStore;
class CompanionPackSelection;
class CompanionParts;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSystemPromptSource;
class DesktopAutonomyController;
class DesktopAutonomyParts;
class DesktopChatModel;
class DesktopContextMonitor;
class DesktopInteractionGuard;
class DesktopOverlayPlacement;
class DesktopPlacementParts;
class DesktopStageModel;
class DesktopStageParts;
class LocalCompanionChatStore;
class PlacementModel;
class ProgressionModel;
class ProgressionParts;
class SpeechCaptureSession;
class SpeechParts;
class UserStateModel;

// The chat turn: the desktop chat's turn controller, the conversation it keeps across sign-in,
// sign-out and companion switches, and the screen picture a question about the screen takes.
class ChatTurnParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, ChatParts& chatParts, CompanionParts& companionParts,
                          ProgressionParts& progressionParts, SpeechParts& speechParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopPlacementParts& desktopPlacementParts,
                          DesktopAutonomyParts& desktopAutonomyParts, ChatTurnNoteCard& noteCard);
        const AppModelEnvironment& env;
        AccessModel& access;
        UserStateModel& userState;
        ProgressionModel& progression;
        ChatQuestContentDetection& chatQuestContent;
        AppSettingsModel& settings;
        AppStatusModel& status;
        // Where a name given in chat is kept.
        CompanionIdentityStore& companionIdentity;
        CompanionChatCloudTable* chatCloudCopy;
        LocalCompanionChatStore* chatHistoryStore;
        CompanionChatServices& chatServices;
        CompanionChatSessionController* chatSession;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        DesktopChatModel& desktopChat;
        // The desktop chat's hold on the turn's tool line, joined here with the turn.
        DesktopChatTurnToolsRelay& desktopChatTools;
        SpeechCaptureSession& speechCapture;
        CompanionSpeechController& speechController;
        CompanionSystemPromptSource& systemPrompt;
        AccountModel& account;
        DesktopStageModel& desktopStage;
        DesktopInteractionGuard& desktopInteractionGuard;
        DesktopOverlayPlacement& desktopOverlay;
        PlacementModel& placement;
        // The sign-out and the companion's removal clear the conversation through it.
        AccountChatStepsRelay& accountChat;
        DesktopAutonomyController& autonomy;
        DesktopContextMonitor& desktopContext;
        // The reminders' card the note of the day is shown on.
        ChatTurnNoteCard& noteCard;
    };

    explicit ChatTurnParts(const Needs& needs);
    ~ChatTurnParts();

    ChatTurnParts(const ChatTurnParts&) = delete;
    ChatTurnParts& operator=(const ChatTurnParts&) = delete;

    // The chat's screen picture, under the context monitor's browser policy; none without screen
    // capture.
    std::unique_ptr<PlumoraScreenCaptureShareableContentCache> screenCaptureContent;
    std::unique_ptr<PlumoraScreenContextCapture> screenContextPlatform;
    std::unique_ptr<ScreenContextCapture> screenContext;
    // The quest knock, the voice conversation, the onboarding, the tools and hands-free listening
    // as the turn holds them; each joins its own for its lifetime.
    std::unique_ptr<ChatTurnQuestKnockRelay> turnQuestKnock;
    std::unique_ptr<ChatTurnRealtimeVoiceRelay> turnRealtimeVoice;
    std::unique_ptr<ChatTurnOnboardingSeedRelay> turnOnboardingSeed;
    std::unique_ptr<ChatTurnIntegrationsRelay> turnIntegrations;
    std::unique_ptr<ChatTurnListeningRelay> turnListening;
    // Names given in chat, with the progression answering for the user and the day.
    std::unique_ptr<CompanionChatNaming> chatNaming;
    std::unique_ptr<DesktopChatTurnController> turn;
    std::unique_ptr<DesktopChatHistorySteps> history;
    // An ended desktop chat conversation clears the turn's tool line while it lives.
    std::unique_ptr<DesktopChatTurnToolsRelay::Joined> desktopChatToolsJoined;
    // A companion switch loads its conversation through the history while it lives.
    std::unique_ptr<CompanionTranscriptSourceRelay::Joined> transcriptsJoined;
    // Signing out clears the conversation through the history while it lives.
    std::unique_ptr<AccountChatStepsRelay::Joined> accountChatJoined;

private:
    Needs m_needs;
};

} // namespace plumora
