#include "PlumoraApp/Gags/GagRun.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

GagRun::GagRun(Parts parts)
    : m_clock(parts.clock), m_owner(parts.owner), m_journal(parts.journal),
      m_eventWord(std::move(parts.eventWord)), m_category(std::move(parts.category))
{
}

void GagRun::invalidate()
{
    m_generation.advance();
    const TaskHandle task = m_task;
    m_task = {};
    task.cancel();
}

void GagRun::start(const QString& name, TaskBody body)
{
    m_task = startTask(m_clock, m_owner, name, std::move(body));
}

void GagRun::recordSkipped(const QString& reason) const
{
    record(QStringLiteral("_skipped"), {{QStringLiteral("reason"), reason}});
}

void GagRun::recordStarted(bool isDev) const
{
    record(QStringLiteral("_started"),
           {{QStringLiteral("is_dev"), isDev ? QStringLiteral("true") : QStringLiteral("false")}});
}

void GagRun::recordCompleted(const QString& reason) const
{
    record(QStringLiteral("_completed"), {{QStringLiteral("reason"), reason}});
}

void GagRun::record(const QString& suffix, const DiagnosticsMetadata& metadata) const
{
    if (m_journal)
        m_journal->recordLocalOnly(PlumoraDiagnosticsLogLevel::info, m_category, m_eventWord + suffix,
                                   metadata);
}

} // namespace plumora
