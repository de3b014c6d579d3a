#pragma once

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QTemporaryDir>

#include <mutex>
#include <vector>

namespace plumora::testing {

struct VoiceDiagnosticsEvent
{
    PlumoraDiagnosticsLogLevel level;
    QString category;
    QString message;
    std::optional<DiagnosticsMetadata> metadata;
};

// A journal that opens no session and hands every event to a list the test reads.
class VoiceDiagnostics final : public DiagnosticsReportSink
{
public:
    VoiceDiagnostics() : m_store(AppPaths::underRoot(m_root.path()), this) {}

    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        std::lock_guard guard(m_lock);
        m_events.push_back({level, category, message, metadata});
    }

    std::vector<VoiceDiagnosticsEvent> events() const
    {
        std::lock_guard guard(m_lock);
        return m_events;
    }
    void forget()
    {
        std::lock_guard guard(m_lock);
        m_events.clear();
    }
    PlumoraDiagnosticsStore& store() { return m_store; }

private:
    mutable std::mutex m_lock;
    std::vector<VoiceDiagnosticsEvent> m_events;
    QTemporaryDir m_root;
    PlumoraDiagnosticsStore m_store;
};

} // namespace plumora::testing
