#include "PlumoraApp/Voice/RealtimeVoiceReplyBubbles.h"

#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <QPointer>
#include <QUuid>

#include <cmath>

namespace plumora {

namespace {

Duration secondsDuration(double value)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

Duration until(const QDateTime& from, const QDateTime& to)
{
    return std::chrono::milliseconds(std::max<qint64>(0, from.msecsTo(to)));
}

qint64 milliseconds(Duration value)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(value).count();
}

} // namespace

RealtimeVoiceReplyBubbles::RealtimeVoiceReplyBubbles(Needs needs, QObject* parent)
    : QObject(parent), m_needs(std::move(needs)),
      m_fallback(m_needs.clock, this, QStringLiteral("realtime voice reply fallback"))
{
}

void RealtimeVoiceReplyBubbles::showAudio(const CompanionTimedTextAlignment& alignment,
                                          const QDateTime& startsAt)
{
    std::vector<RealtimeVoiceReplyText::TimedWord> words =
        RealtimeVoiceReplyText::timedWords(alignment, startsAt);
    if (words.empty())
        return;
    m_lastAudioAt = m_needs.clock.now();
    cancelFallback();
    for (RealtimeVoiceReplyText::TimedWord& word : words)
        m_queue.push_back(std::move(word));
    ensureReveal();
}

void RealtimeVoiceReplyBubbles::ensureReveal()
{
    if (m_reveal)
        return;
    const std::uint64_t generation = m_needs.conversation.generation();
    m_reveal = startTask(m_needs.clock, this, QStringLiteral("realtime voice word reveal"),
                         [this, generation](TaskContext context) -> QCoro::Task<> {
                             QCoro::Task<> revealing = reveal(context, generation);
                             co_await std::move(revealing);
                         });
}

QCoro::Task<> RealtimeVoiceReplyBubbles::reveal(TaskContext context, std::uint64_t generation)
{
    QDateTime lastWordEnd = m_needs.clock.now();
    while (!m_queue.empty()) {
        const QDateTime startAt = m_queue.front().startAt;
        if (const QDateTime now = m_needs.clock.now(); startAt > now)
            co_await context.sleepTolerant(until(now, startAt));
        // Another conversation or none: stop without a clear; the next reset forgets this task.
        if (context.isCancelled() || m_needs.conversation.generation() != generation ||
            !m_needs.conversation.isActive())
            co_return;
        if (!m_queue.empty() && m_queue.front().startAt == startAt) {
            const RealtimeVoiceReplyText::TimedWord word = m_queue.front();
            m_queue.pop_front();
            appendWord(word.text);
            lastWordEnd = word.endAt;
        }
    }
    if (context.isCancelled())
        co_return;
    m_reveal = {};
    scheduleClear(lastWordEnd);
}

bool RealtimeVoiceReplyBubbles::bubbleShown() const
{
    return m_needs.chat.desktopReplyPreviewMessage() == m_bubbleText;
}

void RealtimeVoiceReplyBubbles::startNewBubble(const QString& text)
{
    ++m_bubbleGeneration;
    m_needs.chat.setDesktopReplyPreviewBubbleID(QUuid::createUuid());
    m_needs.chat.setDesktopReplyPreviewMessage(text);
}

void RealtimeVoiceReplyBubbles::appendWord(const QString& word)
{
    // A pending clear or text sequence gives way to the spoken word.
    m_needs.chat.setDesktopReplyPreviewArchiveTask({});
    const QString base =
        m_needs.chat.desktopReplyPreviewMessage() && bubbleShown() ? m_bubbleText : QString();
    const QString candidate = RealtimeVoiceReplyText::combined(base, word);
    if (!base.isEmpty() && m_needs.fits(candidate)) {
        m_bubbleText = candidate;
        m_needs.chat.setDesktopReplyPreviewMessage(candidate);
        return;
    }
    m_bubbleText = word;
    startNewBubble(word);
}

void RealtimeVoiceReplyBubbles::scheduleClear(const QDateTime& lastWordEnd)
{
    const QDateTime now = m_needs.clock.now();
    const QDateTime deadline = std::max(lastWordEnd.addMSecs(milliseconds(clearAfterLastWord)),
                                        now.addMSecs(milliseconds(clearAfterQueueEmpty)));
    const std::uint64_t bubbleGeneration = m_bubbleGeneration;
    const std::uint64_t generation = m_needs.conversation.generation();
    m_needs.chat.setDesktopReplyPreviewArchiveTask(
        startTask(m_needs.clock, this, QStringLiteral("realtime voice bubble clear"),
                  [this, deadline, bubbleGeneration, generation](TaskContext context) -> QCoro::Task<> {
                      QCoro::Task<> clearing = clearLater(context, deadline, bubbleGeneration, generation);
                      co_await std::move(clearing);
                  }));
}

QCoro::Task<> RealtimeVoiceReplyBubbles::clearLater(TaskContext context, QDateTime deadline,
                                                    std::uint64_t bubbleGeneration, std::uint64_t generation)
{
    if (const QDateTime now = m_needs.clock.now(); deadline > now)
        co_await context.sleepTolerant(until(now, deadline));
    if (context.isCancelled() || bubbleGeneration != m_bubbleGeneration ||
        generation != m_needs.conversation.generation())
        co_return;
    if (bubbleShown())
        m_needs.chat.setDesktopReplyPreviewMessage(std::nullopt);
    m_bubbleText.clear();
}

void RealtimeVoiceReplyBubbles::scheduleFallback(const QString& text)
{
    const QString cleaned =
        RealtimeVoiceReplyText::normalizedWhitespace(CompanionDisplayTagStripper::strippingDisplayTags(text));
    if (cleaned.isEmpty())
        return;
    const QDateTime scheduledAt = m_needs.clock.now();
    const std::uint64_t generation = m_needs.conversation.generation();
    m_fallback.start([this, cleaned, scheduledAt, generation](TaskContext context) -> QCoro::Task<> {
        QCoro::Task<> waiting = runFallback(context, cleaned, scheduledAt, generation);
        co_await std::move(waiting);
    });
}

void RealtimeVoiceReplyBubbles::cancelFallback()
{
    m_fallback.cancel();
}

QCoro::Task<> RealtimeVoiceReplyBubbles::runFallback(TaskContext context, QString text, QDateTime scheduledAt,
                                                     std::uint64_t generation)
{
    co_await context.sleepTolerant(fallbackDelay);
    if (context.isCancelled() || m_needs.conversation.generation() != generation ||
        !m_needs.conversation.isActive())
        co_return;
    const bool noWordsSince = !m_lastAudioAt.isValid() || m_lastAudioAt < scheduledAt;
    const bool wordsLongAgo =
        !m_lastAudioAt.isValid() || m_lastAudioAt.msecsTo(scheduledAt) >= milliseconds(recentWordsWindow);
    if (noWordsSince && (wordsLongAgo || (!m_reveal && m_queue.empty())))
        showTextBubbles(text);
}

void RealtimeVoiceReplyBubbles::showTextBubbles(const QString& text)
{
    const QStringList chunks = RealtimeVoiceReplyText::bubbleChunks(text, m_needs.fits);
    if (chunks.isEmpty())
        return;
    m_needs.chat.clearDesktopReplyPreview(false);
    startNewBubble(chunks.front());
    const std::uint64_t bubbleGeneration = m_bubbleGeneration;
    m_needs.chat.setDesktopReplyPreviewArchiveTask(
        startTask(m_needs.clock, this, QStringLiteral("realtime voice text bubbles"),
                  [this, chunks, bubbleGeneration](TaskContext context) -> QCoro::Task<> {
                      QCoro::Task<> showing = runTextBubbles(context, chunks, bubbleGeneration);
                      co_await std::move(showing);
                  }));
}

QCoro::Task<> RealtimeVoiceReplyBubbles::runTextBubbles(TaskContext context, QStringList chunks,
                                                        std::uint64_t bubbleGeneration)
{
    const auto hold = [this] {
        return secondsDuration(RealtimeVoiceReplyText::holdSeconds(
            m_needs.chat.desktopReplyPreviewMessage().value_or(QString())));
    };
    for (qsizetype index = 1; index <= chunks.size(); ++index) {
        co_await context.sleepTolerant(hold());
        if (context.isCancelled() || bubbleGeneration != m_bubbleGeneration)
            co_return;
        if (index == chunks.size()) {
            m_needs.chat.setDesktopReplyPreviewMessage(std::nullopt);
            co_return;
        }
        m_needs.chat.setDesktopReplyPreviewBubbleID(QUuid::createUuid());
        m_needs.chat.setDesktopReplyPreviewMessage(chunks[index]);
    }
}

void RealtimeVoiceReplyBubbles::reset()
{
    m_reveal.cancel();
    m_reveal = {};
    m_queue.clear();
    if (!m_bubbleText.isEmpty() && bubbleShown()) {
        m_needs.chat.setDesktopReplyPreviewMessage(std::nullopt);
        m_needs.chat.setDesktopReplyPreviewArchiveTask({});
    }
    m_bubbleText.clear();
}

} // namespace plumora
