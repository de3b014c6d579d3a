#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"

namespace plumora {

// Each task looks its target up as it starts, so a join or leave before then is honoured.

QCoro::Task<> CompanionSwapStageRelay::windDownRestingPose(TaskContext context)
{
    if (CompanionSwapStage* stage = target())
        co_await stage->windDownRestingPose(context);
}

void CompanionSwapStageRelay::beginWalk(const DesktopTravelPlan& plan)
{
    if (target())
        target()->beginWalk(plan);
}

void CompanionSwapStageRelay::completeWalk(double progress)
{
    if (target())
        target()->completeWalk(progress);
}

QCoro::Task<> CompanionSwapStageRelay::walkCycle(TaskContext context, DesktopTravelPlan plan)
{
    if (CompanionSwapStage* stage = target())
        co_await stage->walkCycle(context, std::move(plan));
}

QCoro::Task<> CompanionSwapStageRelay::turn(TaskContext context, DesktopCompanionFacing facing,
                                            std::uint64_t sequenceID)
{
    if (CompanionSwapStage* stage = target())
        co_await stage->turn(context, facing, sequenceID);
}

CompanionNotchPresenceState CompanionNotchPresenceRelay::notchPresenceState() const
{
    return target() ? target()->notchPresenceState() : CompanionNotchPresenceState::crown;
}

void CompanionNotchPresenceRelay::setNotchPresence(CompanionNotchPresenceState state,
                                                   const std::optional<QString>& message, bool syncPlayback,
                                                   bool preserveShoulder, bool restartTransition)
{
    if (target())
        target()->setNotchPresence(state, message, syncPlayback, preserveShoulder, restartTransition);
}

bool CompanionSwapResetsRelay::perchActive() const
{
    return target() && target()->perchActive();
}

void CompanionSwapResetsRelay::cancelActivePerch()
{
    if (target())
        target()->cancelActivePerch();
}

void CompanionSwapResetsRelay::clearOutgoingCompanionState()
{
    if (target())
        target()->clearOutgoingCompanionState();
}

void CompanionSwapResetsRelay::cancelActiveDesktopGags()
{
    if (target())
        target()->cancelActiveDesktopGags();
}

QCoro::Task<> CompanionRemovalCameraRelay::closeDesktopCameraForCompanionRemoval()
{
    if (CompanionRemovalCamera* camera = target())
        co_await camera->closeDesktopCameraForCompanionRemoval();
}

} // namespace plumora
