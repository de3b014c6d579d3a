#include "PlumoraApp/Shell/IncomingLinkQueue.h"

#include "PlumoraApp/Shell/IncomingLinkPolicy.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/ShellHosts/IncomingLinkConsumer.h"

namespace plumora {

IncomingLinkQueue::IncomingLinkQueue(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_consumer(parts.consumer)
{
}

void IncomingLinkQueue::offer(const QStringList& links)
{
    for (const QString& link : links) {
        IncomingLinkPolicy::Verdict verdict = IncomingLinkPolicy::evaluate(link);
        if (!verdict.url) {
            qCWarning(lcShell) << "refused an opened link:" << verdict.refusal;
            continue;
        }
        m_pending.append(*verdict.url);
    }
    drain();
}

void IncomingLinkQueue::drain()
{
    if (m_pending.isEmpty() || m_draining.isRunning())
        return;
    m_draining =
        startTask(m_clock, this, QStringLiteral("opened links"), [this](TaskContext task) -> QCoro::Task<> {
            while (!m_pending.isEmpty()) {
                const QUrl url = m_pending.takeFirst();
                co_await m_consumer.handleIncomingAuthCallback(url);
                task.checkCancellation();
            }
        });
}

} // namespace plumora
