#include "PlumoraApp/Desktop/Autonomy/DesktopSitAndNapRoutines.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineLines.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>

namespace plumora {

DesktopSitAndNapRoutines::DesktopSitAndNapRoutines(const Parts& parts)
    : m_parts(parts), m_lastSitAt(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC))
{
}

namespace {
using SitRole = CompanionAnimationSemanticRole;

// The poll while the user's interaction with the seated figure clears.
constexpr double kSitInteractionPollSeconds = 0.09;
// A recharge naps above this fatigue (an energy deficit of 62.5), with this chance.
constexpr double kRechargeNapFatigue = 4.0;
constexpr double kRechargeNapChance = 0.34;

const char* sitStatusSuffix(CompanionContextCategory category)
{
    using C = CompanionContextCategory;
    switch (category) {
    case C::music:
        return " settled into the beat";
    case C::video:
        return " sat down to watch with you";
    case C::document:
    case C::coding:
        return " settled into quiet support";
    case C::focus:
    case C::meeting:
        return " matched the calmer pace";
    case C::interactive:
    case C::messaging:
    case C::browser:
    case C::unknown:
        break;
    }
    return " took a moment on the floor";
}

// A variant by weight (all weightless: an even pick); none without variants.
const CompanionThreePhaseAnimationVariantManifest*
sitWeightedVariant(const std::vector<CompanionThreePhaseAnimationVariantManifest>& variants,
                   RandomSource& random)
{
    const auto index = weightedChoiceIndex(
        variants, [](const auto& variant) { return variant.weight; }, random);
    return index ? &variants[*index] : nullptr;
}

std::optional<QString> sitClipName(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The tolerance an in-place routine holds for its whole run, given back on every way out.
class SitMenuTolerance
{
public:
    explicit SitMenuTolerance(DesktopAutonomyGates& gates) : m_gates(gates)
    {
        m_gates.adjustInPlaceActivityMenuToleranceDepth(1);
    }
    ~SitMenuTolerance() { m_gates.adjustInPlaceActivityMenuToleranceDepth(-1); }
    SitMenuTolerance(const SitMenuTolerance&) = delete;
    SitMenuTolerance& operator=(const SitMenuTolerance&) = delete;

private:
    DesktopAutonomyGates& m_gates;
};
} // namespace

QCoro::Task<> DesktopSitAndNapRoutines::performDesktopRechargeRoutine(TaskContext context,
                                                                      CompanionContextCategory category)
{
    if (!m_parts.routines.activityRoutinesReady())
        co_return;
    {
        const SitMenuTolerance tolerance(m_parts.gates);
        const double fatigue = std::clamp(m_parts.routines.energyDeficit() * 0.064, 0.0, 6.4);
        if (fatigue > kRechargeNapFatigue && m_parts.random.chance(kRechargeNapChance))
            co_await performDesktopNapRoutine(context, category);
        else
            co_await performDesktopSitRoutine(context, category, true, BehaviorArchetype::restNap);
        m_parts.routines.markDesktopIdleActivityCooldown(QStringLiteral("routine:recharge"),
                                                         m_parts.clock.now());
    }
}

QCoro::Task<> DesktopSitAndNapRoutines::performDesktopSitRoutine(TaskContext context,
                                                                 CompanionContextCategory category,
                                                                 bool extended,
                                                                 BehaviorArchetype outcomeArchetype)
{
    if (!m_parts.routines.activityRoutinesReady())
        co_return;
    const SitMenuTolerance tolerance(m_parts.gates);
    DesktopLocomotionController& locomotion = *m_parts.routines.routineParts().locomotion;
    const std::uint64_t sequence = m_parts.routines.claimDesktopFigureForRoutine(true);

    std::optional<QString> entry;
    std::optional<QString> loop;
    std::optional<QString> exit;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const auto* variant = pack && pack->manifest().animations
                              ? sitWeightedVariant(pack->manifest().animations->sit, m_parts.random)
                              : nullptr;
    if (variant) {
        entry = sitClipName(variant->phase1);
        loop = sitClipName(variant->phase2);
        exit = sitClipName(variant->phase3);
    } else {
        loop = m_parts.routines.routineRoleAnimation(
            {{SitRole::watchLoop}, {SitRole::relaxLoop}, {SitRole::comfortable}, {SitRole::idle}});
        if (!loop)
            loop = m_parts.routines.routineParts().playback->randomIdleAnimationName(nullptr, false);
    }

    const BehaviorSecondsRange range = CompanionAutonomyBehaviorPolicy::sitHoldRange(
        m_parts.routines.talkativenessLevel(), category, extended);
    const double holdSeconds = m_parts.random.uniform(range.lower, range.upper);
    const QString status =
        m_parts.routines.routineCompanionName() + QString::fromUtf8(sitStatusSuffix(category));
    const QStringList pool = PlumoraAmbientCommentaryLibrary::sitCandidates(category);
    const std::optional<QString> line =
        pool.isEmpty()
            ? std::nullopt
            : std::optional<QString>(pool.at(qsizetype(m_parts.random.uniformInt(0, pool.size() - 1))));
    const QString emote = extended ? QStringLiteral("rest") : QStringLiteral("sit");
    const CompanionAmbientCommentaryKind kind =
        extended ? CompanionAmbientCommentaryKind::rest : CompanionAmbientCommentaryKind::sit;
    const auto setEmote = [this, &emote] {
        m_parts.scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
    };
    setEmote();

    if (entry) {
        // A loop authored as one ("phase2_loop") keeps looping once the entry hands over.
        const bool loopLoops = loop && loop->toLower().contains(QStringLiteral("phase2_loop"));
        std::vector<NativeSpineQueuedAnimation> queued;
        if (loop)
            queued.push_back({*loop, loopLoops, 0});
        m_parts.routines.setRoutinePlayback(entry, false, std::move(queued));
        co_await context.sleepTolerant(seconds(locomotion.sitEntryLoopHandoffDelay(entry)));
        if (!m_parts.routines.canContinueRoutine(context, sequence))
            co_return;
    } else {
        m_parts.routines.setRoutinePlayback(loop, true);
    }
    setEmote();

    const std::optional<QString> message = m_parts.routines.resolveRoutineLine(line, kind);
    m_parts.stage.setDesktopPresenceMessage(message);
    m_parts.routines.setRoutineStatus(status);
    m_parts.routines.speakRoutineLineIfAllowed(message, message, kind);

    if (m_parts.mixedBeats)
        co_await m_parts.mixedBeats->performSeatedHold(context, sequence, loop, emote, holdSeconds);
    else
        co_await context.sleepTolerant(seconds(holdSeconds));

    const Duration poll = seconds(kSitInteractionPollSeconds);
    if (!m_parts.routines.routineGracefulExit(sequence)) {
        const bool cleared =
            co_await locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence, poll);
        if (!cleared)
            co_return;
    }
    if (exit) {
        m_parts.routines.setRoutinePlayback(exit, false,
                                            m_parts.routines.routineParts().resolution->idleTailQueue());
        m_parts.routines.refreshRoutineConversationComposite();
        co_await context.sleepTolerant(seconds(locomotion.sitExitDuration(exit)));
    }

    const bool gracefulExit = m_parts.routines.routineGracefulExit(sequence);
    bool interactionCleared = false;
    if (!gracefulExit) {
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> waiting =
            locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence, poll);
        interactionCleared = co_await std::move(waiting);
    }
    if (gracefulExit || interactionCleared) {
        locomotion.restoreDesktopIdlePose(true, false);
    } else {
        // Only an interaction that left the exit clip showing still gets the idle pose back.
        const DesktopStageModel& stage = m_parts.stage;
        const bool exitStillShows = stage.desktopMotionSequenceID() == sequence ||
                                    locomotion.currentDesktopBaseAnimationName() == exit;
        if (exit && m_parts.scene.state().activePlacement == CompanionPlacement::desktop &&
            !stage.desktopIsDragging() && !stage.desktopIsAirborne() && exitStillShows)
            locomotion.restoreDesktopIdlePose(true, false);
    }

    m_lastSitAt = m_parts.clock.now();
    m_parts.routines.recordRoutineOutcome(outcomeArchetype, QStringLiteral("ambient:sit"));
}

namespace {
// The sleep-entry and wake waits: the clip's length within these bounds; the lengths used
// without a scene.
constexpr double kNapEntryShortest = 0.22;
constexpr double kNapEntryLongest = 0.9;
constexpr double kNapEntryWithoutScene = 0.46;
constexpr double kNapWakeShortest = 0.24;
constexpr double kNapWakeLongest = 1.3;
constexpr double kNapWakeWithoutScene = 0.8;
} // namespace

QCoro::Task<> DesktopSitAndNapRoutines::performDesktopNapRoutine(TaskContext context,
                                                                 CompanionContextCategory category)
{
    if (!m_parts.routines.activityRoutinesReady())
        co_return;
    DesktopLocomotionController& locomotion = *m_parts.routines.routineParts().locomotion;
    CompanionRestController& rest = *m_parts.routines.routineParts().rest;
    CompanionPlaybackModel& playback = *m_parts.routines.routineParts().playback;
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = m_parts.routines.claimDesktopFigureForRoutine(true);
    const auto setEmote = [this](const QString& emote) {
        m_parts.scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
    };

    const CompanionAnimationPlayback sleepLoop = rest.clips().scheduledRestPlayback();
    if (const auto entry = rest.clips().scheduledRestEntryPlayback(sleepLoop.animationName)) {
        playback.applyCompanionPlayback(*entry, true);
        const double entrySeconds =
            m_parts.routines.routineSceneDuration(entry->animationName).value_or(kNapEntryWithoutScene);
        co_await context.sleepTolerant(
            seconds(std::clamp(entrySeconds, kNapEntryShortest, kNapEntryLongest)));
        if (!m_parts.routines.canContinueRoutine(context, sequence))
            co_return;
    }

    setEmote(QStringLiteral("sleep"));
    playback.applyCompanionPlayback(sleepLoop, true);
    setEmote(QStringLiteral("sleep"));
    const QString name = m_parts.routines.routineCompanionName();
    m_parts.routines.setRoutineStatus(name + QStringLiteral(" took a quick recharge"));
    // The recharge line is shown, never spoken.
    const QStringList pool = PlumoraAmbientCommentaryLibrary::rechargeCandidates(category);
    const std::optional<QString> line =
        pool.isEmpty()
            ? std::nullopt
            : std::optional<QString>(pool.at(qsizetype(m_parts.random.uniformInt(0, pool.size() - 1))));
    stage.setDesktopPresenceMessage(
        m_parts.routines.resolveRoutineLine(line, CompanionAmbientCommentaryKind::rest));
    const BehaviorSecondsRange range =
        CompanionAutonomyBehaviorPolicy::rechargeHoldRange(m_parts.routines.talkativenessLevel(), category);
    co_await context.sleepTolerant(seconds(m_parts.random.uniform(range.lower, range.upper)));

    // A conversation that began meanwhile still gets the companion awake for it.
    if (!m_parts.routines.canContinueRoutine(context, sequence) &&
        !m_parts.routines.routineGracefulExit(sequence))
        co_return;
    const CompanionAnimationPlayback wake = rest.clips().wakePlayback();
    setEmote(wake.emote);
    playback.applyCompanionPlayback(wake, true);
    m_parts.routines.refreshRoutineConversationComposite();

    // The wake line names the front window on the desktop; speech names only the application.
    const auto& snapshot = m_parts.scene.state().lastContext;
    const std::optional<QString> cue =
        snapshot ? m_parts.collaborators.context.contextCue(*snapshot) : std::nullopt;
    const std::optional<QString> application =
        snapshot && !snapshot->frontmostApplicationName.isEmpty()
            ? std::optional<QString>(snapshot->frontmostApplicationName)
            : std::nullopt;
    const CompanionContextCategory wakeCategory = m_parts.context.currentContextCategory();
    DesktopRoutineCuedLine wakeLine = DesktopRoutineLines::draw(
        PlumoraAmbientCommentaryLibrary::wakePresenceCandidates(wakeCategory, cue),
        PlumoraAmbientCommentaryLibrary::wakePresenceCandidates(wakeCategory, application),
        cue == application, m_parts.random);
    if (!wakeLine.shown)
        wakeLine = {QStringLiteral("I'm up. Ready when you are."),
                    QStringLiteral("I'm up. Ready when you are.")};
    stage.setDesktopPresenceMessage(wakeLine.shown);
    m_parts.routines.setRoutineStatus(name + QStringLiteral(" woke back up"));
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(wakeLine.spoken, false);
    const double wakeSeconds =
        m_parts.routines.routineSceneDuration(wake.animationName).value_or(kNapWakeWithoutScene);
    co_await context.sleepTolerant(seconds(std::clamp(wakeSeconds, kNapWakeShortest, kNapWakeLongest)));

    if (m_parts.routines.canContinueRoutine(context, sequence) ||
        m_parts.routines.routineGracefulExit(sequence))
        locomotion.restoreDesktopIdlePose(true, false);
    m_parts.routines.recordRoutineOutcome(BehaviorArchetype::restNap, QStringLiteral("routine:nap"));
}

} // namespace plumora
