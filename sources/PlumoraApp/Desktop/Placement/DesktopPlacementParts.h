#pragma once

#include "PlumoraApp/Companion/CompanionAnimationRelays.h"
#include "PlumoraApp/Companion/CompanionDesktopMotionSegmentsRelay.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerModel.h"
#include "PlumoraApp/Desktop/Placement/BugReportAppFacts.h"
#include "PlumoraApp/Desktop/Placement/CommunityMentionPresenter.h"
#include "PlumoraApp/Desktop/Placement/CompanionDesktopRoutineGuardRelay.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/DesktopStageFigure.h"
#include "PlumoraApp/Desktop/Placement/MenuCloseResponseSettling.h"
#include "PlumoraApp/Desktop/Placement/NotchPresenceControlRelay.h"
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementGiftDeliveriesRelay.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardFactsRelay.h"
#include "PlumoraApp/Settings/BugReportFactsRelay.h"
#include "PlumoraApp/Social/Community/CommunityChatRelays.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"

#include <memory>

namespace plumora {

class DesktopPresentationConditions;
class DesktopAutonomyRequests;
class AccessModel;
class AccountModel;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CommunityChatController;
class CommunityChatStateModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionPlaybackModel;
class CompanionRestController;
class CompanionSceneModel;
class CompanionSpeechController;
class ProgressionModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class CompanionSwitchResets;
class CompanionVoiceOutputControl;
class DesktopFigureSettling;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopLandingController;
class DesktopResponseController;
class DesktopStageModel;
class RenderClock;
class MenuRoutingModel;
class NookPresentationModel;
class NotchOverlayDashboardModel;
class OverlayRootState;
class SpeechCaptureSession;
class TalkativenessModel;
class UserStateModel;

// Placement between the desktop and the notch, the overlay's frame, and the adapters that join the
// stage to settings, the community chat, speech and the chat turn.
class DesktopPlacementParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        AccessModel& access;
        NookPresentationModel& nook;
        UserStateModel& userState;
        ProgressionModel& progression;
        // What a bug report tells of the companion and the account, joined by the placement.
        BugReportFactsRelay& reportFacts;
        AppSettingsModel& settings;
        AppStatusModel& status;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        DesktopChatModel& desktopChat;
        CompanionSpeechStateModel& companionSpeech;
        SpeechCaptureSession& speechCapture;
        CompanionSpeechController& speechController;
        // The speech controller's view of the placement: the placement answers it for its lifetime.
        CompanionSpeechPlacementRelay& speechPlacement;
        CompanionSpeechPlaybackController* speechPlayback;
        CompanionSpeechRecognizer* speechRecognizer;
        CompanionVoiceOutputControl& voiceOutput;
        MenuRoutingModel& menu;
        AccountModel& account;
        CompanionSwitchResets& companionSwitch;
        DesktopStageModel& desktopStage;
        // What the placement tells autonomy, built over it, and the presentation conditions of
        // its context monitor.
        DesktopAutonomyRequests& autonomyRequests;
        const DesktopPresentationConditions& presentationConditions;
        // The stage's frame clock, which a drag keeps running.
        RenderClock& renderClock;
        DesktopFigureSettling& figureSettling;
        DesktopCompanionStageState& desktopStageState;
        NotchOverlayDashboardModel& notchDashboard;
        // The dashboard's notch presence: the placement answers it for its lifetime.
        NotchDashboardFactsRelay& notchFacts;
        // The walk the figure follows (the stage's; the locomotion joins it).
        CompanionDesktopMotionSegmentsRelay& motionSegments;
        OverlayRootState& overlayRoot;
        CompanionRestController& companionRest;
        DesktopLandingController& desktopLanding;
        DesktopResponseController& desktopResponses;
        // The presence moments' stand-in for the placement, which the placement joins.
        CompanionRestInterruptionRelay& restInterruption;
        TalkativenessModel& talkativeness;
    };

    explicit DesktopPlacementParts(const Needs& needs);
    ~DesktopPlacementParts();

    DesktopPlacementParts(const DesktopPlacementParts&) = delete;
    DesktopPlacementParts& operator=(const DesktopPlacementParts&) = delete;

    // The gifts, built over the placement, join their delivery for its lifetime. Declared before
    // the placement, which holds it.
    std::unique_ptr<PlacementGiftDeliveriesRelay> giftDeliveries;
    // Autonomy, built over the placement, joins its notch presence loop for its lifetime.
    // Declared before the placement, which holds it.
    std::unique_ptr<NotchPresenceControlRelay> notchPresence;
    std::unique_ptr<PlacementModel> placement;
    // What the activation banner's layer draws from.
    std::unique_ptr<ActivationBannerLayerModel> activationBanner;
    std::unique_ptr<DesktopOverlayPlacement> desktopOverlay;
    std::unique_ptr<DesktopInteractionGuard> desktopInteractionGuard;
    std::unique_ptr<OverlayStageFeed> overlayStageFeed;
    // The locomotion, built over the figure, joins it for its lifetime.
    std::unique_ptr<CompanionDesktopRoutineGuardRelay> figureRoutineGuard;
    std::unique_ptr<DesktopStageFigure> companionFigure;
    std::unique_ptr<CommunityMentionPresenter> communityMention;
    // The menu's close settles a timed response on the desktop.
    std::unique_ptr<MenuCloseResponseSettling> menuCloseSettling;
    std::unique_ptr<BugReportAppFacts> bugReportFacts;
    std::unique_ptr<BugReportFactsRelay::Joined> bugReportFactsJoined;
    // A queued rest takes a proactive moment's place while the placement lives.
    std::unique_ptr<CompanionRestInterruptionRelay::Joined> restInterruptionJoined;
    std::unique_ptr<NotchDashboardFactsRelay::Joined> notchFactsJoined;
    std::unique_ptr<CompanionSpeechPlacementRelay::Joined> speechPlacementJoined;
    // The animation parts act through the figure while it lives.
    std::unique_ptr<CompanionDesktopFigureRelay::Joined> animationFigureJoined;
    // The community chat's mentions are said by the figure while it lives.
    std::unique_ptr<CommunityChatCompanionRelay::Joined> communityMentionJoined;

private:
    Needs m_needs;
};

} // namespace plumora
