#include "PlumoraApp/Desktop/Autonomy/DesktopSwapWindDown.h"

#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {
using namespace std::chrono_literals;

constexpr double kWindDownFallbackDuration = 0.82;
constexpr double kWindDownMinimumWait = 0.24;
constexpr double kWindDownMaximumWait = 20;
constexpr qint64 kWindDownHoldBeyondWaitMs = 1000;
constexpr Duration kWindDownPoll = 100ms;

Duration windDownSeconds(double seconds)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}
} // namespace

bool DesktopSwapWindDown::desktopFigureFree() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop &&
           !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
}

double DesktopSwapWindDown::restingPoseWaitSeconds(const QString& animationName) const
{
    const std::optional<double> duration = m_parts.animation.sceneDuration(animationName);
    return std::clamp(duration.value_or(kWindDownFallbackDuration), kWindDownMinimumWait,
                      kWindDownMaximumWait);
}

std::optional<QString> DesktopSwapWindDown::restingPoseExitAnimationName() const
{
    if (const auto descriptor = m_parts.activities.currentDesktopPhasedActivityDescriptor();
        descriptor && descriptor->phase3)
        return descriptor->phase3;
    return m_parts.activities.currentDesktopSitStandUpAnimationName();
}

bool DesktopSwapWindDown::currentDesktopBaseIsAuthoredActivityExit() const
{
    return CompanionCurrentDesktopActivity::currentDesktopBaseIsAuthoredActivityExit(
        m_parts.animation.desktopBaseState());
}

QCoro::Task<> DesktopSwapWindDown::windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context)
{
    DesktopStageModel& stage = m_parts.stage;
    if (!desktopFigureFree() || stage.desktopActivePerchPlatformID())
        co_return;
    const std::optional<QString> exit = restingPoseExitAnimationName();
    if (!exit) {
        co_await waitOutDesktopRestingPoseWindDownForCompanionSwap(context);
        const auto base = m_parts.animation.currentDesktopBaseAnimationName();
        const auto settled = m_parts.animation.settledDesktopBaseAnimationName();
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(
                PlumoraDiagnosticsLogLevel::info, QStringLiteral("companion"),
                QStringLiteral("swap_wind_down_no_resting_pose"),
                DiagnosticsMetadata{{QStringLiteral("base"), base.value_or("none")},
                                    {QStringLiteral("settled"), settled.value_or("none")}});
        co_return;
    }

    // A queued creator activity that owns the current motion stops before the exit plays.
    m_parts.creator.releaseIfOwningMotion();

    const std::uint64_t claim = stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    // Once, on the base, restarting an identical playback.
    m_parts.animation.playback.setCompanionPlayback(*exit, false, {}, {}, true, 1.0f);
    const double wait = restingPoseWaitSeconds(*exit);
    m_parts.gates.extendDesktopInteractionHold(
        m_parts.clock.now().addMSecs(qint64(wait * 1000) + kWindDownHoldBeyondWaitMs));
    co_await context.sleepTolerant(windDownSeconds(wait));

    const auto current = m_parts.animation.currentDesktopBaseAnimationName();
    if (current && *current != *exit && m_parts.diagnostics)
        m_parts.diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("companion"),
            QStringLiteral("swap_wind_down_base_replaced"),
            DiagnosticsMetadata{{QStringLiteral("expected"), *exit}, {QStringLiteral("found"), *current}});
    // A motion that claimed the figure meanwhile stays in charge.
    if (!context.isCancelled() && stage.desktopMotionSequenceID() == claim && !stage.desktopIsDragging() &&
        !stage.desktopIsAirborne())
        m_parts.collaborators.locomotion.restoreDesktopIdlePose(false, false);
}

QCoro::Task<> DesktopSwapWindDown::waitOutDesktopRestingPoseWindDownForCompanionSwap(TaskContext context)
{
    if (!currentDesktopBaseIsAuthoredActivityExit())
        co_return;
    const auto base = m_parts.animation.currentDesktopBaseAnimationName();
    if (!base)
        co_return;
    const double wait = restingPoseWaitSeconds(*base);
    const QDateTime now = m_parts.clock.now();
    m_parts.gates.extendDesktopInteractionHold(now.addMSecs(qint64(wait * 1000) + kWindDownHoldBeyondWaitMs));
    const QDateTime deadline = now.addMSecs(qint64(wait * 1000));
    while (m_parts.clock.now() < deadline && !context.isCancelled() && desktopFigureFree() &&
           currentDesktopBaseIsAuthoredActivityExit())
        co_await context.sleepTolerant(kWindDownPoll);
}

} // namespace plumora
