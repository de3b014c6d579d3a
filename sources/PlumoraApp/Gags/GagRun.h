#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>

class QObject;

namespace plumora {

class Clock;
class PlumoraDiagnosticsStore;

// What every gag session shares: the generation that stale continuations compare, the one task,
// and the "_skipped", "_started" and "_completed" records under the gag's event word. The
// records are info events in the local journal only. Main thread.
class GagRun
{
public:
    using Generation = GenerationCounter::Value;

    // `owner` is the session: its destruction cancels the task. `journal` may be null.
    struct Parts
    {
        Clock& clock;
        QObject* owner = nullptr;
        PlumoraDiagnosticsStore* journal = nullptr;
        QString eventWord;
        QString category;
    };

    explicit GagRun(Parts parts);

    Clock& clock() const { return m_clock; }

    // A run starts: the generation moves on and the new value is the run's.
    Generation beginRun() { return m_generation.advance(); }
    // Every earlier run's continuations go stale and its task is cancelled.
    void invalidate();
    bool isCurrent(Generation generation) const { return m_generation.isCurrent(generation); }
    Generation generation() const { return m_generation.current(); }

    // Starts the run's task in place of the stored one, which is dropped, not cancelled.
    void start(const QString& name, TaskBody body);
    // Forgets the task without cancelling it: the normal end, called from the task itself.
    void dropTask() { m_task = {}; }
    bool hasTask() const { return bool(m_task); }

    void recordSkipped(const QString& reason) const;
    void recordStarted(bool isDev) const;
    void recordCompleted(const QString& reason) const;
    // Any other event of the gag: the event word followed by `suffix`.
    void record(const QString& suffix, const DiagnosticsMetadata& metadata) const;

private:
    Clock& m_clock;
    QObject* m_owner;
    PlumoraDiagnosticsStore* m_journal;
    const QString m_eventWord;
    const QString m_category;
    GenerationCounter m_generation;
    TaskHandle m_task;
};

} // namespace plumora
