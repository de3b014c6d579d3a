#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <deque>

namespace plumora {

// Releases the beats of a streaming reply into the transcript one at a time: the first at once,
// each later one after a pause that grows with its length, so a reply that arrives in a burst
// still reads as spoken. One per reply. Main thread.
class ChatBeatStaggerQueue : public QObject
{
    Q_OBJECT

public:
    // The pause before a later beat of `characterCount` characters: 0.45 s plus 12 ms a
    // character, at most 1.4 s.
    static Duration releaseDelay(qsizetype characterCount);

    explicit ChatBeatStaggerQueue(Clock& clock, QObject* parent = nullptr);
    ~ChatBeatStaggerQueue() override;

    void enqueue(const QString& beat);
    // Commits every waiting beat now, in order; the running pause ends without releasing.
    void flush();
    // Drops every waiting beat uncommitted (the reply was overtaken by a newer conversation).
    void discard();

    std::size_t pendingCount() const { return m_pending.size(); }
    bool releasedFirstBeat() const { return m_releasedFirstBeat; }

Q_SIGNALS:
    // Every released beat, in order.
    void beatReleased(const QString& beat);

private:
    QCoro::Task<> drain(TaskContext context);

    Clock& m_clock;
    std::deque<QString> m_pending;
    bool m_releasedFirstBeat = false;
    TaskHandle m_releaseTask;
};

} // namespace plumora
