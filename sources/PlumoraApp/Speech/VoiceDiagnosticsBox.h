#pragma once

#include <QtGlobal>

#include <mutex>
#include <optional>

namespace plumora {

class Clock;
class PlumoraDiagnosticsStore;

// The buffer statistics of the listening session, shared by the main thread and the capture
// thread: one lock guards them all, and no journal write happens while it is held. Buffers of
// any other session than the active one are not counted.
class VoiceDiagnosticsBox
{
public:
    // `clock` is read from the capture thread: only its monotonic time, which RealClock keeps
    // safe to read from any thread. `diagnostics` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit VoiceDiagnosticsBox(Parts parts);

    struct SessionTotals
    {
        qint64 bufferCount = 0;
        double peakRMS = 0;
    };

    // Counts for `session` from now on, from zero.
    void beginSession(quint64 session);
    // Stops counting when `session` is the one counted, and returns the totals held.
    SessionTotals endSession(quint64 session);
    // One buffer of `session`: counted, and the first of a session, then at most one a second,
    // written to the journal as "recognizer_level". Capture thread.
    void recordBuffer(quint64 session, double rms);

private:
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::mutex m_lock;
    quint64 m_activeSession = 0;
    qint64 m_bufferCount = 0;
    double m_peakRMS = 0;
    // None until the session's first level event: the program's monotonic time starts near 0,
    // so a plain 0 would hold back the first event of a session in the program's first second.
    std::optional<double> m_lastSampleEmittedAt;
};

} // namespace plumora
