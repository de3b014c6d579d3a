#include "PlumoraApp/Creator/CreatorMoves.h"

#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Creator/CreatorWindowJumps.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace V = CreatorStudioValues;

CreatorMoves::CreatorMoves(Parts parts, QObject* parent)
    : QObject(parent), m_figure(parts.figure), m_windowJumps(parts.windowJumps)
{
}

CreatorMoves::ArcShape CreatorMoves::arcShape(CreatorMoveStyle style, double distance, double stageHeight,
                                              double figureHeight)
{
    const bool leap = style == CreatorMoveStyle::leap;
    const double base = leap ? 1.0 : 0.82;
    const double perUnit = leap ? 1.5 : 1.4;
    const double shortest = leap ? 0.9 : 0.72;
    const double longest = leap ? 1.8 : 1.46;
    const double stageShare = leap ? 0.3 : 0.16;
    const double figureShare = leap ? 0.85 : 0.35;
    return {std::clamp(base + perUnit * std::abs(distance), shortest, longest),
            std::min(stageHeight * stageShare, figureHeight * figureShare)};
}

double CreatorMoves::clampedFloorTarget(double progress)
{
    return std::clamp(progress, floorLowest, floorHighest);
}

DesktopTravelPace CreatorMoves::pace(CreatorMoveStyle style)
{
    switch (style) {
    case CreatorMoveStyle::trot:
        return DesktopTravelPace::trot;
    case CreatorMoveStyle::run:
        return DesktopTravelPace::run;
    default:
        return DesktopTravelPace::walk;
    }
}

double CreatorMoves::currentProgress() const
{
    return m_figure.locomotion.currentDesktopProgress(m_figure.clock.now());
}

void CreatorMoves::creatorMove(const CreatorMoveTarget::Kind& target, double progress, CreatorMoveStyle style)
{
    const CreatorFigure& figure = m_figure;
    if (!figure.onDesktop()) {
        figure.setStatus(QStringLiteral("Move ") + figure.companionName() +
                         QStringLiteral(" to the desktop to move around"));
        return;
    }
    if (figure.draggedOrAirborne())
        return;
    const double destination = clampedFloorTarget(progress);
    if (const auto* window = std::get_if<CreatorMoveTarget::Window>(&target)) {
        m_windowJumps.creatorMoveToWindow(window->platformID, destination, style);
        return;
    }
    const bool wasPerched = figure.perched();
    if (wasPerched)
        figure.perch.cancelActiveSnapPerch(SnapPerchExitReason::replaced);
    const double current = currentProgress();
    if (V::isGroundStyle(style) && !wasPerched && std::abs(destination - current) < shortestGroundMove) {
        figure.setStatus(figure.companionName() + QStringLiteral(" is already there"));
        return;
    }

    const std::uint64_t sequenceID = figure.claimSequence();
    figure.locomotion.holdDesktopPosition();
    figure.releaseReactiveState();
    figure.setStatus(V::statusMessage(style, figure.companionName()));
    figure.run().dropCreatorQueue();
    figure.setCreatorSequenceID(sequenceID);
    figure.run().setCreatorActivityFamilyID(std::nullopt);

    // Not kept: a later motion ends it through the sequence.
    startTask(figure.clock, this, QStringLiteral("creator-move"),
              [this, sequenceID, style, wasPerched, destination](TaskContext context) -> QCoro::Task<> {
                  if (!V::isGroundStyle(style) || wasPerched)
                      co_await performCreatorAirborneTravel(context, destination, style, sequenceID);
                  else
                      co_await performCreatorGroundTravel(context, destination, pace(style), sequenceID);
                  if (m_figure.creatorOwns(sequenceID))
                      m_figure.setCreatorSequenceID(std::nullopt);
              });
}

QCoro::Task<bool> CreatorMoves::performCreatorQueuedMove(TaskContext context, CreatorMoveStyle style,
                                                         CreatorMoveDirection direction, double distance,
                                                         std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    if (figure.draggedOrAirborne())
        co_return false;
    const double current = currentProgress();
    const double signedDistance = direction == CreatorMoveDirection::left ? -distance : distance;
    const double target = clampedFloorTarget(current + signedDistance);
    bool airborne = !V::isGroundStyle(style);
    if (figure.perched()) {
        figure.perch.cancelActiveSnapPerch(SnapPerchExitReason::replaced);
        airborne = true;
    }
    if (!airborne) {
        if (std::abs(target - current) < shortestGroundMove)
            co_return true;
        figure.setStatus(V::statusMessage(style, figure.companionName()));
        co_return co_await performCreatorGroundTravel(context, target, pace(style), sequenceID);
    }
    figure.setStatus(V::statusMessage(style, figure.companionName()));
    co_await performCreatorAirborneTravel(context, target, style, sequenceID);
    co_return figure.stage.desktopMotionSequenceID() == sequenceID;
}

QCoro::Task<bool> CreatorMoves::performCreatorGroundTravel(TaskContext context, double target,
                                                           DesktopTravelPace pace, std::uint64_t sequenceID)
{
    // The floor is the work area, above any panel, so the figure never stands on the panel's
    // reserved edge and a ground move is a single walk.
    co_return co_await performCreatorWalkLeg(std::move(context), target, pace, sequenceID);
}

QCoro::Task<bool> CreatorMoves::performCreatorWalkLeg(TaskContext context, double target,
                                                      DesktopTravelPace pace, std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    const double current = currentProgress();
    if (std::abs(target - current) <= walkLegArrival)
        co_return true;
    const DesktopTravelPlan plan = figure.planner.desktopTravelPlan(target, pace, {0.82, 1.22});
    const DesktopCompanionFacing facing =
        target >= current ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
    if (figure.stage.desktopCompanionFacing() != facing) {
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> turning = figure.locomotion.turn().performDesktopTurn(context, facing, sequenceID);
        if (!co_await std::move(turning))
            co_return false;
    } else if (figure.stage.desktopIsTurning()) {
        figure.stage.setDesktopIsTurning(false);
    }
    const auto stillValid = [&figure, &context, sequenceID] {
        return !context.isCancelled() && figure.onDesktop() &&
               figure.stage.desktopMotionSequenceID() == sequenceID &&
               !figure.autonomy.gates().desktopAutonomyHardBlockedIgnoringMenu();
    };
    if (!figure.onDesktop() || !stillValid())
        co_return false;
    figure.locomotion.beginDesktopWalk(plan);
    const bool arrived =
        co_await figure.locomotion.settleDesktopWalkOnArrival(context, target, plan.duration, stillValid);
    if (!arrived)
        figure.locomotion.settleAbortedDesktopWalkPoseIfCurrent(sequenceID);
    co_return arrived;
}

QCoro::Task<> CreatorMoves::performCreatorAirborneTravel(TaskContext context, double target,
                                                         CreatorMoveStyle style, std::uint64_t sequenceID)
{
    const CreatorFigure& figure = m_figure;
    const std::optional<CompanionJumpVariantManifest> variant =
        figure.locomotion.ledgeHop().weightedJumpVariant();
    const auto metrics = figure.locomotion.metrics().desktopStageMetrics();
    const ArcShape shape =
        arcShape(style, target - currentProgress(), metrics.stageSize.height(), metrics.avatarSize.height());
    DesktopArcTraversalRequest request;
    request.sequenceID = sequenceID;
    request.targetProgress = target;
    request.targetLift = 0;
    request.peakAdditionalLift = shape.peakLift;
    request.duration = shape.duration;
    if (variant) {
        request.takeoffAnimation = variant->phase1;
        request.airborneAnimation = variant->phase2;
        request.landingAnimation = variant->phase3;
    }
    request.emote = V::rawValue(style);
    request.groundedTakeoff = true;
    co_await figure.arc.performDesktopArcTraversal(context, request);
    if (figure.stage.desktopMotionSequenceID() == sequenceID && !figure.draggedOrAirborne())
        figure.restoreIdle();
}

} // namespace plumora
