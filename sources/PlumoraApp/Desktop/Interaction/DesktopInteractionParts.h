#pragma once

#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"

#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Desktop/Interaction/DesktopActivityRoutinesBridge.h"
#include "PlumoraApp/Desktop/Interaction/DesktopAttentionBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopAutonomyBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatComposerBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatNookBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatTurnBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionPointerWiring.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionTapBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Interaction/SpeechCaptureBridges.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountCompanionLifecycleBridge;
class AccountModel;
class AmbientCommentaryFactsBridge;
struct AppModelEnvironment;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class CommunityChatAccountBridge;
class CommunityChatDesktopChatBridge;
class CommunityChatStateModel;
class CompanionActivation;
class CompanionAmbientCommentaryGates;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionChatCloudTable;
class CompanionChatServices;
class CompanionChatSessionController;
class CompanionConversationFlagsBridge;
class CompanionDriveStore;
class CompanionIdentityStore;
class CompanionPackSelection;
class CompanionPlaybackModel;
class CompanionRemoval;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechRecognizer;
class CompanionStatsModel;
class CompanionSwapChoreography;
class CompanionVoiceOutputControl;
class DesktopAutonomyController;
class DesktopChatModel;
class DesktopCompanionStageState;
class CompanionSystemPromptSource;
class DesktopContextMonitor;
class DesktopGagBracket;
class DesktopHobbyVenues;
class DesktopInteractionGuard;
class DesktopLandingController;
class DesktopLocomotionController;
class DesktopOverlayPlacement;
class DesktopPickupHold;
class DesktopResponseController;
class DesktopSnapPerchController;
class DesktopSnapPreview;
class DesktopSpatialCatalog;
class DesktopStageModel;
class DesktopTravelPlanner;
class LocalCompanionChatStore;
class MenuRoutingModel;
class PlacementModel;
class ProgressionDisplayModel;
class ReminderRestInterruptionBridge;
class SpeechCaptureSession;
class SupabaseInteractionService;
class UserStateModel;

// Interaction: the chat turn and its router, composer and nook, taps and drags, gaze and petting,
// speech input and the chat's screen picture.
class DesktopInteractionParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        AccessModel& access;
        ProgressionDisplayModel& progressionDisplay;
        UserStateModel& userState;
        CompanionStatsModel& companionStats;
        SupabaseInteractionService& interactionService;
        AppSettingsModel& settings;
        AppSettingsController& settingsController;
        AppStatusModel& status;
        CommunityChatStateModel& communityChat;
        CompanionChatCloudTable* chatCloudCopy;
        LocalCompanionChatStore* chatHistoryStore;
        CompanionChatServices& chatServices;
        CompanionChatSessionController* chatSession;
        CompanionIdentityStore& companionIdentity;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        CompanionConversationFlagsBridge& conversationFlags;
        DesktopChatModel& desktopChat;
        SpeechCaptureSession& speechCapture;
        CompanionSpeechController& speechController;
        CompanionSpeechRecognizer* speechRecognizer;
        CompanionVoiceOutputControl& voiceOutput;
        MenuRoutingModel& menu;
        AccountModel& account;
        DesktopStageModel& desktopStage;
        DesktopCompanionStageState& desktopStageState;
        DesktopTravelPlanner& desktopTravel;
        DesktopLandingController& desktopLanding;
        DesktopPickupHold& desktopPickupHold;
        DesktopResponseController& desktopResponses;
        CommunityChatAccountBridge& communityChatAccount;
        CommunityChatDesktopChatBridge& communityChatDesktopChat;
        DesktopInteractionGuard& desktopInteractionGuard;
        DesktopOverlayPlacement& desktopOverlay;
        PlacementModel& placement;
        ReminderRestInterruptionBridge& reminderRestInterruption;
        AccountCompanionLifecycleBridge& accountCompanion;
        CompanionActivation& companionActivation;
        CompanionRemoval& companionRemoval;
        CompanionSwapChoreography& companionSwap;
        DesktopGagBracket& desktopGags;
        DesktopLocomotionController& desktopLocomotion;
        DesktopSnapPerchController& desktopSnapPerch;
        DesktopSnapPreview& desktopSnapPreview;
        DesktopSpatialCatalog& desktopSpatialCatalog;
        DesktopHobbyVenues& hobbyVenues;
        CompanionAmbientCommentaryGates& ambientCommentary;
        AmbientCommentaryFactsBridge& ambientCommentaryFacts;
        DesktopAutonomyController& autonomy;
        DesktopContextMonitor& desktopContext;
        CompanionSystemPromptSource& systemPrompt;
        CompanionDriveStore& driveStore;
    };

    explicit DesktopInteractionParts(const Needs& needs);
    ~DesktopInteractionParts();

    DesktopInteractionParts(const DesktopInteractionParts&) = delete;
    DesktopInteractionParts& operator=(const DesktopInteractionParts&) = delete;

    std::unique_ptr<ChatTurnHostBridge> chatTurnHost;
    std::unique_ptr<ChatTurnContextBridge> chatTurnContext;
    std::unique_ptr<ChatTurnEngagementBridge> chatTurnEngagement;
    std::unique_ptr<DesktopInteractionController> desktopInteraction;
    std::unique_ptr<DesktopChatHistorySteps> desktopChatHistory;
    std::unique_ptr<DesktopChatRoutingBridge> desktopChatRouting;
    std::unique_ptr<DesktopChatRouter> desktopChatRouter;
    std::unique_ptr<DesktopChatComposerModel> desktopChatComposer;
    std::unique_ptr<DesktopChatNookModel> desktopChatNook;
    std::unique_ptr<DesktopChatNookBridge> desktopChatNookBridge;
    std::unique_ptr<DesktopChatStageFeed> desktopChatStageFeed;
    std::unique_ptr<DesktopBootstrapBridge> desktopBootstrap;
    std::unique_ptr<SpeechCaptureDesktopBridge> speechCaptureDesktop;
    std::unique_ptr<CompanionSuppressionHooksBridge> companionSuppressionHooks;
    std::unique_ptr<DesktopActivityStageBridge> activityStage;
    std::unique_ptr<DesktopActivityRoutinesBridge> activityRoutines;
    std::unique_ptr<DesktopOrbitalPatting> orbitalPatting;
    std::unique_ptr<DesktopCursorAttention> cursorAttention;
    std::unique_ptr<DesktopCursorSamplesBridge> cursorSamples;
    std::unique_ptr<DesktopCursorAttentionTracker> cursorAttentionTracker;
    std::unique_ptr<DesktopChatPasteEventMonitor> chatPasteMonitor;
    std::unique_ptr<DesktopSpeechInput> speechInput;
    std::unique_ptr<DesktopSpeechInputBridge> speechInputHost;
    std::unique_ptr<DesktopOnboardingCoachmarkLook> onboardingCoachmark;
    std::unique_ptr<CompanionSpeechAutonomyBridge> speechAutonomy;
    std::unique_ptr<DesktopTapStageBridge> desktopTapStage;
    std::unique_ptr<DesktopDragReportsBridge> desktopDragReports;
    std::unique_ptr<DesktopDragDisplaysBridge> desktopDragDisplays;
    // The chat's screen picture, under the context monitor's browser policy; none without screen
    // capture.
    std::unique_ptr<PlumoraScreenCaptureShareableContentCache> screenCaptureContent;
    std::unique_ptr<PlumoraScreenContextCapture> screenContextPlatform;
    std::unique_ptr<ScreenContextCapture> screenContext;

private:
    Needs m_needs;
};

} // namespace plumora
