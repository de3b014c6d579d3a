#pragma once

#include "PlumoraApp/Voice/RealtimeVoiceConversation.h"
#include "PlumoraApp/Voice/RealtimeVoiceReplyText.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>

#include <deque>

namespace plumora {

class Clock;
class DesktopChatModel;

// The companion's spoken reply in the bubble over its head: each word appears as it sounds,
// a bubble grows until the next word would need a third line, and it clears a moment after the
// last word. A reply whose audio brings no timed words within a second is shown as text
// bubbles instead, each held for a reading time. Main thread.
class RealtimeVoiceReplyBubbles : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration fallbackDelay = std::chrono::seconds(1);
    // Words queued this recently still being revealed keep the text bubbles away.
    static constexpr Duration recentWordsWindow = std::chrono::seconds(2);
    static constexpr Duration clearAfterLastWord = std::chrono::seconds(2);
    static constexpr Duration clearAfterQueueEmpty = std::chrono::milliseconds(1600);

    struct Needs
    {
        Clock& clock;
        DesktopChatModel& chat;
        // Whether a text fits one bubble, as the stage lays it out.
        RealtimeVoiceReplyText::BubbleFit fits;
        // The conversation's generation, and whether one is on.
        const RealtimeVoiceConversation& conversation;
    };

    explicit RealtimeVoiceReplyBubbles(Needs needs, QObject* parent = nullptr);

    // An audio chunk's timed words.
    void showAudio(const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt);
    // The reply's whole text, in case no timed words follow.
    void scheduleFallback(const QString& text);
    // The agent's turn is over: words not yet shown are dropped.
    void dropQueuedWords() { m_queue.clear(); }
    void cancelFallback();
    // A conversation starts or ends: no words, no bubble of this reveal.
    void reset();
    void forgetLastAudio() { m_lastAudioAt = QDateTime(); }

    const QString& bubbleText() const { return m_bubbleText; }
    std::size_t queuedWords() const { return m_queue.size(); }

private:
    void ensureReveal();
    QCoro::Task<> reveal(TaskContext context, std::uint64_t generation);
    void appendWord(const QString& word);
    void scheduleClear(const QDateTime& lastWordEnd);
    QCoro::Task<> clearLater(TaskContext context, QDateTime deadline, std::uint64_t bubbleGeneration,
                             std::uint64_t generation);
    QCoro::Task<> runFallback(TaskContext context, QString text, QDateTime scheduledAt,
                              std::uint64_t generation);
    void showTextBubbles(const QString& text);
    QCoro::Task<> runTextBubbles(TaskContext context, QStringList chunks, std::uint64_t bubbleGeneration);
    void startNewBubble(const QString& text);
    bool bubbleShown() const;

    Needs m_needs;
    std::deque<RealtimeVoiceReplyText::TimedWord> m_queue;
    QString m_bubbleText;
    // When timed words were last queued; invalid when none were this conversation.
    QDateTime m_lastAudioAt;
    // Every bubble this part starts; a clear or a chunk sequence acts only on its own.
    std::uint64_t m_bubbleGeneration = 0;
    TaskHandle m_reveal;
    SerialTask m_fallback;
};

} // namespace plumora
