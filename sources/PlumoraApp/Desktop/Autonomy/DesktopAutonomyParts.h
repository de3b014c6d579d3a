#pragma once

#include "PlumoraApp/Companion/CompanionAnimationRelays.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"
#include "PlumoraApp/Desktop/Autonomy/AmbientCommentaryConditions.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopReplyThinkingRelay.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionFactsRelays.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestRelays.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchAutonomyRelay.h"
#include "PlumoraApp/Desktop/Placement/NotchPresenceControlRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemoryRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"
#include "PlumoraApp/Social/Community/CommunityChatRelays.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class BrowserAwarenessSuppressionTracker;
class CommunityChatController;
class CompanionActivation;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionLifecycleParts;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionRestController;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechPlaybackController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class CompanionSwapChoreography;
class DesktopAmbientCheckIn;
class DesktopAmbientGags;
class DesktopAmbientReminders;
class DesktopArcTraversal;
class DesktopBrainLocomotion;
class DesktopChatModel;
class DesktopContextExcursionPlanner;
class DesktopConversationLocomotion;
class DesktopFigureSettling;
class DesktopGagBracket;
class DesktopGagHold;
class DesktopHobbyVenues;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopPlacementParts;
class DesktopResponseController;
class DesktopResponsesParts;
class DesktopSnapPerchController;
class DesktopSpecialEventGag;
class DesktopStageModel;
class DesktopStageParts;
class DesktopTravelChooser;
class DesktopTravelPlanner;
class MenuParts;
class MenuRoutingModel;
class OverlayStageFeed;
class PlacementModel;
class ProgressionDisplayModel;
class RenderClock;
class SocialParts;
class SpeechCaptureSession;
class SpeechParts;
class TalkativenessModel;

// Autonomy: the companion's drives, the desktop context, the roaming loop and its gates, ambient
// commentary and the notch presence.
class DesktopAutonomyParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SocialParts& socialParts,
                          CompanionParts& companionParts, SpeechParts& speechParts, MenuParts& menuParts,
                          DesktopStageParts& desktopStageParts, DesktopResponsesParts& desktopResponsesParts,
                          DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          CompanionLifecycleParts& companionLifecycleParts,
                          DesktopAmbientCheckIn& proactivity, DesktopAmbientReminders& breakReminders,
                          const DesktopGagHold& gagHold, DesktopAmbientGags& ambientGags,
                          DesktopSpecialEventGag& specialEventGag);
        const AppModelEnvironment& env;
        AccessModel& access;
        ProgressionDisplayModel& progressionDisplay;
        AppSettingsModel& settings;
        AppStatusModel& status;
        CommunityChatController& communityChatController;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        DesktopChatModel& desktopChat;
        CompanionSpeechStateModel& companionSpeech;
        SpeechCaptureSession& speechCapture;
        CompanionSpeechController& speechController;
        // Autonomy as the speech controller and the ambient commentary's conditions ask it:
        // autonomy answers it for its lifetime.
        CompanionSpeechAutonomyRelay& speechAutonomy;
        CompanionSpeechPlaybackController* speechPlayback;
        CompanionSpeechRecognizer* speechRecognizer;
        MenuRoutingModel& menu;
        DesktopStageModel& desktopStage;
        // The stage's stand-ins for autonomy and its context monitor, which these join, and
        // what the parts below tell autonomy.
        DesktopAutonomyRelay& autonomyRelay;
        DesktopAutonomyRequests& autonomyRequests;
        DesktopPresentationConditionsRelay& presentationConditions;
        DesktopContextMemoryRelay& contextMemory;
        // The stage's frame clock, which the context monitor starts.
        RenderClock& renderClock;
        DesktopFigureSettling& figureSettling;
        BrowserAwarenessSuppressionTracker& suppressionTracker;
        CompanionRestController& companionRest;
        DesktopResponseController& desktopResponses;
        DesktopTravelChooser& desktopTravelChooser;
        CompanionPresenceMoments& presenceMoments;
        TalkativenessModel& talkativeness;
        OverlayStageFeed& overlayStageFeed;
        PlacementModel& placement;
        // The placement's notch presence loop, which autonomy answers.
        NotchPresenceControlRelay& placementNotchPresence;
        CompanionActivation& companionActivation;
        CompanionSwapChoreography& companionSwap;
        // The swap's and the sign-out's walks, notch presence and resets, which autonomy answers.
        CompanionSwapStageRelay& swapWalks;
        CompanionNotchPresenceRelay& swapNotchPresence;
        CompanionSwapResetsRelay& swapResets;
        DesktopBrainLocomotion& brainLocomotion;
        DesktopConversationLocomotion& conversationLocomotion;
        DesktopArcTraversal& desktopArcTraversal;
        DesktopGagBracket& desktopGags;
        DesktopLocomotionController& desktopLocomotion;
        DesktopSnapPerchController& desktopSnapPerch;
        DesktopHobbyVenues& hobbyVenues;
        // The locomotion's stand-ins for autonomy, its gates and its activities, which these join.
        DesktopLocomotionAutonomyFactsRelay& locomotionFacts;
        DesktopStagePresenceFactsRelay& stagePresenceFacts;
        DesktopSnapPerchAutonomyRelay& perchAutonomy;
        DesktopLocomotionRequestAutonomyRelay& requestAutonomy;
        DesktopLocomotionActivityPerformerRelay& activityPerformer;
        DesktopTravelPlanner& desktopTravel;
        CompanionConversationComposite& conversationComposite;
        // The reminders' check-in, asked first in each ambient step.
        DesktopAmbientCheckIn& proactivity;
        // The stretch and water reminders, asked after it.
        DesktopAmbientReminders& breakReminders;
        // The gags, whose runs suspend roaming.
        const DesktopGagHold& gagHold;
        // The meme companion's gags, asked before each special event.
        DesktopAmbientGags& ambientGags;
        // The window vacuum, which rides on the special events' clips.
        DesktopSpecialEventGag& specialEventGag;
    };

    explicit DesktopAutonomyParts(const Needs& needs);
    ~DesktopAutonomyParts();

    DesktopAutonomyParts(const DesktopAutonomyParts&) = delete;
    DesktopAutonomyParts& operator=(const DesktopAutonomyParts&) = delete;

    std::unique_ptr<CompanionDriveStore> driveStore;
    std::unique_ptr<DesktopContextMonitorCapture> contextCapture;
    std::unique_ptr<DesktopContextMonitor> desktopContext;
    std::unique_ptr<DesktopContextExcursionPlanner> contextExcursions;
    std::unique_ptr<CompanionAmbientCommentaryGates> ambientCommentary;
    // The chat turn's thinking mark as the activities hold it; the interaction joins it.
    std::unique_ptr<DesktopReplyThinkingRelay> replyThinking;
    std::unique_ptr<DesktopAutonomyController> autonomy;
    std::unique_ptr<AmbientCommentaryConditions> ambientCommentaryFacts;

private:
    void connectRequests();

    // Autonomy and the monitor answer the stage's parts while they live; they leave first.
    std::optional<DesktopAutonomyRelay::Joined> m_autonomyJoined;
    std::optional<DesktopPresentationConditionsRelay::Joined> m_conditionsJoined;
    std::optional<DesktopContextMemoryRelay::Joined> m_contextMemoryJoined;
    std::optional<DesktopLocomotionAutonomyFactsRelay::Joined> m_locomotionFactsJoined;
    std::optional<DesktopStagePresenceFactsRelay::Joined> m_stagePresenceFactsJoined;
    std::optional<DesktopSnapPerchAutonomyRelay::Joined> m_perchAutonomyJoined;
    std::optional<DesktopLocomotionRequestAutonomyRelay::Joined> m_requestAutonomyJoined;
    std::optional<DesktopLocomotionActivityPerformerRelay::Joined> m_activityPerformerJoined;
    std::optional<CompanionSpeechAutonomyRelay::Joined> m_speechAutonomyJoined;
    std::optional<CompanionAutonomyContextRelay::Joined> m_animationContextJoined;
    std::optional<CompanionSwapStageRelay::Joined> m_swapWalksJoined;
    std::optional<CompanionSwapResetsRelay::Joined> m_swapResetsJoined;
    std::optional<NotchPresenceControlRelay::Joined> m_placementNotchPresenceJoined;
    std::optional<CompanionNotchPresenceRelay::Joined> m_swapNotchPresenceJoined;
    // The community chat's mentions are said in the notch presence while it lives.
    std::optional<CommunityChatNotchRelay::Joined> m_communityChatNotchJoined;
    Needs m_needs;
};

} // namespace plumora
