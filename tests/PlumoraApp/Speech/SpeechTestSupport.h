#pragma once

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <mutex>
#include <vector>

namespace plumora::testing {

// One diagnostics event as the journal handed it on.
struct SpeechDiagnosticsEvent
{
    PlumoraDiagnosticsLogLevel level;
    QString category;
    QString message;
    std::optional<DiagnosticsMetadata> metadata;
};

// Keeps every event the journal hands on, from any thread.
class SpeechDiagnosticsSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        std::lock_guard guard(m_lock);
        m_events.push_back({level, category, message, metadata});
    }

    std::vector<SpeechDiagnosticsEvent> named(const QString& message) const
    {
        std::lock_guard guard(m_lock);
        std::vector<SpeechDiagnosticsEvent> found;
        for (const SpeechDiagnosticsEvent& event : m_events)
            if (event.message == message)
                found.push_back(event);
        return found;
    }

private:
    mutable std::mutex m_lock;
    std::vector<SpeechDiagnosticsEvent> m_events;
};

// A journal whose events go to a sink; no session is opened, so nothing is written.
class SpeechDiagnostics
{
public:
    SpeechDiagnostics() : m_store(AppPaths::underRoot(m_root.path()), &sink) {}
    PlumoraDiagnosticsStore& store() { return m_store; }
    SpeechDiagnosticsSink sink;

private:
    QTemporaryDir m_root;
    PlumoraDiagnosticsStore m_store;
};

// Delivers what was queued to the main thread: the platform's reports hop there as queued calls,
// and a stop's result hops once more. Calls queued by those are delivered too, a few hops deep.
inline void deliverQueuedCalls()
{
    for (int hop = 0; hop < 4; ++hop)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace plumora::testing
