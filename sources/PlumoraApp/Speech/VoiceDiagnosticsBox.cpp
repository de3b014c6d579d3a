#include "PlumoraApp/Speech/VoiceDiagnosticsBox.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

VoiceDiagnosticsBox::VoiceDiagnosticsBox(Parts parts) : m_clock(parts.clock), m_diagnostics(parts.diagnostics)
{
}

void VoiceDiagnosticsBox::beginSession(quint64 session)
{
    std::lock_guard guard(m_lock);
    m_activeSession = session;
    m_bufferCount = 0;
    m_peakRMS = 0;
    m_lastSampleEmittedAt.reset();
}

VoiceDiagnosticsBox::SessionTotals VoiceDiagnosticsBox::endSession(quint64 session)
{
    std::lock_guard guard(m_lock);
    if (m_activeSession == session)
        m_activeSession = 0;
    return {m_bufferCount, m_peakRMS};
}

void VoiceDiagnosticsBox::recordBuffer(quint64 session, double rms)
{
    qint64 count = 0;
    {
        std::lock_guard guard(m_lock);
        if (session != m_activeSession)
            return;
        ++m_bufferCount;
        if (rms > m_peakRMS)
            m_peakRMS = rms;
        const double uptime = toSeconds(m_clock.monotonicNow());
        if (m_lastSampleEmittedAt && !(uptime >= *m_lastSampleEmittedAt + 1.0))
            return;
        m_lastSampleEmittedAt = uptime;
        count = m_bufferCount;
    }
    if (m_diagnostics) {
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("voice_diag"),
                              QStringLiteral("recognizer_level"),
                              DiagnosticsMetadata{{QStringLiteral("session"), QString::number(session)},
                                                  {QStringLiteral("rms"), QString::asprintf("%.4f", rms)},
                                                  {QStringLiteral("buffer_count"), QString::number(count)}});
    }
}

} // namespace plumora
