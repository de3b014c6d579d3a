#include "PlumoraApp/Desktop/Locomotion/DesktopCrossDisplayWalk.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopFacingTurn.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionMetrics.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// Progress below the first or above the second lets a walk to the next display be considered.
constexpr double kLeftEdgeZone = 0.15;
constexpr double kRightEdgeZone = 0.85;
constexpr double kAttemptChance = 0.1;
// Where the figure leaves and re-enters, just beyond the floor's ends.
constexpr double kBeyondLeft = -0.15;
constexpr double kBeyondRight = 1.15;
constexpr double kSecondsPerProgress = 3.4;
constexpr double kShortestLeg = 0.6;
constexpr double kSlowestRunSpeed = 0.18;
// How long after the exit leg's start autonomy stays held, beyond the leg itself.
constexpr double kExitHoldSeconds = 4;

} // namespace

QDateTime DesktopCrossDisplayWalk::now() const
{
    return m_parts.stage.clock().now();
}

bool DesktopCrossDisplayWalk::onDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

bool DesktopCrossDisplayWalk::shouldAttemptCrossDisplayWalk()
{
    const ScreenProvider* provider = m_parts.metrics.screens();
    if (!provider)
        return false;
    const QList<ScreenInfo> screens = provider->screens();
    if (!ScreenGeometry::hasExtendedDisplay(screens) || !onDesktop() ||
        m_parts.settling.desktopCrossDisplayTransit())
        return false;
    const double progress = m_parts.walks.currentDesktopProgress(now());
    if (progress >= kLeftEdgeZone && progress <= kRightEdgeZone)
        return false;
    const std::optional<ScreenInfo> current = m_parts.metrics.companionScreen();
    if (!current)
        return false;
    const auto side = progress < kLeftEdgeZone ? PlumoraScreenDirection::left : PlumoraScreenDirection::right;
    if (!ScreenGeometry::adjacentScreen(*current, side, screens))
        return false;
    return m_parts.random.nextUnit() < kAttemptChance;
}

double DesktopCrossDisplayWalk::runSpeedFactor(std::optional<QString>* animationName) const
{
    const auto variants = m_parts.resolution.movementVariants(DesktopTravelPace::run);
    if (variants.empty()) {
        animationName->reset();
        return 1;
    }
    *animationName = variants.front().animation;
    return std::max(kSlowestRunSpeed, variants.front().speed);
}

QCoro::Task<> DesktopCrossDisplayWalk::performCrossDisplayWalk(TaskContext context)
{
    DesktopStageModel& stage = m_parts.stage;
    const double progress = m_parts.walks.currentDesktopProgress(now());
    const bool exitRight = progress > 0.5;
    const DesktopCompanionFacing direction =
        exitRight ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;

    const std::optional<ScreenInfo> current = m_parts.metrics.companionScreen();
    std::optional<ScreenInfo> adjacent;
    if (current && m_parts.metrics.screens())
        adjacent = ScreenGeometry::adjacentScreen(
            *current, exitRight ? PlumoraScreenDirection::right : PlumoraScreenDirection::left,
            m_parts.metrics.screens()->screens());
    if (!current || !adjacent) {
        if (m_parts.travelChooser) {
            const DesktopTravelPlan plan =
                m_parts.travelChooser->nextDesktopTravelPlan(std::nullopt, 0.22, {0.82, 1.22});
            co_await m_parts.walks.performDesktopWalkCycle(context, plan, false);
        }
        co_return;
    }
    if (!onDesktop() || stage.desktopIsDragging() || stage.desktopIsAirborne())
        co_return;

    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    const auto mayContinue = [this, &context, sequence] {
        return m_parts.walks.canContinueAutonomousDesktopRoutine(&context, sequence, false, true);
    };

    if (!mayContinue()) {
        m_parts.settling.clearDesktopCrossDisplayTransit();
        co_return;
    }

    m_parts.settling.setDesktopCrossDisplayTransit(
        CrossDisplayTransit{*current, *adjacent, direction, exitRight ? 0.08 : 0.92});
    if (stage.desktopCompanionFacing() != direction) {
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> turning = m_parts.turn.performDesktopTurn(context, direction, sequence);
        if (!co_await std::move(turning)) {
            m_parts.settling.clearDesktopCrossDisplayTransit();
            co_return;
        }
    }
    if (!mayContinue()) {
        m_parts.settling.clearDesktopCrossDisplayTransit();
        co_return;
    }

    std::optional<QString> runClip;
    const double speedFactor = runSpeedFactor(&runClip);
    const double exitTarget = exitRight ? kBeyondRight : kBeyondLeft;
    const double exitDuration =
        std::max(kShortestLeg, std::abs(exitTarget - m_parts.walks.currentDesktopProgress(now())) *
                                   kSecondsPerProgress / speedFactor);
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopInteractionHoldUntil(now().addMSecs(qint64((exitDuration + kExitHoldSeconds) * 1000)));
    const DesktopTravelPlan exitPlan{exitTarget, DesktopTravelPace::run, exitDuration, runClip};
    m_parts.walks.beginDesktopWalk(exitPlan);
    co_await context.sleepTolerant(seconds(exitDuration + 0.1));
    if (!mayContinue()) {
        m_parts.settling.holdDesktopPosition();
        m_parts.walks.settleAbortedDesktopWalkPoseIfCurrent(sequence);
        m_parts.settling.clearDesktopCrossDisplayTransit();
        co_return;
    }

    m_parts.walks.completeDesktopWalk(exitTarget);
    if (OverlayHost& overlay = stage.overlayHost(); overlay.hasOverlayWindow()) {
        overlay.migrateOverlay(adjacent->name);
        // The shell measures the platforms on the new display as it moves there; measuring again
        // here keeps the entry right whoever answers the shell's refresh.
        m_parts.walks.refreshWalkablePlatforms();
    }
    const double draw = m_parts.random.uniform(0.18, 0.42);
    const double entryTarget = exitRight ? draw : 1 - draw;
    const double entryStart = exitRight ? kBeyondLeft : kBeyondRight;
    m_parts.settling.withoutAnimation([&] {
        stage.setDesktopCompanionProgress(entryStart);
        stage.setDesktopCompanionFacing(direction);
    });
    const double entryDuration =
        std::max(kShortestLeg, std::abs(entryTarget - entryStart) * kSecondsPerProgress / speedFactor);
    const DesktopTravelPlan entryPlan{entryTarget, DesktopTravelPace::run, entryDuration, runClip};
    m_parts.walks.beginDesktopWalk(entryPlan);
    const bool arrived =
        co_await m_parts.walks.settleDesktopWalkOnArrival(context, entryTarget, entryDuration, mayContinue);
    if (arrived) {
        m_parts.settling.clearDesktopCrossDisplayTransit();
        m_parts.walks.recordOutcome(DesktopTravelPace::run);
    } else {
        m_parts.walks.settleAbortedDesktopWalkPoseIfCurrent(sequence);
        m_parts.settling.clearDesktopCrossDisplayTransit();
    }
}

} // namespace plumora
