#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

QDateTime afterSeconds(const QDateTime& from, double value)
{
    return from.addMSecs(qint64(value * 1000.0));
}

} // namespace

// The desktop swap: farewell, turn, run off, install beyond the edge, run in, hello.
QCoro::Task<> CompanionSwapChoreography::performDesktopCompanionSwap(TaskContext context, CompanionPack pack,
                                                                     std::shared_ptr<Preload> preload)
{
    if (!m_parts.scene.selectedPack()) {
        QCoro::Task<> graceful = performGracefulCompanionSwap(context, std::move(pack), std::move(preload));
        co_await std::move(graceful);
        co_return;
    }
    if (m_stage)
        co_await m_stage->windDownRestingPose(context);
    if (!guardHolds(context, Guard::full))
        co_return;

    sayFarewell(responseHoldSeconds);
    co_await waitForCompanionSwapSpeechBeat(context, CompanionSpeechSurface::desktopThought, 1.0, 4.2);
    if (!guardHolds(context, Guard::full))
        co_return;

    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t motion = stage.beginDesktopMotionSequence();
    if (!guardHolds(context, Guard::walking))
        co_return;
    const double progress = stage.currentDesktopProgress(m_parts.clock.now());
    const CompanionOffstageRun::Exit exit = CompanionOffstageRun::exitFor(progress);
    if (stage.desktopCompanionFacing() != exit.exitFacing()) {
        extendInteractionHold(turnHoldSeconds);
        if (m_stage)
            co_await m_stage->turn(context, exit.exitFacing(), motion);
        if (!guardHolds(context, Guard::walking))
            co_return;
    }

    co_await runOff(context, exit, progress);
    if (context.isCancelled())
        co_return;
    clearStageAfterRunOff();

    if (!co_await installPreloadedPack(context, pack, preload))
        co_return;
    placeNewcomerOffstage(exit);

    co_await context.sleepTolerant(seconds(entryPauseSeconds));
    if (!guardHolds(context, Guard::arrival))
        co_return;
    presentBannerForInstalledPack();
    co_await runIn(context);
    if (!guardHolds(context, Guard::arrival))
        co_return;
    greetOnDesktop();
}

QCoro::Task<> CompanionSwapChoreography::runOff(TaskContext context, CompanionOffstageRun::Exit exit,
                                                double progress)
{
    DesktopStageModel& stage = m_parts.stage;
    const double target = exit.targetProgress();
    std::optional<QString> animation;
    const std::optional<double> speed = firstRunVariantSpeed(&animation);
    const double duration = CompanionOffstageRun::runSeconds(progress, target, speed);

    const QDateTime now = m_parts.clock.now();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopInteractionHoldUntil(afterSeconds(now, leaveHoldSeconds + duration));
    stage.setDesktopCompanionFacing(exit.exitFacing());
    const DesktopTravelPlan plan{target, DesktopTravelPace::run, duration, animation};
    if (m_stage)
        m_stage->beginWalk(plan);
    const bool cut =
        co_await context.sleepTolerant(seconds(duration + CompanionOffstageRun::settleMarginSeconds));
    if (cut || context.isCancelled()) {
        if (m_stage)
            m_stage->completeWalk(stage.currentDesktopProgress(m_parts.clock.now()));
        co_return;
    }
    if (m_stage)
        m_stage->completeWalk(target);
}

void CompanionSwapChoreography::clearStageAfterRunOff()
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.chat.clearDesktopReplyPreview(false);
    stage.clearCursorAttention();
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
}

void CompanionSwapChoreography::placeNewcomerOffstage(CompanionOffstageRun::Exit exit)
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopCompanionLift(0);
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsTurning(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopCompanionProgress(exit.targetProgress());
    stage.setDesktopCompanionFacing(exit.entryFacing());
    stage.overlayHost().rebuildOverlay();
}

QCoro::Task<> CompanionSwapChoreography::runIn(TaskContext context)
{
    const DesktopTravelPlan plan =
        m_parts.travel.desktopTravelPlan(entryTargetProgress, DesktopTravelPace::run, {0.82, 1.22});
    extendInteractionHold(plan.duration + 1.0);
    if (m_stage)
        co_await m_stage->walkCycle(context, plan);
}

// The graceful swap: both lines in place, no walking; it always installs and greets.
QCoro::Task<> CompanionSwapChoreography::performGracefulCompanionSwap(TaskContext context, CompanionPack pack,
                                                                      std::shared_ptr<Preload> preload)
{
    if (m_parts.scene.activePlacement() == CompanionPlacement::notch) {
        QCoro::Task<> notch =
            performSequentialNotchCompanionSwap(context, std::move(pack), std::move(preload));
        co_await std::move(notch);
        co_return;
    }
    sayFarewell(gracefulFarewellHoldSeconds);
    QCoro::Task<> beat =
        waitForCompanionSwapSpeechBeat(context, CompanionSpeechSurface::desktopThought, 0.9, 3.8);
    co_await std::move(beat);
    if (!co_await installPreloadedPack(context, pack, preload))
        co_return;
    presentBannerForInstalledPack();
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop) {
        greetOnDesktop();
        co_return;
    }
    m_parts.placement.notchAmbient().setNotchGreetingPending(false);
    presentNotchCompanionSwapPhrase(companionSwapArrivalLine(), companionName() + QStringLiteral(" is here"));
}

// From the notch: no farewell; the newcomer drops to the desktop and greets once down.
QCoro::Task<> CompanionSwapChoreography::performSequentialNotchCompanionSwap(TaskContext context,
                                                                             CompanionPack pack,
                                                                             std::shared_ptr<Preload> preload)
{
    if (!co_await waitForPreload(context, preload) ||
        m_parts.scene.activePlacement() != CompanionPlacement::notch ||
        m_parts.placement.placementTransition())
        co_return;
    if (!co_await installPreloadedPack(context, pack, preload))
        co_return;
    m_parts.placement.notchAmbient().setNotchGreetingPending(false);
    m_parts.placement.revealDesktopFromNotch();
    presentBannerForInstalledPack();

    co_await waitForNotchDropToSettle(context);
    if (context.isCancelled() || m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        m_parts.placement.placementTransition())
        co_return;
    greetOnDesktop();
}

QCoro::Task<> CompanionSwapChoreography::waitForNotchDropToSettle(TaskContext context)
{
    Clock& clock = m_parts.clock;
    const Duration deadline = clock.monotonicNow() + seconds(notchSettleSeconds);
    while (clock.monotonicNow() < deadline &&
           (m_parts.placement.placementTransition() || m_parts.landing.desktopPhysicsRunning())) {
        if (co_await context.sleepTolerant(seconds(beatPollSeconds)))
            co_return;
    }
}

} // namespace plumora
