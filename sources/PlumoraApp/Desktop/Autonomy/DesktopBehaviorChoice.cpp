#include "PlumoraApp/Desktop/Autonomy/DesktopBehaviorChoice.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientCheckIn.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientGags.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientReminders.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursions.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopExpressiveHolds.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopHopRoutine.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopSitAndNapRoutines.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopSpecialEvents.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopStretchReminderRoutine.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Behavior/BehaviorArcEngine.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Behavior/DesktopBreatherPolicy.h"
#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {
// The "distant past" of autonomy's dates: long before anything the clock reports.
QDateTime choiceDistantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}
} // namespace

namespace {
using DispatchKind = BehaviorCandidate::Dispatch::Kind;

constexpr double kChoiceWindowPerchSpacing = 90;

BehaviorCandidate choiceCandidate(BehaviorArchetype archetype, BehaviorPlace place, DispatchKind kind)
{
    return {archetype, place, BehaviorCandidate::Dispatch::of(kind)};
}

// The candidates autonomy's own in-place routines perform; not offered before their parts
// are handed in.
bool choiceNeedsOwnRoutines(const BehaviorCandidate& candidate)
{
    switch (candidate.dispatch.kind) {
    case DispatchKind::sit:
    case DispatchKind::hop:
    case DispatchKind::expressiveHold:
    case DispatchKind::contextExcursion:
        return true;
    default:
        return false;
    }
}
} // namespace

UserPresence DesktopBehaviorChoice::currentUserPresence() const
{
    const double idle = m_parts.inputIdle ? m_parts.inputIdle->secondsSinceLastInput() : 0;
    return CompanionBehaviorTuning::standard().presence(idle);
}

double DesktopBehaviorChoice::nextDesktopBreatherDuration()
{
    DesktopBreatherPolicy::Facts facts;
    facts.now = m_parts.clock.now();
    facts.lastLandingRecoveryAt = desktopLastLandingRecoveryAt();
    if (const auto shift = m_parts.context.latestContextShift())
        facts.latestContextShiftAt = shift->switchedAt;
    facts.talkativeness = m_parts.routines.talkativenessLevel();
    facts.category = m_parts.context.currentContextCategory();
    facts.energyDeficit = m_parts.routines.energyDeficit();
    return DesktopBreatherPolicy::nextDesktopBreatherDuration(facts, m_parts.random);
}

void DesktopBehaviorChoice::reportBehaviorEvent(const QString& message,
                                                const std::map<QString, QString>& metadata)
{
    // The journal hands the event on to error reporting as well.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("behavior"), message,
                                    metadata);
}

std::vector<BehaviorCandidate>
DesktopBehaviorChoice::availableBehaviorCandidates(CompanionContextCategory category, UserPresence presence)
{
    const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard();
    const QDateTime now = m_parts.clock.now();
    std::vector<BehaviorCandidate> list{
        choiceCandidate(BehaviorArchetype::idleVariant, BehaviorPlace::inPlace, DispatchKind::idleVariation),
        choiceCandidate(BehaviorArchetype::sit, BehaviorPlace::inPlace, DispatchKind::sit),
        choiceCandidate(BehaviorArchetype::restNap, BehaviorPlace::inPlace, DispatchKind::sit),
        choiceCandidate(BehaviorArchetype::hop, BehaviorPlace::inPlace, DispatchKind::hop),
        choiceCandidate(BehaviorArchetype::expressiveHold, BehaviorPlace::inPlace,
                        DispatchKind::expressiveHold),
        choiceCandidate(BehaviorArchetype::shortStroll, BehaviorPlace::nearby, DispatchKind::shortStroll),
        choiceCandidate(BehaviorArchetype::freeRoam, BehaviorPlace::roaming, DispatchKind::freeRoam)};
    if (m_parts.specialEvents.packHasSpecialEvents() && category != CompanionContextCategory::focus &&
        category != CompanionContextCategory::meeting)
        list.push_back(choiceCandidate(BehaviorArchetype::specialEvent, BehaviorPlace::inPlace,
                                       DispatchKind::specialEvent));
    if (double(desktopLastAutonomousPerchAt().msecsTo(now)) / 1000.0 > kChoiceWindowPerchSpacing &&
        hasAutonomousPerchTarget())
        list.push_back(choiceCandidate(BehaviorArchetype::windowPerch, BehaviorPlace::windowPerch,
                                       DispatchKind::windowPerch));
    if (category != CompanionContextCategory::meeting) {
        if (m_parts.context.currentContextExcursionPlan(category))
            list.push_back(choiceCandidate(BehaviorArchetype::contextExcursion, BehaviorPlace::perch,
                                           DispatchKind::contextExcursion));
        if (category == CompanionContextCategory::music && m_parts.context.desktopMusicSettledStartedAt())
            list.push_back(choiceCandidate(BehaviorArchetype::calmHobby, BehaviorPlace::inPlace,
                                           DispatchKind::musicSettled));
    }
    for (const auto& family : m_parts.activities.eligibleReviewedFamilies(category))
        list.push_back({tuning.archetype(family.familyID, family.emote), BehaviorPlace::inPlace,
                        BehaviorCandidate::Dispatch::reviewedFamily(family.familyID, family.isPhased)});

    std::vector<BehaviorCandidate> offered;
    const auto multipliers = tuning.presenceMultipliers.find(presence);
    for (const BehaviorCandidate& candidate : list) {
        if (!m_parts.routines.activityRoutinesReady() && choiceNeedsOwnRoutines(candidate))
            continue;
        if (multipliers == tuning.presenceMultipliers.end())
            continue;
        const auto multiplier = multipliers->second.find(candidate.place);
        if (multiplier != multipliers->second.end() && multiplier->second > 0)
            offered.push_back(candidate);
    }
    return offered;
}

QCoro::Task<> DesktopBehaviorChoice::performNextDesktopAmbientActivity(TaskContext context)
{
    DesktopReviewedActivities& activities = m_parts.activities;
    const bool activityRunning =
        activities.desktopActivityHasExitPose() || activities.currentDesktopBaseIsPhasedActivityWindDown();
    if (!activityRunning) {
        // A fresh move the companion's tools asked for goes first.
        DesktopBrainLocomotion& brain = m_parts.collaborators.brainLocomotion;
        if (const auto request = brain.consumePendingBrainLocomotion(m_parts.clock.now())) {
            co_await brain.performBrainLocomotion(context, *request);
            co_return;
        }
    }

    const CompanionContextCategory category = m_parts.context.currentContextCategory();
    if (m_parts.gates.conversationActive()) {
        co_await m_parts.collaborators.conversationLocomotion.performNextDesktopConversationLocomotion(
            context);
        co_return;
    }
    if (activities.desktopActivityHasExitPose()) {
        activities.windDownDesktopPhasedActivityForConversationIfNeeded();
        co_return;
    }
    if (activities.currentDesktopBaseIsPhasedActivityWindDown())
        co_return;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> checkingIn = m_parts.collaborators.checkIn.maybePerformProactiveCheckIn();
    if (co_await std::move(checkingIn))
        co_return;
    QCoro::Task<bool> remindingToStretch = m_parts.stretchReminder.maybePerformStretchReminder(context);
    if (co_await std::move(remindingToStretch))
        co_return;
    m_parts.collaborators.reminders.maybePresentWaterReminder();

    const QDateTime now = m_parts.clock.now();
    const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard();
    const UserPresence presence = currentUserPresence();
    m_parts.collaborators.drive.advance(now, presence);
    const std::vector<BehaviorCandidate> candidates = availableBehaviorCandidates(category, presence);
    const CompanionDriveState driveState = m_parts.collaborators.drive.drive();
    const auto cooling = [this](const BehaviorCandidate& candidate) {
        return m_parts.cooldowns.isCoolingDown(candidate, m_parts.clock.now());
    };
    auto ranked =
        BehaviorArcEngine::rank(candidates, driveState.needs(), presence, TimeOfDayPhases::resolve(now),
                                driveState.line(), driveState.lastArchetype(), cooling, tuning);
    const std::optional<BehaviorCandidate> pick =
        BehaviorArcEngine::select(std::move(ranked), tuning.topN, m_parts.random);

    if (!pick) {
        if (!m_beatEmptyReported) {
            m_beatEmptyReported = true;
            reportBehaviorEvent(QStringLiteral("behavior_beat_empty"),
                                {{QStringLiteral("candidates"), QString::number(candidates.size())}});
        }
        if (m_parts.context.currentContextCategory() != CompanionContextCategory::music) {
            m_parts.context.setPendingMusicDanceBoostArmedAt(std::nullopt);
            m_parts.context.setDesktopMusicSettledStartedAt(std::nullopt);
        }
        m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
        co_return;
    }

    m_beatEmptyReported = false;
    const BehaviorCandidate chosen = centerEscapeIfNeeded(*pick);
    co_await dispatch(context, chosen, now);
    if (m_parts.context.currentContextCategory() != CompanionContextCategory::music) {
        m_parts.context.setPendingMusicDanceBoostArmedAt(std::nullopt);
        m_parts.context.setDesktopMusicSettledStartedAt(std::nullopt);
    }
}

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

QString DesktopBehaviorChoice::beatDispatchCode(DispatchKind kind)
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

BehaviorCandidate DesktopBehaviorChoice::centerEscapeIfNeeded(const BehaviorCandidate& candidate) const
{
    if (candidate.place != BehaviorPlace::inPlace)
        return candidate;
    const auto metrics = m_parts.collaborators.locomotion.currentDesktopStageMetrics();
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
    const double progress = m_parts.collaborators.locomotion.currentDesktopProgress(m_parts.clock.now());
    if (secondsBetween(desktopLastLandingRecoveryAt(), now) < kDispatchLandingWindow)
        return candidate;
    for (const auto& [lo, hi] : zones) {
        if (progress >= lo && progress <= hi)
            return dispatchShortStroll();
    }
    return candidate;
}

QCoro::Task<> DesktopBehaviorChoice::dispatch(TaskContext context, BehaviorCandidate candidate, QDateTime now)
{
    const CompanionContextCategory category = m_parts.context.currentContextCategory();
    m_parts.collaborators.drive.beginBehavior(candidate, now);
    reportBehaviorEvent(QStringLiteral("behavior_beat"),
                        {{QStringLiteral("archetype"), rawValue(candidate.archetype)},
                         {QStringLiteral("dispatch"), beatDispatchCode(candidate.dispatch.kind)},
                         {QStringLiteral("presence"), rawValue(currentUserPresence())},
                         {QStringLiteral("context"), rawValue(category)}});

    switch (candidate.dispatch.kind) {
    case DispatchKind::reviewedFamily:
        co_await m_parts.activities.performReviewedBriskoDesktopActivityIfEligible(
            context, candidate.dispatch.familyID, category);
        break;
    case DispatchKind::idleVariation:
        co_await performDesktopIdleVariationBeat(context);
        break;
    case DispatchKind::sit:
        if (candidate.archetype == BehaviorArchetype::restNap)
            co_await m_parts.sits.performDesktopRechargeRoutine(context, category);
        else
            co_await m_parts.sits.performDesktopSitRoutine(context, category, false, BehaviorArchetype::sit);
        break;
    case DispatchKind::hop:
        co_await m_parts.hops.performDesktopHopRoutine(context, category);
        break;
    case DispatchKind::expressiveHold:
        co_await m_parts.holds.performDesktopExpressiveHold(context, category);
        break;
    case DispatchKind::shortStroll:
        co_await performShortStroll(context, 0.14);
        break;
    case DispatchKind::freeRoam:
        co_await performDesktopActiveRoamingRoutine(context, category);
        break;
    case DispatchKind::windowPerch: {
        DesktopSnapPerchController& perch = m_parts.collaborators.perch;
        bool began = co_await perch.beginAutonomousElementPerch();
        if (!began)
            began = perch.beginAutonomousSnapPerch();
        if (began) {
            perch.setDesktopLastAutonomousPerchAt(m_parts.clock.now());
            m_parts.collaborators.drive.applyOutcome(candidate, now);
        } else {
            co_await performShortStroll(context, 0.22);
        }
        break;
    }
    case DispatchKind::contextExcursion: {
        const auto plan = m_parts.context.currentContextExcursionPlan(category);
        if (plan && m_parts.routines.activityRoutinesReady())
            co_await m_parts.excursions.performContextExcursion(context, *plan);
        else
            m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
        break;
    }
    case DispatchKind::specialEvent:
        // A gag of the meme companion that starts now is this pick.
        if (m_parts.collaborators.ambientGags.tickAmbientGagScheduler(m_parts.gates, m_parts.specialEvents))
            break;
        co_await m_parts.specialEvents.performDesktopSpecialEvent(context, category);
        break;
    case DispatchKind::musicSettled:
        m_parts.context.setDesktopMusicSettledStartedAt(std::nullopt);
        break;
    }
}

QCoro::Task<> DesktopBehaviorChoice::performShortStroll(TaskContext context, double minimumDistance)
{
    const DesktopTravelPlan plan =
        m_parts.travel.nextDesktopTravelPlan(std::nullopt, minimumDistance, kDispatchStrollVariance);
    co_await m_parts.collaborators.locomotion.performDesktopWalkCycle(context, plan, false);
}

QCoro::Task<> DesktopBehaviorChoice::performDesktopIdleVariationBeat(TaskContext context)
{
    if (m_parts.mixedBeats) {
        const CompanionAnimationSemanticRoleGroups groups{{CompanionAnimationSemanticRole::idle}};
        const bool played = co_await m_parts.mixedBeats->performDesktopMixedOverlayBeatIfEligible(
            context, groups, QStringLiteral("idle"));
        if (played)
            co_return;
    }
    m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
    double hold = 5;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (pack && pack->manifest().animations && !pack->manifest().animations->overlays.empty())
        hold = m_parts.random.uniform(6, 10);
    m_parts.gates.extendDesktopInteractionHold(m_parts.clock.now().addMSecs(qint64(hold * 1000)));
}

QCoro::Task<> DesktopBehaviorChoice::performDesktopActiveRoamingRoutine(TaskContext context,
                                                                        CompanionContextCategory category)
{
    const int steps = CompanionAutonomyBehaviorPolicy::activeRoamingStepCount(
        m_parts.routines.talkativenessLevel(), category, m_parts.random);
    const bool routines = m_parts.routines.activityRoutinesReady();
    for (int step = 0; step < steps; ++step) {
        if (m_parts.gates.shouldSuspendDesktopAutonomy(false))
            co_return;
        if (routines && shouldHopDuringActiveRoaming(category, step)) {
            co_await m_parts.hops.performDesktopHopRoutine(context, category);
        } else if (m_parts.collaborators.locomotion.crossDisplayWalk().shouldAttemptCrossDisplayWalk()) {
            co_await m_parts.collaborators.locomotion.crossDisplayWalk().performCrossDisplayWalk(context);
        } else {
            const DesktopTravelPace pace = activeRoamingPace(category, step);
            const double minimum = pace == DesktopTravelPace::walk ? 0.28 : 0.34;
            const DesktopTravelPlan plan =
                m_parts.travel.nextDesktopTravelPlan(pace, minimum, kDispatchRoamVariance);
            co_await m_parts.collaborators.locomotion.performDesktopWalkCycle(context, plan, false);
        }
        if (m_parts.gates.shouldSuspendDesktopAutonomy(false))
            co_return;
        const QDateTime now = m_parts.clock.now();
        const auto& holdUntil = m_parts.stage.desktopInteractionHoldUntil();
        const double holdLeft = holdUntil ? secondsBetween(now, *holdUntil) : 0;
        const double pause = std::max(holdLeft, m_parts.random.uniform(0.22, 0.58));
        co_await context.sleepTolerant(nonNegativeSeconds(pause));
    }
    if (m_parts.gates.shouldSuspendDesktopAutonomy(false))
        co_return;
    if (routines && shouldSettleAfterActiveRoaming(category)) {
        const double e = std::clamp(m_parts.routines.energyDeficit() * 0.064, 0.0, 6.4);
        co_await m_parts.sits.performDesktopSitRoutine(context, category, e > 2.8, BehaviorArchetype::sit);
    } else if (routines && shouldExpressiveHoldAfterActiveRoaming(category)) {
        co_await m_parts.holds.performDesktopExpressiveHold(context, category);
    } else {
        m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
    }
    m_parts.cooldowns.markDesktopIdleActivityCooldown(QStringLiteral("routine:activeRoaming"),
                                                      m_parts.clock.now());
}

bool DesktopBehaviorChoice::shouldHopDuringActiveRoaming(CompanionContextCategory category, int step)
{
    if (secondsBetween(m_parts.hops.desktopLastHopAt(), m_parts.clock.now()) <= 7)
        return false;
    const double later = roamingChances(category).hopLater;
    return m_parts.random.chance(step == 0 ? later * 0.55 : later);
}

DesktopTravelPace DesktopBehaviorChoice::activeRoamingPace(CompanionContextCategory category, int step)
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

bool DesktopBehaviorChoice::shouldSettleAfterActiveRoaming(CompanionContextCategory category)
{
    const QDateTime now = m_parts.clock.now();
    if (m_parts.cooldowns.isCoolingDown(QStringLiteral("ambient:sit"), now) ||
        secondsBetween(m_parts.sits.desktopLastSitAt(), now) <= 16)
        return false;
    double p = roamingChances(category).settle;
    if (std::clamp(m_parts.routines.energyDeficit() * 0.064, 0.0, 6.4) > 2.4)
        p += 0.14;
    return m_parts.random.chance(std::min(0.78, p));
}

bool DesktopBehaviorChoice::shouldExpressiveHoldAfterActiveRoaming(CompanionContextCategory category)
{
    if (m_parts.cooldowns.isCoolingDown(QStringLiteral("ambient:expressive"), m_parts.clock.now()))
        return false;
    double p = roamingChances(category).expressive;
    if (std::clamp(m_parts.routines.energyDeficit() * 0.064, 0.0, 6.4) > 2.4)
        p += 0.05;
    return m_parts.random.chance(std::min(0.28, p));
}

QDateTime DesktopBehaviorChoice::desktopLastLandingRecoveryAt() const
{
    return m_parts.landings.lastLandingRecoveryAt().value_or(choiceDistantPast());
}

QDateTime DesktopBehaviorChoice::desktopLastAutonomousPerchAt() const
{
    return m_parts.collaborators.perch.desktopLastAutonomousPerchAt().value_or(choiceDistantPast());
}

bool DesktopBehaviorChoice::hasAutonomousPerchTarget() const
{
    DesktopSnapPerchController& perch = m_parts.collaborators.perch;
    return perch.chooseAutonomousPerchTarget(perch.autonomousPerchCandidates()).has_value();
}
} // namespace plumora
