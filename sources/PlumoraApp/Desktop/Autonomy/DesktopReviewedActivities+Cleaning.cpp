#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <algorithm>

// The cleaning activity of the companion with a mop: floor and wall loops in segments, the
// turns between them and the walks to a new spot.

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

QCoro::Task<bool> DesktopReviewedActivities::performMopwellCleaningPhasedActivity(
    TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID)
{
    for (const QString& required :
         {kCleaningFloorLoop, kCleaningWallLoop, kCleaningFloorToWall, kCleaningWallToFloor}) {
        if (!sceneHasActivityClip(required))
            co_return co_await performReviewedBriskoDesktopPhasedActivity(context, descriptor, sequenceID);
    }
    const bool canRelocate = sceneHasActivityClip(kCleaningWalk);
    const auto sleep = [&](double seconds) { return context.sleepTolerant(nonNegativeSeconds(seconds)); };
    const auto transitionWait = [&](const QString& clip) {
        return activityClipWait(clip, kCleaningTransitionFallback, kCleaningClipLower, kCleaningClipUpper);
    };

    if (descriptor.phase1) {
        playActivityClip(*descriptor.phase1, false, cleaningQueue(kCleaningFloorLoop));
        co_await sleep(activityClipWait(*descriptor.phase1, kCleaningClipFallback, kCleaningEnterLower,
                                        kCleaningClipUpper));
        if (!activityGuard(context, sequenceID))
            co_return false;
    } else {
        playActivityClip(kCleaningFloorLoop, true, {});
    }

    const QDateTime deadline = m_parts.clock.now().addMSecs(
        qint64(m_parts.random.uniform(descriptor.holdRange.lower, descriptor.holdRange.upper) * 1000.0));
    bool onWall = false;
    std::uint64_t owned = sequenceID;

    while (m_parts.clock.now() < deadline) {
        if (!activityGuard(context, owned))
            co_return false;
        const double segment = m_parts.random.uniform(kCleaningSegmentLower, kCleaningSegmentUpper);
        const double segmentTime =
            std::min(std::max(secondsBetween(m_parts.clock.now(), deadline), 0.0), segment);
        const QString& variation = onWall ? kCleaningWallVariation : kCleaningFloorVariation;
        // A chance of 0 never plays a variation.
        if (segmentTime > kCleaningVariationLeastSegment && sceneHasActivityClip(variation) &&
            m_parts.random.nextUnit() < descriptor.phase2VariationChance) {
            co_await sleep(segmentTime / 2);
            if (!activityGuard(context, owned))
                co_return false;
            playActivityClip(variation, false,
                             cleaningQueue(onWall ? kCleaningWallLoop : kCleaningFloorLoop));
            co_await sleep(
                activityClipWait(variation, kCleaningClipFallback, kCleaningClipLower, kCleaningClipUpper));
            if (m_parts.clock.now() < deadline)
                co_await sleep(std::min(secondsBetween(m_parts.clock.now(), deadline), segmentTime / 2));
        } else if (segmentTime > 0) {
            co_await sleep(segmentTime);
        }
        if (!activityGuard(context, owned))
            co_return false;
        if (m_parts.clock.now() >= deadline)
            break;

        if (onWall) {
            playActivityClip(kCleaningWallToFloor, false, cleaningQueue(kCleaningFloorLoop));
            co_await sleep(transitionWait(kCleaningWallToFloor));
            if (canRelocate) {
                const auto relocated = co_await relocateWhileCleaning(
                    context, m_parts.random.uniform(0.4, 0.6), kCleaningWalk, kCleaningFloorLoop);
                if (!relocated)
                    co_return true;
                owned = *relocated;
            }
            onWall = false;
        } else {
            if (canRelocate) {
                const double progress =
                    m_parts.collaborators.locomotion.currentDesktopProgress(m_parts.clock.now());
                const auto relocated = co_await relocateWhileCleaning(context, progress < 0.5 ? 0.02 : 0.98,
                                                                      kCleaningWalk, kCleaningFloorLoop);
                if (!relocated)
                    co_return true;
                owned = *relocated;
            }
            playActivityClip(kCleaningFloorToWall, false, cleaningQueue(kCleaningWallLoop));
            co_await sleep(transitionWait(kCleaningFloorToWall));
            onWall = true;
        }
    }

    if (onWall && activityGuard(context, owned)) {
        playActivityClip(kCleaningWallToFloor, false, cleaningQueue(kCleaningFloorLoop));
        co_await sleep(transitionWait(kCleaningWallToFloor));
    }
    if (!activityGuard(context, owned))
        co_return false;
    if (descriptor.phase3) {
        playActivityClip(*descriptor.phase3, false, {});
        co_await sleep(activityClipWait(*descriptor.phase3, kCleaningClipFallback, kCleaningClipLower,
                                        kCleaningClipUpper));
        if (!activityGuard(context, owned))
            co_return false;
    }
    m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
    co_return true;
}

QCoro::Task<std::optional<std::uint64_t>>
DesktopReviewedActivities::relocateWhileCleaning(TaskContext context, double toProgress, QString walkClip,
                                                 QString settleInto)
{
    DesktopTravelPlan plan =
        m_parts.travelPlans.desktopTravelPlan(toProgress, DesktopTravelPace::walk, kCleaningWalkVariance);
    plan.animationName = walkClip;
    co_await m_parts.collaborators.locomotion.performDesktopWalkCycle(context, plan, false);
    DesktopStageModel& stage = m_parts.stage;
    // The walk took a sequence of its own; only the other conditions count here.
    if (!activityGuard(context, stage.desktopMotionSequenceID()) || stage.desktopIsDragging())
        co_return std::nullopt;
    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    playActivityClip(settleInto, true, {});
    co_return sequenceID;
}

} // namespace plumora
