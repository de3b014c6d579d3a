#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {
using DispatchKind = BehaviorCandidate::Dispatch::Kind;

constexpr double kDispatchLandingWindow = 1.25;
constexpr std::pair<double, double> kDispatchStrollVariance{0.82, 1.22};
constexpr std::pair<double, double> kDispatchRoamVariance{0.72, 1.02};

BehaviorCandidate dispatchShortStroll()
{
    return {BehaviorArchetype::shortStroll, BehaviorPlace::nearby,
            BehaviorCandidate::Dispatch::of(DispatchKind::shortStroll)};
}

// Active roaming chances by context.
struct RoamingChances
{
    double hopLater;
    double run;
    double trotFirst;
    double trotLater;
    double settle;
    double expressive;
};

RoamingChances roamingChances(CompanionContextCategory category)
{
    switch (category) {
    case CompanionContextCategory::music:
    case CompanionContextCategory::interactive:
        return {0.32, 0.04, 0.34, 0.40, 0.34, 0.20};
    case CompanionContextCategory::video:
    case CompanionContextCategory::document:
    case CompanionContextCategory::coding:
        return {0.16, 0.01, 0.20, 0.26, 0.62, 0.10};
    case CompanionContextCategory::messaging:
    case CompanionContextCategory::browser:
    case CompanionContextCategory::unknown:
        return {0.22, 0.025, 0.28, 0.34, 0.48, 0.14};
    case CompanionContextCategory::focus:
        return {0.10, 0.005, 0.16, 0.22, 0.62, 0.06};
    case CompanionContextCategory::meeting:
        return {0.10, 0, 0.10, 0.16, 0.62, 0.06};
    }
    return {0.22, 0.025, 0.28, 0.34, 0.48, 0.14};
}

} // namespace

QString DesktopAutonomyController::beatDispatchCode(DispatchKind kind)
{
    switch (kind) {
    case DispatchKind::reviewedFamily:
        return QStringLiteral("reviewed_family");
    case DispatchKind::idleVariation:
        return QStringLiteral("idle_variation");
    case DispatchKind::sit:
        return QStringLiteral("sit");
    case DispatchKind::hop:
        return QStringLiteral("hop");
    case DispatchKind::expressiveHold:
        return QStringLiteral("expressive_hold");
    case DispatchKind::shortStroll:
        return QStringLiteral("short_stroll");
    case DispatchKind::freeRoam:
        return QStringLiteral("free_roam");
    case DispatchKind::windowPerch:
        return QStringLiteral("window_perch");
    case DispatchKind::contextExcursion:
        return QStringLiteral("context_excursion");
    case DispatchKind::specialEvent:
        return QStringLiteral("special_event");
    case DispatchKind::musicSettled:
        return QStringLiteral("music_settled");
    }
    return {};
}

BehaviorCandidate DesktopAutonomyController::centerEscapeIfNeeded(const BehaviorCandidate& candidate) const
{
    if (candidate.place != BehaviorPlace::inPlace || !m_neighbours.locomotion)
        return candidate;
    const auto metrics = m_neighbours.locomotion->currentDesktopStageMetrics();
    std::vector<std::pair<double, double>> zones{{1.0 / 3.0, 2.0 / 3.0}};
    const auto& context = m_parts.scene.state().lastContext;
    if (metrics && context && context->frontmostWindowFrame && context->frontmostWindowFrame->width > 0) {
        // The middle third of the front window counts too, mapped onto the stage floor.
        const auto& frame = *context->frontmostWindowFrame;
        const double half = frame.width / 3 * 0.5;
        const double midX = frame.x + frame.width / 2;
        const double leftX = midX - half - metrics->visibleFrame.left();
        const double rightX = midX + half - metrics->visibleFrame.left();
        const double lo =
            std::max(0.05, DesktopStageMath::progress(leftX, metrics->stageSize, metrics->avatarSize));
        const double hi =
            std::min(0.95, DesktopStageMath::progress(rightX, metrics->stageSize, metrics->avatarSize));
        if (hi > lo)
            zones.emplace_back(lo, hi);
    }
    const QDateTime now = m_parts.clock.now();
    const double progress = m_neighbours.locomotion->currentDesktopProgress();
    if (secondsBetween(desktopLastLandingRecoveryAt(), now) < kDispatchLandingWindow)
        return candidate;
    for (const auto& [lo, hi] : zones) {
        if (progress >= lo && progress <= hi)
            return dispatchShortStroll();
    }
    return candidate;
}

QCoro::Task<> DesktopAutonomyController::dispatch(TaskContext context, BehaviorCandidate candidate,
                                                  QDateTime now)
{
    const CompanionContextCategory category = currentContextCategory();
    if (m_neighbours.drive)
        m_neighbours.drive->beginBehavior(candidate, now);
    reportBehaviorEvent(QStringLiteral("behavior_beat"),
                        {{QStringLiteral("archetype"), rawValue(candidate.archetype)},
                         {QStringLiteral("dispatch"), beatDispatchCode(candidate.dispatch.kind)},
                         {QStringLiteral("presence"), rawValue(currentUserPresence())},
                         {QStringLiteral("context"), rawValue(category)}});

    DesktopActivityRoutines* routines = m_neighbours.routines;
    switch (candidate.dispatch.kind) {
    case DispatchKind::reviewedFamily:
        if (routines)
            co_await routines->performReviewedDesktopActivityIfEligible(context, candidate.dispatch.familyID,
                                                                        category);
        break;
    case DispatchKind::idleVariation:
        co_await performDesktopIdleVariationBeat(context);
        break;
    case DispatchKind::sit:
        if (candidate.archetype == BehaviorArchetype::restNap)
            co_await performDesktopRechargeRoutine(context, category);
        else
            co_await performDesktopSitRoutine(context, category, false, BehaviorArchetype::sit);
        break;
    case DispatchKind::hop:
        co_await performDesktopHopRoutine(context, category);
        break;
    case DispatchKind::expressiveHold:
        co_await performDesktopExpressiveHold(context, category);
        break;
    case DispatchKind::shortStroll:
        co_await performShortStroll(context, 0.14);
        break;
    case DispatchKind::freeRoam:
        co_await performDesktopActiveRoamingRoutine(context, category);
        break;
    case DispatchKind::windowPerch: {
        bool began = false;
        if (DesktopAutonomyPerching* perching = m_neighbours.perching) {
            began = co_await perching->beginAutonomousElementPerch(context);
            if (!began)
                began = perching->beginAutonomousSnapPerch();
        }
        if (began) {
            if (DesktopSnapPerchController* perch = m_neighbours.perch)
                perch->setDesktopLastAutonomousPerchAt(m_parts.clock.now());
            if (m_neighbours.drive)
                m_neighbours.drive->applyOutcome(candidate, now);
        } else {
            co_await performShortStroll(context, 0.22);
        }
        break;
    }
    case DispatchKind::contextExcursion: {
        const auto plan = currentContextExcursionPlan(category);
        if (plan && activityRoutinesReady())
            co_await performContextExcursion(context, *plan);
        else if (m_neighbours.locomotion)
            m_neighbours.locomotion->restoreDesktopIdlePose(true, false);
        break;
    }
    case DispatchKind::specialEvent:
        if (routines && !routines->tickAmbientGagScheduler())
            co_await routines->performDesktopSpecialEvent(context, category);
        break;
    case DispatchKind::musicSettled:
        setDesktopMusicSettledStartedAt(std::nullopt);
        break;
    }
}

QCoro::Task<> DesktopAutonomyController::performShortStroll(TaskContext context, double minimumDistance)
{
    if (!m_neighbours.locomotion)
        co_return;
    const DesktopTravelPlan plan =
        m_parts.travel.nextDesktopTravelPlan(std::nullopt, minimumDistance, kDispatchStrollVariance);
    co_await m_neighbours.locomotion->performDesktopWalkCycle(context, plan, false, false);
}

QCoro::Task<> DesktopAutonomyController::performDesktopIdleVariationBeat(TaskContext context)
{
    if (m_parts.mixedBeats) {
        const CompanionAnimationSemanticRoleGroups groups{{CompanionAnimationSemanticRole::idle}};
        const bool played = co_await m_parts.mixedBeats->performDesktopMixedOverlayBeatIfEligible(
            context, groups, QStringLiteral("idle"));
        if (played)
            co_return;
    }
    if (m_neighbours.locomotion)
        m_neighbours.locomotion->restoreDesktopIdlePose(true, false);
    double hold = 5;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (pack && pack->manifest().animations && !pack->manifest().animations->overlays.empty())
        hold = m_parts.random.uniform(6, 10);
    m_gates.extendDesktopInteractionHold(m_parts.clock.now().addMSecs(qint64(hold * 1000)));
}

QCoro::Task<> DesktopAutonomyController::performDesktopActiveRoamingRoutine(TaskContext context,
                                                                            CompanionContextCategory category)
{
    const int steps = CompanionAutonomyBehaviorPolicy::activeRoamingStepCount(talkativenessLevel(), category,
                                                                              m_parts.random);
    const bool routines = activityRoutinesReady();
    for (int step = 0; step < steps; ++step) {
        if (m_gates.shouldSuspendDesktopAutonomy(false))
            co_return;
        if (routines && shouldHopDuringActiveRoaming(category, step)) {
            co_await performDesktopHopRoutine(context, category);
        } else if (m_neighbours.locomotion && m_neighbours.locomotion->shouldAttemptCrossDisplayWalk()) {
            co_await m_neighbours.locomotion->performCrossDisplayWalk(context);
        } else if (m_neighbours.locomotion) {
            const DesktopTravelPace pace = activeRoamingPace(category, step);
            const double minimum = pace == DesktopTravelPace::walk ? 0.28 : 0.34;
            const DesktopTravelPlan plan =
                m_parts.travel.nextDesktopTravelPlan(pace, minimum, kDispatchRoamVariance);
            co_await m_neighbours.locomotion->performDesktopWalkCycle(context, plan, false, false);
        }
        if (m_gates.shouldSuspendDesktopAutonomy(false))
            co_return;
        const QDateTime now = m_parts.clock.now();
        const auto& holdUntil = m_parts.stage.desktopInteractionHoldUntil();
        const double holdLeft = holdUntil ? secondsBetween(now, *holdUntil) : 0;
        const double pause = std::max(holdLeft, m_parts.random.uniform(0.22, 0.58));
        co_await context.sleepTolerant(nonNegativeSeconds(pause));
    }
    if (m_gates.shouldSuspendDesktopAutonomy(false))
        co_return;
    if (routines && shouldSettleAfterActiveRoaming(category)) {
        const double e = std::clamp(energyDeficit() * 0.064, 0.0, 6.4);
        co_await performDesktopSitRoutine(context, category, e > 2.8, BehaviorArchetype::sit);
    } else if (routines && shouldExpressiveHoldAfterActiveRoaming(category)) {
        co_await performDesktopExpressiveHold(context, category);
    } else if (m_neighbours.locomotion) {
        m_neighbours.locomotion->restoreDesktopIdlePose(true, false);
    }
    markDesktopIdleActivityCooldown(QStringLiteral("routine:activeRoaming"), m_parts.clock.now());
}

bool DesktopAutonomyController::shouldHopDuringActiveRoaming(CompanionContextCategory category, int step)
{
    if (secondsBetween(m_lastHopAt, m_parts.clock.now()) <= 7)
        return false;
    const double later = roamingChances(category).hopLater;
    return m_parts.random.chance(step == 0 ? later * 0.55 : later);
}

DesktopTravelPace DesktopAutonomyController::activeRoamingPace(CompanionContextCategory category, int step)
{
    const bool hasRun =
        m_parts.animations && !m_parts.animations->movementVariants(DesktopTravelPace::run, nullptr).empty();
    const bool hasTrot =
        m_parts.animations && !m_parts.animations->movementVariants(DesktopTravelPace::trot, nullptr).empty();
    const RoamingChances chances = roamingChances(category);
    const double u = m_parts.random.nextUnit();
    if (hasRun && u < chances.run)
        return DesktopTravelPace::run;
    if (hasTrot && u < chances.run + (step == 0 ? chances.trotFirst : chances.trotLater))
        return DesktopTravelPace::trot;
    return DesktopTravelPace::walk;
}

bool DesktopAutonomyController::shouldSettleAfterActiveRoaming(CompanionContextCategory category)
{
    const QDateTime now = m_parts.clock.now();
    if (m_cooldowns.isCoolingDown(QStringLiteral("ambient:sit"), now) ||
        secondsBetween(m_lastSitAt, now) <= 16)
        return false;
    double p = roamingChances(category).settle;
    if (std::clamp(energyDeficit() * 0.064, 0.0, 6.4) > 2.4)
        p += 0.14;
    return m_parts.random.chance(std::min(0.78, p));
}

bool DesktopAutonomyController::shouldExpressiveHoldAfterActiveRoaming(CompanionContextCategory category)
{
    if (m_cooldowns.isCoolingDown(QStringLiteral("ambient:expressive"), m_parts.clock.now()))
        return false;
    double p = roamingChances(category).expressive;
    if (std::clamp(energyDeficit() * 0.064, 0.0, 6.4) > 2.4)
        p += 0.05;
    return m_parts.random.chance(std::min(0.28, p));
}

} // namespace plumora
