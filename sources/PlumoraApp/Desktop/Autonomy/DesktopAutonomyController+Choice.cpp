#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Behavior/BehaviorArcEngine.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Behavior/DesktopBreatherPolicy.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"

namespace plumora {

namespace {
using DispatchKind = BehaviorCandidate::Dispatch::Kind;

constexpr double kChoiceWindowPerchSpacing = 90;

BehaviorCandidate choiceCandidate(BehaviorArchetype archetype, BehaviorPlace place, DispatchKind kind)
{
    return {archetype, place, BehaviorCandidate::Dispatch::of(kind)};
}

// The routines a candidate needs from the activities part; while that part is missing, such a
// candidate is not offered.
bool choiceNeedsActivityRoutines(const BehaviorCandidate& candidate)
{
    switch (candidate.dispatch.kind) {
    case DispatchKind::specialEvent:
    case DispatchKind::reviewedFamily:
        return true;
    default:
        return false;
    }
}

// The candidates the controller's own in-place routines perform; not offered before their parts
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

double DesktopAutonomyController::energyDeficit() const
{
    return m_neighbours.drive ? m_neighbours.drive->energyDeficit() : 0;
}

CompanionTalkativenessLevel DesktopAutonomyController::talkativenessLevel() const
{
    return m_parts.talkativeness.talkativenessLevel();
}

UserPresence DesktopAutonomyController::currentUserPresence() const
{
    const double idle = m_parts.inputIdle ? m_parts.inputIdle->secondsSinceLastInput() : 0;
    return CompanionBehaviorTuning::standard().presence(idle);
}

double DesktopAutonomyController::nextDesktopBreatherDuration()
{
    DesktopBreatherPolicy::Facts facts;
    facts.now = m_parts.clock.now();
    facts.lastLandingRecoveryAt = desktopLastLandingRecoveryAt();
    if (const auto shift = latestContextShift())
        facts.latestContextShiftAt = shift->switchedAt;
    facts.talkativeness = talkativenessLevel();
    facts.category = currentContextCategory();
    facts.energyDeficit = energyDeficit();
    return DesktopBreatherPolicy::nextDesktopBreatherDuration(facts, m_parts.random);
}

void DesktopAutonomyController::reportBehaviorEvent(const QString& message,
                                                    const std::map<QString, QString>& metadata)
{
    // The journal hands the event on to error reporting as well.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("behavior"), message,
                                    metadata);
}

std::vector<BehaviorCandidate>
DesktopAutonomyController::availableBehaviorCandidates(CompanionContextCategory category,
                                                       UserPresence presence)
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
    DesktopActivityRoutines* routines = m_neighbours.routines;
    if (routines && routines->packHasSpecialEvents() && category != CompanionContextCategory::focus &&
        category != CompanionContextCategory::meeting)
        list.push_back(choiceCandidate(BehaviorArchetype::specialEvent, BehaviorPlace::inPlace,
                                       DispatchKind::specialEvent));
    if (double(desktopLastAutonomousPerchAt().msecsTo(now)) / 1000.0 > kChoiceWindowPerchSpacing &&
        m_neighbours.perching && m_neighbours.perching->hasAutonomousPerchTarget())
        list.push_back(choiceCandidate(BehaviorArchetype::windowPerch, BehaviorPlace::windowPerch,
                                       DispatchKind::windowPerch));
    if (category != CompanionContextCategory::meeting) {
        if (currentContextExcursionPlan(category))
            list.push_back(choiceCandidate(BehaviorArchetype::contextExcursion, BehaviorPlace::perch,
                                           DispatchKind::contextExcursion));
        if (category == CompanionContextCategory::music && desktopMusicSettledStartedAt())
            list.push_back(choiceCandidate(BehaviorArchetype::calmHobby, BehaviorPlace::inPlace,
                                           DispatchKind::musicSettled));
    }
    if (routines) {
        for (const auto& family : routines->eligibleReviewedFamilies(category))
            list.push_back({tuning.archetype(family.familyID, family.emote), BehaviorPlace::inPlace,
                            BehaviorCandidate::Dispatch::reviewedFamily(family.familyID, family.isPhased)});
    }

    std::vector<BehaviorCandidate> offered;
    const auto multipliers = tuning.presenceMultipliers.find(presence);
    for (const BehaviorCandidate& candidate : list) {
        if (choiceNeedsActivityRoutines(candidate) &&
            (!routines || !routines->offersRoutine(candidate.dispatch.kind)))
            continue;
        if (!activityRoutinesReady() && choiceNeedsOwnRoutines(candidate))
            continue;
        if (multipliers == tuning.presenceMultipliers.end())
            continue;
        const auto multiplier = multipliers->second.find(candidate.place);
        if (multiplier != multipliers->second.end() && multiplier->second > 0)
            offered.push_back(candidate);
    }
    return offered;
}

QCoro::Task<> DesktopAutonomyController::performNextDesktopAmbientActivity(TaskContext context)
{
    DesktopActivityRoutines* routines = m_neighbours.routines;
    const bool activityRunning = routines && (routines->desktopActivityHasExitPose() ||
                                              routines->currentDesktopBaseIsPhasedActivityWindDown());
    if (!activityRunning && m_neighbours.requests) {
        const bool performed = co_await m_neighbours.requests->performPendingBrainLocomotion(context);
        if (performed)
            co_return;
    }

    const CompanionContextCategory category = currentContextCategory();
    if (m_gates.conversationActive()) {
        if (m_neighbours.requests)
            co_await m_neighbours.requests->performNextDesktopConversationLocomotion(context);
        co_return;
    }
    if (routines) {
        if (routines->desktopActivityHasExitPose()) {
            routines->windDownDesktopPhasedActivityForConversationIfNeeded();
            co_return;
        }
        if (routines->currentDesktopBaseIsPhasedActivityWindDown())
            co_return;
    }
    if (DesktopAutonomyReminders* reminders = m_neighbours.reminders) {
        if (co_await reminders->maybePerformProactiveCheckIn(context))
            co_return;
        if (co_await reminders->maybePerformStretchReminder(context))
            co_return;
        reminders->maybePresentWaterReminder();
    }

    const QDateTime now = m_parts.clock.now();
    const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard();
    const UserPresence presence = currentUserPresence();
    if (m_neighbours.drive)
        m_neighbours.drive->advance(now, presence);
    const std::vector<BehaviorCandidate> candidates = availableBehaviorCandidates(category, presence);
    const CompanionDriveState driveState =
        m_neighbours.drive ? m_neighbours.drive->drive() : CompanionDriveState::initial(now, tuning);
    const auto cooling = [this](const BehaviorCandidate& candidate) {
        return m_cooldowns.isCoolingDown(candidate, m_parts.clock.now());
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
        if (currentContextCategory() != CompanionContextCategory::music) {
            setPendingMusicDanceBoostArmedAt(std::nullopt);
            setDesktopMusicSettledStartedAt(std::nullopt);
        }
        if (m_neighbours.locomotion)
            m_neighbours.locomotion->restoreDesktopIdlePose(true, false);
        co_return;
    }

    m_beatEmptyReported = false;
    const BehaviorCandidate chosen = centerEscapeIfNeeded(*pick);
    co_await dispatch(context, chosen, now);
    if (currentContextCategory() != CompanionContextCategory::music) {
        setPendingMusicDanceBoostArmedAt(std::nullopt);
        setDesktopMusicSettledStartedAt(std::nullopt);
    }
}

} // namespace plumora
