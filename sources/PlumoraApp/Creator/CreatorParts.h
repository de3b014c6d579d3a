#pragma once

#include "PlumoraApp/Creator/CreatorActivities.h"
#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Creator/CreatorMoves.h"
#include "PlumoraApp/Creator/CreatorQueuePlayer.h"
#include "PlumoraApp/Creator/CreatorStudioChoices.h"
#include "PlumoraApp/Creator/CreatorStudioOperations.h"
#include "PlumoraApp/Creator/CreatorTrigger.h"
#include "PlumoraApp/Creator/CreatorWindowJumps.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopArcTraversal;
class DesktopAutonomyController;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class DesktopSpatialCatalog;
class DesktopStageModel;
class DesktopTravelPlanner;
class DoomscrollSwarmSession;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class MenuRoutingModel;
class PlacementModel;
class RemoteFeatureFlagOverrides;

// The creator studio: its choices, the trigger, the desktop routines and the operations, wired
// to autonomy's creator state and to the remote flag that can switch the studio off.
class CreatorParts
{
public:
    // The parts of the subsystems below this one that the studio drives and reads.
    struct Needs
    {
        const AppModelEnvironment& env;
        const AppSettingsModel& settings;
        AppStatusModel& status;
        RemoteFeatureFlagOverrides& remoteFeatureFlags;
        CompanionSceneModel& companionScene;
        CompanionPlaybackModel& companionPlayback;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        DesktopChatModel& desktopChat;
        DesktopChatTurnController& chatTurn;
        CompanionSpeechController& speechController;
        MenuRoutingModel& menu;
        PlacementModel& placement;
        DesktopStageModel& desktopStage;
        const DesktopTravelPlanner& desktopTravel;
        CompanionConversationComposite& conversationComposite;
        DesktopLocomotionController& desktopLocomotion;
        DesktopArcTraversal& desktopArcTraversal;
        DesktopSnapPerchController& desktopSnapPerch;
        const DesktopSpatialCatalog& desktopSpatialCatalog;
        DesktopAutonomyController& autonomy;
        // The gags the event card starts on demand.
        DoruCallSession& doruCall;
        DoruPeekSession& doruPeek;
        DoruGlitchSession& doruGlitch;
        DoruJobChaseSession& doruJobChase;
        DoomscrollSwarmSession& doomscrollSwarm;
    };

    explicit CreatorParts(const Needs& needs);
    ~CreatorParts();

    CreatorParts(const CreatorParts&) = delete;
    CreatorParts& operator=(const CreatorParts&) = delete;

    std::unique_ptr<CreatorStudioChoices> choices;
    // What the routines below drive (references only).
    std::unique_ptr<CreatorFigure> figure;
    std::unique_ptr<CreatorTrigger> trigger;
    std::unique_ptr<CreatorStudioOperations> operations;
    std::unique_ptr<CreatorActivities> activities;
    std::unique_ptr<CreatorWindowJumps> windowJumps;
    std::unique_ptr<CreatorMoves> moves;
    std::unique_ptr<CreatorQueuePlayer> queuePlayer;
};

} // namespace plumora
