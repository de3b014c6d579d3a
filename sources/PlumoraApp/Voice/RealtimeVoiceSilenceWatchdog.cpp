#include "PlumoraApp/Voice/RealtimeVoiceSilenceWatchdog.h"

namespace plumora {

RealtimeVoiceSilenceWatchdog::RealtimeVoiceSilenceWatchdog(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_task(clock, this, QStringLiteral("realtime voice silence watchdog"))
{
}

void RealtimeVoiceSilenceWatchdog::start(Watch watch)
{
    m_task.cancel();
    markActivity();
    m_task.start([this, watch = std::move(watch)](TaskContext context) -> QCoro::Task<> {
        QCoro::Task<> watching = this->watch(context, watch);
        co_await std::move(watching);
    });
}

void RealtimeVoiceSilenceWatchdog::cancel()
{
    m_task.cancel();
}

QCoro::Task<> RealtimeVoiceSilenceWatchdog::watch(TaskContext context, Watch watch)
{
    while (!context.isCancelled() && watch.isCurrent()) {
        const qint64 remainingMs = m_clock.now().msecsTo(m_lastActivityAt.addMSecs(
            std::chrono::duration_cast<std::chrono::milliseconds>(silenceLimit).count()));
        if (remainingMs <= 0) {
            if (watch.mayEnd()) {
                // The end cancels the watch; it must not cancel this routine while it runs.
                QMetaObject::invokeMethod(
                    this, [end = watch.endConversation] { end(); }, Qt::QueuedConnection);
                co_return;
            }
            co_await context.sleepTolerant(recheckInterval);
            continue;
        }
        co_await context.sleepTolerant(std::chrono::milliseconds(remainingMs));
    }
}

} // namespace plumora
