#pragma once

#include "PlumoraApp/Meeting/MeetingRetreatSession.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppCommonParts;
struct AppModelEnvironment;
class CompanionLifecycleParts;
class CompanionParts;
class CompanionSceneModel;
class CompanionSwapChoreography;
class ContextSnapshotProviding;
class DesktopAutonomyParts;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopOverlayPlacement;
class DesktopPlacementParts;
class DesktopStageModel;
class DesktopStageParts;
class OverlayRootState;
class PlacementModel;

// Meeting presence: the retreat session, which follows meetings from the desktop's audio,
// windows and browser tabs once started.
class MeetingParts
{
public:
    // The parts of the subsystems below this one that the session reads and moves.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, CompanionParts& companionParts,
                          DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts,
                          CompanionLifecycleParts& companionLifecycleParts,
                          DesktopAutonomyParts& desktopAutonomyParts);
        const AppModelEnvironment& env;
        ContextSnapshotProviding& contextProvider;
        CompanionSceneModel& companionScene;
        PlacementModel& placement;
        const AccessModel& access;
        const DesktopChatModel& desktopChat;
        const DesktopStageModel& desktopStage;
        const DesktopCompanionStageState& stageState;
        const OverlayRootState& overlayRoot;
        const DesktopOverlayPlacement& overlay;
        const CompanionSwapChoreography& companionSwap;
        const DesktopContextMonitor& desktopContext;
    };

    // Builds nothing on a platform that lacks the audio streams, the applications or the
    // window list: meeting presence then stays off.
    static std::unique_ptr<MeetingParts> make(const Needs& needs);

    explicit MeetingParts(const MeetingRetreatSession::Needs& session);

    std::unique_ptr<MeetingRetreatSession> retreat;
};

} // namespace plumora
