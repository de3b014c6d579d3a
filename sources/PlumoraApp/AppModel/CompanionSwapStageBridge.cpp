#include "PlumoraApp/AppModel/CompanionSwapStageBridge.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

#include <algorithm>

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;

} // namespace

CompanionSwapStageBridge::CompanionSwapStageBridge(DesktopStageModel& stage, CompanionPlaybackModel& playback,
                                                   const CompanionAnimationResolution& resolution,
                                                   CompanionAnimationParts& animation, Clock& clock,
                                                   QObject* parent)
    : QObject(parent), m_stage(stage), m_playback(playback), m_resolution(resolution), m_animation(animation),
      m_clock(clock), m_walk(clock, this, QStringLiteral("companion swap walk"))
{
}

CompanionSwapStageBridge::~CompanionSwapStageBridge() = default;

void CompanionSwapStageBridge::withoutAnimation(const std::function<void()>& body)
{
    m_animation.viewTransaction()->withoutAnimation(body);
}

void CompanionSwapStageBridge::restoreIdle()
{
    m_playback.setCompanionPlayback(m_playback.randomIdleAnimationName(nullptr, false), true);
}

QCoro::Task<> CompanionSwapStageBridge::windDownRestingPose(TaskContext)
{
    // Nothing rests on its own yet: the figure already stands.
    co_return;
}

void CompanionSwapStageBridge::beginWalk(const DesktopTravelPlan& plan)
{
    const double from = m_stage.currentDesktopProgress(m_clock.now());
    std::optional<QString> clip = plan.animationName;
    if (!clip || clip->isEmpty()) {
        const CompanionAnimationSemanticRoleGroups groups =
            plan.pace == DesktopTravelPace::walk
                ? CompanionAnimationSemanticRoleGroups{{Role::walk}, {Role::trot}, {Role::run}}
                : CompanionAnimationSemanticRoleGroups{{Role::run}, {Role::trot}, {Role::walk}};
        clip = m_resolution.semanticAnimationName(groups);
    }
    m_stage.setDesktopIsWalking(true);
    m_playback.setCompanionPlayback(clip, true);
    m_walk.start(
        [this, from, plan](TaskContext context) { return walkFrames(std::move(context), from, plan); });
}

QCoro::Task<> CompanionSwapStageBridge::walkFrames(TaskContext context, double from, DesktopTravelPlan plan)
{
    const Duration start = m_clock.monotonicNow();
    const double duration = std::max(plan.duration, frameSeconds);
    while (!context.isCancelled()) {
        const double share = std::clamp(toSeconds(m_clock.monotonicNow() - start) / duration, 0.0, 1.0);
        withoutAnimation(
            [&] { m_stage.setDesktopCompanionProgress(from + share * (plan.targetProgress - from)); });
        if (share >= 1)
            co_return;
        if (co_await context.sleepTolerant(seconds(frameSeconds)))
            co_return;
    }
}

void CompanionSwapStageBridge::completeWalk(double progress)
{
    m_walk.cancel();
    withoutAnimation([&] { m_stage.setDesktopCompanionProgress(progress); });
    m_stage.setDesktopIsWalking(false);
    restoreIdle();
}

QCoro::Task<> CompanionSwapStageBridge::walkCycle(TaskContext context, DesktopTravelPlan plan)
{
    const double from = m_stage.currentDesktopProgress(m_clock.now());
    m_stage.setDesktopCompanionFacing(plan.targetProgress >= from ? DesktopCompanionFacing::right
                                                                  : DesktopCompanionFacing::left);
    beginWalk(plan);
    const bool cut = co_await context.sleepTolerant(seconds(plan.duration));
    completeWalk(cut ? m_stage.desktopCompanionProgress() : plan.targetProgress);
}

QCoro::Task<> CompanionSwapStageBridge::turn(TaskContext context, DesktopCompanionFacing facing,
                                             std::uint64_t)
{
    m_stage.setDesktopIsTurning(true);
    if (const std::optional<QString> clip = m_resolution.turnAnimationName())
        m_playback.setCompanionPlayback(clip, false);
    co_await context.sleepTolerant(seconds(turnSeconds));
    m_stage.setDesktopCompanionFacing(facing);
    m_stage.setDesktopIsTurning(false);
    restoreIdle();
}

QCoro::Task<> CompanionSwapStageBridge::hopOffDock(TaskContext context, std::uint64_t,
                                                   std::optional<CompanionJumpVariantManifest> jump)
{
    const double startLift = m_stage.desktopCompanionLift();
    if (jump && !jump->phase2.isEmpty())
        m_playback.setCompanionPlayback(jump->phase2, false);
    m_stage.setDesktopIsAirborne(true);
    const Duration start = m_clock.monotonicNow();
    bool cut = false;
    while (!cut) {
        const double share = std::clamp(toSeconds(m_clock.monotonicNow() - start) / hopSeconds, 0.0, 1.0);
        const double eased = share * share;
        withoutAnimation([&] { m_stage.setDesktopCompanionLift(startLift * (1 - eased)); });
        if (share >= 1)
            break;
        cut = co_await context.sleepTolerant(seconds(frameSeconds));
    }
    withoutAnimation([&] { m_stage.setDesktopCompanionLift(0); });
    m_stage.setDesktopIsAirborne(false);
    restoreIdle();
}

} // namespace plumora
