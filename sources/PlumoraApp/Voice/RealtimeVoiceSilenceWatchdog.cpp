#include "PlumoraApp/Voice/RealtimeVoiceSilenceWatchdog.h"

namespace plumora {

RealtimeVoiceSilenceWatchdog::RealtimeVoiceSilenceWatchdog(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_conversation(parts.conversation),
      m_task(parts.clock, this, QStringLiteral("realtime voice silence watchdog"))
{
}

void RealtimeVoiceSilenceWatchdog::start(GenerationCounter::Value generation)
{
    m_task.cancel();
    markActivity();
    m_task.start([this, generation](TaskContext context) -> QCoro::Task<> {
        QCoro::Task<> watching = watch(context, generation);
        co_await std::move(watching);
    });
}

void RealtimeVoiceSilenceWatchdog::cancel()
{
    m_task.cancel();
}

QCoro::Task<> RealtimeVoiceSilenceWatchdog::watch(TaskContext context, GenerationCounter::Value generation)
{
    while (!context.isCancelled() && m_conversation.isActive() && m_conversation.generation() == generation) {
        const qint64 remainingMs = m_clock.now().msecsTo(m_lastActivityAt.addMSecs(
            std::chrono::duration_cast<std::chrono::milliseconds>(silenceLimit).count()));
        if (remainingMs <= 0) {
            if (m_conversation.isQuiet()) {
                // The end cancels the watch; it must not cancel this routine while it runs.
                QMetaObject::invokeMethod(
                    this, [this] { m_conversation.end(); }, Qt::QueuedConnection);
                co_return;
            }
            co_await context.sleepTolerant(recheckInterval);
            continue;
        }
        co_await context.sleepTolerant(std::chrono::milliseconds(remainingMs));
    }
}

} // namespace plumora
