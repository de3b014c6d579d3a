#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineLines.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>

namespace plumora {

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

QCoro::Task<> DesktopAutonomyController::performDesktopNapRoutine(TaskContext context,
                                                                  CompanionContextCategory category)
{
    if (!activityRoutinesReady())
        co_return;
    DesktopLocomotionController& locomotion = *m_routineParts.locomotion;
    CompanionRestController& rest = *m_routineParts.rest;
    CompanionPlaybackModel& playback = *m_routineParts.playback;
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = claimDesktopFigureForRoutine(true);
    const auto setEmote = [this](const QString& emote) {
        m_parts.scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
    };

    const CompanionAnimationPlayback sleepLoop = rest.scheduledRestPlayback();
    if (const auto entry = rest.scheduledRestEntryPlayback(sleepLoop.animationName)) {
        playback.applyCompanionPlayback(*entry, true);
        const double entrySeconds =
            routineSceneDuration(entry->animationName).value_or(kNapEntryWithoutScene);
        co_await context.sleepTolerant(
            seconds(std::clamp(entrySeconds, kNapEntryShortest, kNapEntryLongest)));
        if (!canContinueRoutine(context, sequence))
            co_return;
    }

    setEmote(QStringLiteral("sleep"));
    playback.applyCompanionPlayback(sleepLoop, true);
    setEmote(QStringLiteral("sleep"));
    const QString name = routineCompanionName();
    setRoutineStatus(name + QStringLiteral(" took a quick recharge"));
    // The recharge line is shown, never spoken.
    const QStringList pool = PlumoraAmbientCommentaryLibrary::rechargeCandidates(category);
    const std::optional<QString> line =
        pool.isEmpty()
            ? std::nullopt
            : std::optional<QString>(pool.at(qsizetype(m_parts.random.uniformInt(0, pool.size() - 1))));
    stage.setDesktopPresenceMessage(resolveRoutineLine(line, CompanionAmbientCommentaryKind::rest));
    const BehaviorSecondsRange range =
        CompanionAutonomyBehaviorPolicy::rechargeHoldRange(talkativenessLevel(), category);
    co_await context.sleepTolerant(seconds(m_parts.random.uniform(range.lower, range.upper)));

    // A conversation that began meanwhile still gets the companion awake for it.
    if (!canContinueRoutine(context, sequence) && !routineGracefulExit(sequence))
        co_return;
    const CompanionAnimationPlayback wake = rest.wakePlayback();
    setEmote(wake.emote);
    playback.applyCompanionPlayback(wake, true);
    refreshRoutineConversationComposite();

    // The wake line names the front window on the desktop; speech names only the application.
    const auto& snapshot = m_parts.scene.state().lastContext;
    const std::optional<QString> cue =
        snapshot && m_neighbours.context ? m_neighbours.context->contextCue(*snapshot) : std::nullopt;
    const std::optional<QString> application =
        snapshot && !snapshot->frontmostApplicationName.isEmpty()
            ? std::optional<QString>(snapshot->frontmostApplicationName)
            : std::nullopt;
    const CompanionContextCategory wakeCategory = currentContextCategory();
    DesktopRoutineCuedLine wakeLine = DesktopRoutineLines::draw(
        PlumoraAmbientCommentaryLibrary::wakePresenceCandidates(wakeCategory, cue),
        PlumoraAmbientCommentaryLibrary::wakePresenceCandidates(wakeCategory, application),
        cue == application, m_parts.random);
    if (!wakeLine.shown)
        wakeLine = {QStringLiteral("I'm up. Ready when you are."),
                    QStringLiteral("I'm up. Ready when you are.")};
    stage.setDesktopPresenceMessage(wakeLine.shown);
    setRoutineStatus(name + QStringLiteral(" woke back up"));
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(wakeLine.spoken, false);
    const double wakeSeconds = routineSceneDuration(wake.animationName).value_or(kNapWakeWithoutScene);
    co_await context.sleepTolerant(seconds(std::clamp(wakeSeconds, kNapWakeShortest, kNapWakeLongest)));

    if (canContinueRoutine(context, sequence) || routineGracefulExit(sequence))
        locomotion.restoreDesktopIdlePose(true, false);
    recordRoutineOutcome(BehaviorArchetype::restNap, QStringLiteral("routine:nap"));
}

} // namespace plumora
