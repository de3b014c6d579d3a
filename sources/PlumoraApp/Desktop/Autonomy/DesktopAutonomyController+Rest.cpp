#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QPointer>
#include <QUuid>

namespace plumora {

namespace {

// A screensaver that ends this soon after it began leaves the companion as it was.
constexpr double kScreensaverActivationDelaySeconds = 0.45;
constexpr double kScreensaverRestInteractionHoldSeconds = 1.2;

const QString kManualBreakTitle = QStringLiteral("Fablewisp rest");
const QString kManualBreakNote = QStringLiteral("Tap Fablewisp to wake them.");
const QString kScreensaverRestTitle = QStringLiteral("Fablewisp screensaver rest");
const QString kScreensaverRestNote = QStringLiteral("Wake when you return.");

// A rest has no due time of its own: it lasts until something ends it.
QDateTime restDistantFuture()
{
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace

ReminderItem DesktopAutonomyController::restItem(const QString& title, const QString& note) const
{
    return ReminderItem{QUuid::createUuid(), title, note, restDistantFuture()};
}

std::uint64_t DesktopAutonomyController::advanceScreensaverSignalGeneration(bool isActive)
{
    m_screensaverSystemActive = isActive;
    return ++m_screensaverSignalGeneration;
}

bool DesktopAutonomyController::screensaverSignalIsCurrent(std::uint64_t generation, bool isActive) const
{
    return m_screensaverSignalGeneration == generation && m_screensaverSystemActive == isActive;
}

void DesktopAutonomyController::cancelScreensaverTasks()
{
    m_screensaverActivationTask.cancel();
    m_screensaverWakeTask.cancel();
}

void DesktopAutonomyController::startBreakRest()
{
    const ReminderItem item = restItem(kManualBreakTitle, kManualBreakNote);
    m_parts.speech.stopCompanionSpeechPlayback(false);
    quietNotchSpeech(false);
    cancelScreensaverTasks();
    CompanionRestController* rest = m_notchRest.rest;
    if (rest) {
        rest->setQueuedRestMode(CompanionQueuedRestMode::manualBreak);
        rest->cancelDesktopSleepTransition();
    }
    clearNotchSleepCommentaryCycle();
    clearDesktopSleepCommentaryCycle();
    const QStringList& lines = PlumoraSleepPresenceCopy::sleepTransitionLibrary();
    const auto pick =
        std::min<qsizetype>(qsizetype(m_parts.random.nextUnit() * double(lines.size())), lines.size() - 1);
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop)
        m_parts.stage.setDesktopPresenceMessage(lines.at(pick));
    m_parts.scene.updateState([&item](CompanionRuntimeState& state) { state.queuedReminder = item; });
    if (rest)
        rest->enterScheduledRestMode(item);
}

QCoro::Task<> DesktopAutonomyController::handleScreensaverActivated()
{
    const std::uint64_t generation = advanceScreensaverSignalGeneration(true);
    cancelScreensaverTasks();
    const auto mode = m_notchRest.rest ? m_notchRest.rest->queuedRestMode() : std::nullopt;
    if (mode == CompanionQueuedRestMode::manualBreak)
        co_return;
    // A reminder's own rest takes precedence.
    if (m_parts.scene.state().queuedReminder && mode != CompanionQueuedRestMode::screensaver)
        co_return;
    m_screensaverActivationTask.start([this, generation](TaskContext context) {
        return runScreensaverActivation(std::move(context), generation);
    });
}

QCoro::Task<> DesktopAutonomyController::runScreensaverActivation(TaskContext context,
                                                                  std::uint64_t generation)
{
    co_await context.sleepTolerant(seconds(kScreensaverActivationDelaySeconds));
    CompanionRestController* rest = m_notchRest.rest;
    // Any later signal makes this one stale, even when the cancel came too late.
    if (context.isCancelled() || !screensaverSignalIsCurrent(generation, true) || !rest)
        co_return;
    if (rest->queuedRestMode() == CompanionQueuedRestMode::manualBreak)
        co_return;
    if (m_parts.scene.state().queuedReminder &&
        rest->queuedRestMode() != CompanionQueuedRestMode::screensaver)
        co_return;

    m_parts.speech.stopCompanionSpeechPlayback(false);
    quietNotchSpeech(false);
    if (SpeechCaptureSession* capture = m_notchRest.speechCapture) {
        capture->disableContinuousSpeechListening();
        if (capture->desktopIsListening()) {
            // Whatever was said before the screen went away is dropped, never sent and never left
            // in the field as if the user had dictated it; what they had typed stays.
            // The chat model outlives this controller; it is reached through its own guard in
            // case the controller goes while the capture stops.
            const QPointer<DesktopChatModel> chat(&m_parts.chat);
            const QString draftBefore = chat->desktopChatDraft();
            co_await capture->stopSpeechCapture(false, false);
            if (chat)
                chat->setDesktopChatDraft(draftBefore);
        }
    }
    if (context.isCancelled() || !screensaverSignalIsCurrent(generation, true))
        co_return;
    if (rest->queuedRestMode() == CompanionQueuedRestMode::manualBreak)
        co_return;

    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.chat.clearDesktopReplyPreview(false);
    stage.clearCursorAttention();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    const QDateTime now = m_parts.clock.now();
    stage.setDesktopInteractionHoldUntil(now.addMSecs(qint64(kScreensaverRestInteractionHoldSeconds * 1000)));
    if (m_neighbours.locomotion)
        m_neighbours.locomotion->holdDesktopPosition();

    const ReminderItem item = restItem(kScreensaverRestTitle, kScreensaverRestNote);
    rest->setQueuedRestMode(CompanionQueuedRestMode::screensaver);
    clearNotchSleepCommentaryCycle();
    clearDesktopSleepCommentaryCycle();
    m_parts.scene.updateState([&item](CompanionRuntimeState& state) { state.queuedReminder = item; });
    rest->enterScheduledRestMode(item);
}

} // namespace plumora
