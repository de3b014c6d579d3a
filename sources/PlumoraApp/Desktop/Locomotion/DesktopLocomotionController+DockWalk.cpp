#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <cmath>

namespace plumora {

namespace {

// Legs and walks this short are not walked.
constexpr double kNegligibleDistance = 0.01;

bool crossesWholeDock(double start, double target, const DockPlatformGeometry& dock)
{
    if (target > start)
        return start < dock.leadingEdgeProgress && target > dock.trailingEdgeProgress;
    return start > dock.trailingEdgeProgress && target < dock.leadingEdgeProgress;
}

} // namespace

bool DesktopLocomotionController::dockWalkRequiresSegments(double from, double to,
                                                           const DockPlatformGeometry& dock) const
{
    if (dock.contains(from) && m_parts.stage.desktopIsOnDockPlatform())
        return !dock.contains(to);
    if (dock.contains(to))
        return true;
    return crossesWholeDock(from, to, dock);
}

std::vector<DesktopLocomotionController::DockWalkLeg>
DesktopLocomotionController::dockWalkLegs(double start, double target, bool startedOnDock,
                                          const DockPlatformGeometry& dock)
{
    const bool rightward = start < target;
    const double entry = rightward ? dock.leadingEdgeProgress : dock.trailingEdgeProgress;
    const double exit = rightward ? dock.trailingEdgeProgress : dock.leadingEdgeProgress;
    const bool targetOnDock = dock.contains(target);
    const bool onDockAtStart = dock.contains(start) && startedOnDock;
    if (onDockAtStart) {
        if (targetOnDock)
            return {{start, target, true}};
        return {{start, exit, true}, {exit, target, false}};
    }
    if (targetOnDock)
        return {{start, entry, false}, {entry, target, true}};
    if (!dock.contains(start) && crossesWholeDock(start, target, dock))
        return {{start, entry, false}, {entry, exit, true}, {exit, target, false}};
    return {{start, target, false}};
}

QCoro::Task<> DesktopLocomotionController::performDockAwareWalkCycle(TaskContext context,
                                                                     DesktopTravelPlan plan,
                                                                     DockPlatformGeometry dock)
{
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    const double start = currentDesktopProgress(now());
    const double total = std::abs(plan.targetProgress - start);
    const auto mayContinue = [this, &context, sequence] {
        return canContinueAutonomousDesktopRoutine(&context, sequence, false, true);
    };
    if (total <= kNegligibleDistance || !mayContinue())
        co_return;

    const bool startedOnDock = dock.contains(start) && stage.desktopIsOnDockPlatform();
    const std::vector<DockWalkLeg> legs = dockWalkLegs(start, plan.targetProgress, startedOnDock, dock);
    const std::optional<CompanionJumpVariantManifest> variant = weightedJumpVariant();

    bool previousOnDock = startedOnDock;
    for (std::size_t index = 0; index < legs.size(); ++index) {
        const DockWalkLeg leg = legs[index];
        const bool last = index + 1 == legs.size();
        if (!mayContinue() || stage.desktopActionMenuVisible())
            co_return;
        const double distance = std::abs(leg.end - leg.start);
        if (distance > kNegligibleDistance) {
            const DesktopCompanionFacing wanted =
                leg.start < leg.end ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
            if (stage.desktopCompanionFacing() != wanted &&
                !co_await performDesktopTurn(context, wanted, sequence))
                co_return;
        }
        if (leg.onDock != previousOnDock) {
            const double lift = leg.onDock ? dock.height : 0;
            if (!co_await performDockPlatformHop(context, sequence, leg.start, lift, variant, std::nullopt))
                co_return;
            stage.setDesktopIsOnDockPlatform(leg.onDock);
        }
        previousOnDock = leg.onDock;

        if (distance <= kNegligibleDistance) {
            if (last) {
                settleAbortedDesktopWalkPoseIfCurrent(sequence);
                recordOutcome(plan.pace);
            }
            continue;
        }
        const double duration = distance / total * plan.duration;
        DesktopTravelPlan legPlan{leg.end, plan.pace, duration, plan.animationName};
        beginDesktopWalk(legPlan);
        const auto grounded = [this, mayContinue] {
            return mayContinue() && !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
        };
        if (!last) {
            co_await context.sleepTolerant(seconds(duration));
            if (grounded()) {
                settleDesktopMotion(leg.end);
                continue;
            }
            holdDesktopPosition();
            settleAbortedDesktopWalkPoseIfCurrent(sequence);
            co_return;
        }
        if (!co_await settleDesktopWalkOnArrival(context, leg.end, duration, grounded))
            co_return;
        recordOutcome(plan.pace);
    }
}

} // namespace plumora
