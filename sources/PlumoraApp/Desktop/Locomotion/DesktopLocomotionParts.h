#pragma once

#include "PlumoraApp/Companion/CompanionDesktopMotionSegmentsRelay.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionFactsRelays.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestRelays.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchAutonomyRelay.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Placement/CompanionDesktopRoutineGuardRelay.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLiveActivityRelay.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include <memory>
#include <optional>

namespace plumora {

class OverlayLayerRegistry;
class DesktopPresentationConditions;
class DesktopAutonomy;
struct AppModelEnvironment;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionDesktopMotionSegmentsRelay;
class CompanionDesktopRoutineGuardRelay;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionSceneModel;
class CompanionSwitchResets;
class DesktopFigureSettling;
class DesktopLandingController;
class DesktopResponseController;
class DesktopStageModel;
class DesktopStageRenderClock;
class DesktopTravelChooser;
class DesktopTravelPlanner;
class PlacementModel;
class SpineEventAudioPlayer;
class TalkativenessModel;

// Locomotion: walks, window perches, the snap preview, gags and the requests that move the figure.
class DesktopLocomotionParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        SpineEventAudioPlayer* spineEventAudio;
        AppStatusModel& status;
        DesktopChatModel& desktopChat;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        CompanionSwitchResets& companionSwitch;
        DesktopStageModel& desktopStage;
        // What the walks and the perch ask autonomy, built over them, and the presentation
        // conditions of its context monitor.
        const DesktopAutonomy& autonomy;
        const DesktopPresentationConditions& presentationConditions;
        DesktopFigureSettling& figureSettling;
        DesktopTravelPlanner& desktopTravel;
        DesktopStageRenderClock& stageRenderClock;
        // The walk the render clock follows: the locomotion answers it for its lifetime.
        // The overlay root's children: the snap platforms plug in there.
        OverlayLayerRegistry& layers;
        DesktopLandingController& desktopLanding;
        DesktopResponseController& desktopResponses;
        DesktopTravelChooser& desktopTravelChooser;
        // The chooser's stand-in for the walk part, which the walk part joins.
        DesktopTravelFactsRelay& travelFacts;
        CompanionPresenceMoments& presenceMoments;
        TalkativenessModel& talkativeness;
        // The figure's motion segment and routine rule, which the walk controller joins.
        // The stage's, which the render tick and the figure follow.
        CompanionDesktopMotionSegmentsRelay& figureMotionSegments;
        CompanionDesktopRoutineGuardRelay& figureRoutineGuard;
        PlacementModel& placement;
        CompanionConversationComposite& conversationComposite;
    };

    explicit DesktopLocomotionParts(const Needs& needs);
    ~DesktopLocomotionParts();

    DesktopLocomotionParts(const DesktopLocomotionParts&) = delete;
    DesktopLocomotionParts& operator=(const DesktopLocomotionParts&) = delete;

    // Autonomy, built over these parts and from them, as they hold it; its composition joins
    // them. First, so they outlive the parts that hold them.
    std::unique_ptr<DesktopLocomotionAutonomyFactsRelay> autonomyFacts;
    std::unique_ptr<DesktopStagePresenceFactsRelay> stagePresenceFacts;
    std::unique_ptr<DesktopSnapPerchAutonomyRelay> perchAutonomy;
    std::unique_ptr<DesktopLocomotionRequestAutonomyRelay> requestAutonomy;
    std::unique_ptr<DesktopLocomotionActivityPerformerRelay> activityPerformer;
    std::unique_ptr<DesktopLocomotionController> desktopLocomotion;
    std::unique_ptr<WindowSnapTargetCatalog> windowSnapTargetCatalog;
    std::unique_ptr<DesktopSpatialCatalog> desktopSpatialCatalog;
    std::unique_ptr<DesktopSnapPreview> desktopSnapPreview;
    std::unique_ptr<DesktopArcTraversal> desktopArcTraversal;
    std::unique_ptr<DesktopSnapPerchController> desktopSnapPerch;
    std::unique_ptr<DesktopGagBracket> desktopGags;
    std::unique_ptr<DesktopDevTestJump> devTestJump;
    std::unique_ptr<DesktopBrainLocomotion> brainLocomotion;
    std::unique_ptr<DesktopConversationLocomotion> conversationLocomotion;
    std::unique_ptr<DesktopHobbyVenues> hobbyVenues;
    // After the walk controller, so that the figure stops asking it before it goes.
    std::unique_ptr<CompanionDesktopMotionSegmentsRelay::Joined> figureMotionSegmentsJoined;
    std::unique_ptr<CompanionDesktopRoutineGuardRelay::Joined> figureRoutineGuardJoined;

private:
    // The walk part answers the chooser while it lives; it leaves first.
    std::optional<DesktopTravelFactsRelay::Joined> travelFactsJoined;
    Needs m_needs;
};

} // namespace plumora
