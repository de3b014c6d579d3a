#include "PlumoraApp/Desktop/Chat/ChatBeatStaggerQueue.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <algorithm>

namespace plumora {

Duration ChatBeatStaggerQueue::releaseDelay(qsizetype characterCount)
{
    return seconds(std::min(1.4, 0.45 + 0.012 * double(characterCount)));
}

ChatBeatStaggerQueue::ChatBeatStaggerQueue(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

ChatBeatStaggerQueue::~ChatBeatStaggerQueue()
{
    m_releaseTask.cancel();
}

void ChatBeatStaggerQueue::enqueue(const QString& beat)
{
    m_pending.push_back(beat);
    if (m_releaseTask.isRunning())
        return;
    m_releaseTask = startTask(m_clock, this, QStringLiteral("chat beat release"),
                              [this](TaskContext context) { return drain(context); });
}

QCoro::Task<> ChatBeatStaggerQueue::drain(TaskContext context)
{
    while (!m_pending.empty()) {
        if (m_releasedFirstBeat) {
            const qsizetype characters = ChatTextCharacters::boundaries(m_pending.front()).size() - 1;
            const Duration delay = releaseDelay(characters);
            // A flush commits what waits itself; a woken release then touches nothing.
            if (co_await context.sleepTolerant(delay) || context.isCancelled())
                co_return;
        }
        m_releasedFirstBeat = true;
        const QString beat = m_pending.front();
        m_pending.pop_front();
        Q_EMIT beatReleased(beat);
    }
}

void ChatBeatStaggerQueue::flush()
{
    m_releaseTask.cancel();
    m_releaseTask = {};
    std::deque<QString> taken;
    taken.swap(m_pending);
    for (const QString& beat : taken)
        Q_EMIT beatReleased(beat);
}

void ChatBeatStaggerQueue::discard()
{
    m_releaseTask.cancel();
    m_releaseTask = {};
    m_pending.clear();
}

} // namespace plumora
