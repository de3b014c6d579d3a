#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Companion/CompanionPlaybackRelays.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopReplyThinkingRelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatStageFeed.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatStageLayerModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTapsRelay.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialCamera.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialControlsStageLayerModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Interaction/DesktopVoicePushToTalk.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Speech/ContextReferencePointsRelay.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccessoryFinalizeCommentary;
class AccessoryWardrobe;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class BrowserAgentSession;
class BrowserParts;
class ChatParts;
class ChatTurnParts;
class DesktopChatCommunityPort;
class CommunityChatStateModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionChatSessionController;
class CompanionIdentityStore;
class CompanionLifecycleParts;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionQuestKnock;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechRecognizer;
class CompanionStatsModel;
class CompanionSwapChoreography;
class CompanionVoiceOutputControl;
class DesktopAutonomyController;
class DesktopAutonomyParts;
class DesktopChatHistorySteps;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopGagBracket;
class DesktopGagHold;
class DesktopHobbyVenues;
class DesktopInteractionGuard;
class DesktopLandingController;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopOverlayPlacement;
class DesktopPickupHold;
class DesktopPlacementParts;
class DesktopResponseController;
class DesktopResponsesParts;
class DesktopSnapPerchController;
class DesktopSnapPreview;
class DesktopSpatialCatalog;
class DesktopStageModel;
class DesktopStageParts;
class DesktopTravelPlanner;
class DoruCallSession;
class FriendRoster;
class FriendTranscripts;
class FriendsParts;
class GagsParts;
class InventoryParts;
class MenuParts;
class MenuRoutingModel;
class PlacementModel;
class PlumoraViewClock;
class ProgressionDisplayModel;
class ProgressionModel;
class ProgressionParts;
class QuestKnockParts;
class SettingsParts;
class SocialParts;
class SpeechCaptureSession;
class SpeechParts;
class SupabaseInteractionService;

// Interaction: the chat's router, composer and nook over the chat turn, taps and drags, gaze and
// petting, and speech input.
class DesktopInteractionParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs
        from(const AppCommonParts& common, SettingsParts& settingsParts, SocialParts& socialParts,
             ChatParts& chatParts, CompanionParts& companionParts, ProgressionParts& progressionParts,
             SpeechParts& speechParts, MenuParts& menuParts, AccountParts& accountParts,
             DesktopStageParts& desktopStageParts, DesktopResponsesParts& desktopResponsesParts,
             DesktopPlacementParts& desktopPlacementParts, DesktopLocomotionParts& desktopLocomotionParts,
             CompanionLifecycleParts& companionLifecycleParts, GagsParts& gagsParts,
             DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts,
             QuestKnockParts& questKnockParts, InventoryParts& inventoryParts, FriendsParts& friendsParts,
             DesktopChatComposerFriendEmoji& friendEmoji, BrowserParts& browserParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        ProgressionDisplayModel& progressionDisplay;
        ProgressionModel& progression;
        CompanionStatsModel& companionStats;
        SupabaseInteractionService& interactionService;
        AppSettingsModel& settings;
        AppSettingsController& settingsController;
        AppStatusModel& status;
        CommunityChatStateModel& communityChat;
        CompanionChatSessionController* chatSession;
        CompanionIdentityStore& companionIdentity;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        // What a drop of an accessory tile on the figure puts on.
        AccessoryWardrobe& wardrobe;
        DesktopChatModel& desktopChat;
        SpeechCaptureSession& speechCapture;
        CompanionSpeechController& speechController;
        CompanionSpeechRecognizer* speechRecognizer;
        CompanionVoiceOutputControl& voiceOutput;
        MenuRoutingModel& menu;
        AccountModel& account;
        DesktopStageModel& desktopStage;
        DesktopCompanionStageState& desktopStageState;
        // The stage's actions: the interaction controller answers them for its lifetime.
        DesktopStageActionsRelay& stageActions;
        NotchOverlayDashboardModel& notchDashboard;
        DesktopTravelPlanner& desktopTravel;
        DesktopLandingController& desktopLanding;
        DesktopPickupHold& desktopPickupHold;
        DesktopResponseController& desktopResponses;
        DesktopChatCommunityPort& communityChatDesktopChat;
        DesktopOverlayPlacement& desktopOverlay;
        DesktopInteractionGuard& desktopInteractionGuard;
        PlacementModel& placement;
        CompanionSwapChoreography& companionSwap;
        DesktopGagBracket& desktopGags;
        DoruCallSession& doruCall;
        const DesktopGagHold& gagHold;
        DesktopLocomotionController& desktopLocomotion;
        DesktopSnapPerchController& desktopSnapPerch;
        DesktopSnapPreview& desktopSnapPreview;
        DesktopSpatialCatalog& desktopSpatialCatalog;
        DesktopHobbyVenues& hobbyVenues;
        DesktopAutonomyController& autonomy;
        // Autonomy's stand-in for the chat turn's thinking mark, joined here.
        DesktopReplyThinkingRelay& replyThinking;
        DesktopContextMonitor& desktopContext;
        // The chat prompt's remembered contexts, joined to the context monitor while this lives.
        ContextReferencePointsRelay& promptContext;
        DesktopChatTurnController& chatTurn;
        // The chat turn's hands-free listening, joined to speech input while this lives.
        ChatTurnListeningRelay& chatTurnListening;
        DesktopChatHistorySteps& chatHistory;
        CompanionQuestKnock& questKnock;
        // The desktop chat's friends side: the roster, transcripts and direct sends.
        DesktopChatFriendsPort& friends;
        // The composer's emoji button and picker send through it.
        DesktopChatComposerFriendEmoji& friendEmoji;
        // What changes a friend chat's bubbles and a friend target's badge.
        const FriendRoster& friendRoster;
        const FriendTranscripts& friendTranscripts;
        // The clock the onboarding card's sheen sweeps with.
        PlumoraViewClock& viewClock;
        // The browser agent's runs, shown by the chat nook's run chip.
        BrowserAgentSession& browserAgent;
    };

    explicit DesktopInteractionParts(const Needs& needs);
    ~DesktopInteractionParts();

    DesktopInteractionParts(const DesktopInteractionParts&) = delete;
    DesktopInteractionParts& operator=(const DesktopInteractionParts&) = delete;

    // The onboarding's intro as the figure's controller holds it; the onboarding joins it.
    std::unique_ptr<DesktopPreAuthIntroTapsRelay> preAuthIntroTaps;
    std::unique_ptr<DesktopInteractionController> desktopInteraction;
    std::unique_ptr<DesktopChatRouter> desktopChatRouter;
    std::unique_ptr<DesktopChatComposerModel> desktopChatComposer;
    std::unique_ptr<DesktopChatNookModel> desktopChatNook;
    std::unique_ptr<DesktopChatStageFeed> desktopChatStageFeed;
    // What the chat's layers of the stage draw from.
    std::unique_ptr<DesktopChatStageLayerModel> chatStageLayers;
    std::unique_ptr<DesktopOrbitalPatting> orbitalPatting;
    std::unique_ptr<DesktopCursorAttention> cursorAttention;
    std::unique_ptr<DesktopCursorAttentionTracker> cursorAttentionTracker;
    // The camera behind the radial menu's camera button; the camera joins it.
    std::unique_ptr<DesktopRadialCameraRelay> radialCamera;
    // What the radial controls' layer of the stage draws from.
    std::unique_ptr<DesktopRadialControlsStageLayerModel> radialControlsLayer;
    std::unique_ptr<DesktopChatPasteEventMonitor> chatPasteMonitor;
    std::unique_ptr<DesktopSpeechInput> speechInput;
    // What the voice chord does for a companion without a voice.
    std::unique_ptr<DesktopVoicePushToTalk> voicePushToTalk;
    std::unique_ptr<DesktopOnboardingCoachmarkLook> onboardingCoachmark;
    // The line about the new look when the panel closes.
    std::unique_ptr<AccessoryFinalizeCommentary> accessoryCommentary;
    std::unique_ptr<ContextReferencePointsRelay::Joined> promptContextJoined;
    // Autonomy's activities read the turn's thinking mark while this lives.
    std::unique_ptr<DesktopReplyThinkingRelay::Joined> replyThinkingJoined;
    std::unique_ptr<DesktopStageActionsRelay::Joined> stageActionsJoined;
    // Another playback ends the petting while the petting lives.
    std::unique_ptr<CompanionPettingPlaybackRelay::Joined> pettingJoined;
    std::unique_ptr<ChatTurnListeningRelay::Joined> chatTurnListeningJoined;

private:
    Needs m_needs;
};

} // namespace plumora
