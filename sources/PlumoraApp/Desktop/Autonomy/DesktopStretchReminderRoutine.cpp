#include "PlumoraApp/Desktop/Autonomy/DesktopStretchReminderRoutine.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientReminders.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>

namespace plumora {

DesktopStretchReminderRoutine::DesktopStretchReminderRoutine(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

QCoro::Task<bool> DesktopStretchReminderRoutine::maybePerformStretchReminder(TaskContext context)
{
    if (!m_parts.reminders.stretchReminderDue())
        co_return false;
    co_await performStretchReminderRoutine(std::move(context));
    co_return true;
}

QCoro::Task<> DesktopStretchReminderRoutine::performStretchReminderRoutine(TaskContext context)
{
    DesktopRoutineStage& routines = m_parts.routines;
    // Without a clip nothing shows, but the next reminder is again three hours away.
    // The resolver's default exclusions (the pickup clips) apply.
    const std::optional<QString> clip =
        routines.activityRoutinesReady()
            ? routines.routineParts().resolution->semanticAnimationName(
                  {{CompanionAnimationSemanticRole::reminderStretch}}, std::nullopt, std::nullopt)
            : std::nullopt;
    if (!clip) {
        m_parts.reminders.restartStretchInterval();
        co_return;
    }
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = routines.claimDesktopFigureForRoutine(false);
    m_parts.scene.updateState(
        [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("reminderStretch"); });
    if (m_parts.reminders.stretchQuestOpen()) {
        m_parts.reminders.presentStretchConfirmation();
    } else {
        const auto pick = std::size_t(m_parts.random.uniformInt(0, std::int64_t(lines.size()) - 1));
        stage.setDesktopPresenceMessage(QString::fromUtf8(lines[pick].data(), qsizetype(lines[pick].size())));
    }
    routines.setRoutineStatus(routines.routineCompanionName() + QStringLiteral(" suggested a stretch break"));
    routines.setRoutinePlayback(clip, false);
    routines.refreshRoutineConversationComposite();

    const std::optional<double> length = routines.routineSceneDuration(clip);
    const double wait =
        length ? std::clamp(*length, shortestClipWait, longestClipWait) : clipWaitWithoutScene;
    co_await context.sleepTolerant(seconds(wait));
    m_parts.reminders.restartStretchInterval();
    if (stage.desktopMotionSequenceID() != sequence)
        co_return;
    co_await context.sleepTolerant(seconds(lineHoldSeconds));
    if (m_parts.gates.canSettleDesktopRoutineEndPose(sequence, &context)) {
        routines.routineParts().locomotion->restoreDesktopIdlePose(true, false);
        routines.refreshRoutineConversationComposite();
    }
}

void DesktopStretchReminderRoutine::devTriggerStretchReminder()
{
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop) {
        m_parts.routines.setRoutineStatus(QStringLiteral("Move ") + m_parts.routines.routineCompanionName() +
                                          QStringLiteral(" to the desktop to preview the stretch reminder"));
        return;
    }
    const QDateTime holdUntil = m_parts.clock.now().addMSecs(qint64(previewHoldSeconds * 1000));
    const std::optional<QDateTime>& hold = m_parts.stage.desktopInteractionHoldUntil();
    if (!hold || *hold < holdUntil)
        m_parts.stage.setDesktopInteractionHoldUntil(holdUntil);
    startTask(m_parts.clock, this, QStringLiteral("stretch reminder preview"),
              [this](TaskContext context) { return performStretchReminderRoutine(std::move(context)); });
}

} // namespace plumora
