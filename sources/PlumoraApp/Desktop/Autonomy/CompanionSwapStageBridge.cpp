#include "PlumoraApp/Desktop/Autonomy/CompanionSwapStageBridge.h"

#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

QCoro::Task<> CompanionSwapStageBridge::windDownRestingPose(TaskContext context)
{
    co_await m_autonomy.windDownDesktopRestingPoseForCompanionSwapIfNeeded(std::move(context));
}

void CompanionSwapStageBridge::beginWalk(const DesktopTravelPlan& plan)
{
    m_locomotion.beginDesktopWalk(plan);
}

void CompanionSwapStageBridge::completeWalk(double progress)
{
    m_locomotion.completeDesktopWalk(progress);
}

QCoro::Task<> CompanionSwapStageBridge::walkCycle(TaskContext context, DesktopTravelPlan plan)
{
    co_await m_locomotion.performDesktopWalkCycle(std::move(context), std::move(plan), false, false);
}

QCoro::Task<> CompanionSwapStageBridge::turn(TaskContext context, DesktopCompanionFacing facing,
                                             std::uint64_t sequenceID)
{
    // Whether the turn was cut short is not the swap's concern: its guards look afterwards.
    co_await m_locomotion.performDesktopTurn(std::move(context), facing, sequenceID);
}

QCoro::Task<> CompanionSwapStageBridge::hopOffDock(TaskContext context, std::uint64_t sequenceID,
                                                   std::optional<CompanionJumpVariantManifest> jump)
{
    const double progress = m_stage.desktopCompanionProgress();
    co_await m_locomotion.performDockPlatformHop(std::move(context), sequenceID, progress, 0, std::move(jump),
                                                 std::nullopt);
}

bool CompanionSwapResetsBridge::perchActive() const
{
    return m_stage.desktopActivePerchPlatformID().has_value() || m_perch.perchTaskRunning();
}

void CompanionSwapResetsBridge::cancelActivePerch()
{
    m_perch.cancelActiveSnapPerch(SnapPerchExitReason::replaced);
}

void CompanionSwapResetsBridge::clearOutgoingCompanionState()
{
    m_autonomy.setUserHotspotProgress(std::nullopt);
}

void CompanionSwapResetsBridge::cancelActiveDesktopGags()
{
    m_gags.cancelActiveDesktopGags();
}

bool CompanionSwapPresenceFactsBridge::companionSwapRunning() const
{
    return m_swap.companionSwapRunning();
}

} // namespace plumora
