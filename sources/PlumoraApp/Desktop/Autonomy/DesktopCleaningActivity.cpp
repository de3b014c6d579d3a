#include "PlumoraApp/Desktop/Autonomy/DesktopCleaningActivity.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopActivityClips.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>
#include <array>

namespace plumora {

namespace {
const QString kCleaningFloorLoop = QStringLiteral("mopwell_cleaning_A_phase2_loop");
const QString kCleaningWallLoop = QStringLiteral("mopwell_cleaning_A_phase2_wall_loop");
const QString kCleaningFloorToWall = QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop");
const QString kCleaningWallToFloor = QStringLiteral("mopwell_cleaning_A_phase2_wall_loop_to_loop");
const QString kCleaningWalk = QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop");
const QString kCleaningFloorVariation = QStringLiteral("mopwell_cleaning_A_phase2_look_around");
const QString kCleaningWallVariation = QStringLiteral("mopwell_cleaning_A_phase2_wall_look_user");

constexpr double kCleaningSegmentLower = 7;
constexpr double kCleaningSegmentUpper = 11;
constexpr double kCleaningVariationLeastSegment = 3;
constexpr std::pair<double, double> kCleaningWalkVariance{0.82, 1.22};
// Clip waits: the fallback without a loaded scene and the bounds.
constexpr double kCleaningClipFallback = 0.82;
constexpr double kCleaningTransitionFallback = 0.5;
constexpr double kCleaningEnterLower = 0.3;
constexpr double kCleaningClipLower = 0.24;
constexpr double kCleaningClipUpper = 18;

std::vector<NativeSpineQueuedAnimation> cleaningQueue(const QString& loop)
{
    return {NativeSpineQueuedAnimation{loop, true, 0}};
}
} // namespace

bool DesktopCleaningActivity::sceneHasItsClips() const
{
    return std::ranges::all_of(
        std::array{kCleaningFloorLoop, kCleaningWallLoop, kCleaningFloorToWall, kCleaningWallToFloor},
        [this](const QString& clip) { return m_parts.clips.has(clip); });
}

QCoro::Task<bool> DesktopCleaningActivity::perform(TaskContext context,
                                                   ReviewedBriskoDesktopActivityDescriptor descriptor,
                                                   std::uint64_t sequenceID)
{
    const bool canRelocate = m_parts.clips.has(kCleaningWalk);
    const auto sleep = [&](double seconds) { return context.sleepTolerant(nonNegativeSeconds(seconds)); };
    const auto transitionWait = [&](const QString& clip) {
        return m_parts.clips.wait(clip, kCleaningTransitionFallback, kCleaningClipLower, kCleaningClipUpper);
    };

    if (descriptor.phase1) {
        m_parts.clips.play(*descriptor.phase1, false, cleaningQueue(kCleaningFloorLoop));
        co_await sleep(m_parts.clips.wait(*descriptor.phase1, kCleaningClipFallback, kCleaningEnterLower,
                                          kCleaningClipUpper));
        if (!m_parts.clips.mayContinue(context, sequenceID))
            co_return false;
    } else {
        m_parts.clips.play(kCleaningFloorLoop, true, {});
    }

    const QDateTime deadline = m_parts.clock.now().addMSecs(
        qint64(m_parts.random.uniform(descriptor.holdRange.lower, descriptor.holdRange.upper) * 1000.0));
    bool onWall = false;
    std::uint64_t owned = sequenceID;

    while (m_parts.clock.now() < deadline) {
        if (!m_parts.clips.mayContinue(context, owned))
            co_return false;
        const double segment = m_parts.random.uniform(kCleaningSegmentLower, kCleaningSegmentUpper);
        const double segmentTime =
            std::min(std::max(secondsBetween(m_parts.clock.now(), deadline), 0.0), segment);
        const QString& variation = onWall ? kCleaningWallVariation : kCleaningFloorVariation;
        // A chance of 0 never plays a variation.
        if (segmentTime > kCleaningVariationLeastSegment && m_parts.clips.has(variation) &&
            m_parts.random.nextUnit() < descriptor.phase2VariationChance) {
            co_await sleep(segmentTime / 2);
            if (!m_parts.clips.mayContinue(context, owned))
                co_return false;
            m_parts.clips.play(variation, false,
                               cleaningQueue(onWall ? kCleaningWallLoop : kCleaningFloorLoop));
            co_await sleep(
                m_parts.clips.wait(variation, kCleaningClipFallback, kCleaningClipLower, kCleaningClipUpper));
            if (m_parts.clock.now() < deadline)
                co_await sleep(std::min(secondsBetween(m_parts.clock.now(), deadline), segmentTime / 2));
        } else if (segmentTime > 0) {
            co_await sleep(segmentTime);
        }
        if (!m_parts.clips.mayContinue(context, owned))
            co_return false;
        if (m_parts.clock.now() >= deadline)
            break;

        if (onWall) {
            m_parts.clips.play(kCleaningWallToFloor, false, cleaningQueue(kCleaningFloorLoop));
            co_await sleep(transitionWait(kCleaningWallToFloor));
            if (canRelocate) {
                const auto relocated = co_await relocate(context, m_parts.random.uniform(0.4, 0.6),
                                                         kCleaningWalk, kCleaningFloorLoop);
                if (!relocated)
                    co_return true;
                owned = *relocated;
            }
            onWall = false;
        } else {
            if (canRelocate) {
                const double progress = m_parts.locomotion.currentDesktopProgress(m_parts.clock.now());
                const auto relocated = co_await relocate(context, progress < 0.5 ? 0.02 : 0.98, kCleaningWalk,
                                                         kCleaningFloorLoop);
                if (!relocated)
                    co_return true;
                owned = *relocated;
            }
            m_parts.clips.play(kCleaningFloorToWall, false, cleaningQueue(kCleaningWallLoop));
            co_await sleep(transitionWait(kCleaningFloorToWall));
            onWall = true;
        }
    }

    if (onWall && m_parts.clips.mayContinue(context, owned)) {
        m_parts.clips.play(kCleaningWallToFloor, false, cleaningQueue(kCleaningFloorLoop));
        co_await sleep(transitionWait(kCleaningWallToFloor));
    }
    if (!m_parts.clips.mayContinue(context, owned))
        co_return false;
    if (descriptor.phase3) {
        m_parts.clips.play(*descriptor.phase3, false, {});
        co_await sleep(m_parts.clips.wait(*descriptor.phase3, kCleaningClipFallback, kCleaningClipLower,
                                          kCleaningClipUpper));
        if (!m_parts.clips.mayContinue(context, owned))
            co_return false;
    }
    m_parts.locomotion.restoreDesktopIdlePose(true, false);
    co_return true;
}

QCoro::Task<std::optional<std::uint64_t>> DesktopCleaningActivity::relocate(TaskContext context,
                                                                            double toProgress,
                                                                            QString walkClip,
                                                                            QString settleInto)
{
    DesktopTravelPlan plan =
        m_parts.travelPlans.desktopTravelPlan(toProgress, DesktopTravelPace::walk, kCleaningWalkVariance);
    plan.animationName = walkClip;
    co_await m_parts.locomotion.performDesktopWalkCycle(context, plan, false);
    DesktopStageModel& stage = m_parts.stage;
    // The walk took a sequence of its own; only the other conditions count here.
    if (!m_parts.clips.mayContinue(context, stage.desktopMotionSequenceID()) || stage.desktopIsDragging())
        co_return std::nullopt;
    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    m_parts.locomotion.holdDesktopPosition();
    m_parts.clips.play(settleInto, true, {});
    co_return sequenceID;
}

} // namespace plumora
