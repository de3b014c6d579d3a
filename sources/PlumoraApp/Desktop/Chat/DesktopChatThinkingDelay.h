#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace plumora {

class CompanionReplyBeats;
class Clock;
class DesktopChatModel;

// The thinking pose of a reply that keeps the user waiting: a reply that has not begun to arrive
// 1.5 s after it was sent marks the thinking phase and has the host play the thinking pose; one
// that arrives sooner never shows it. Autonomy reads the mark, so an activity's exit does not
// stand the figure idle while a reply is thought about. Main thread.
class DesktopChatThinkingDelay : public QObject, public DesktopReplyThinking
{
    Q_OBJECT

public:
    static constexpr double delaySeconds = 1.5;

    struct Parts
    {
        Clock& clock;
        // Whether the reply is still awaited when the delay ends.
        const DesktopChatModel& chat;
        // The thinking pose played when the delay ends.
        CompanionReplyBeats& beats;
    };

    explicit DesktopChatThinkingDelay(Parts parts, QObject* parent = nullptr);
    ~DesktopChatThinkingDelay() override;

    // Clears the mark and starts the delay again for the reply just sent.
    void schedule();
    // The reply began to arrive or ended: no pose follows, and the mark is cleared.
    void stop();
    // Clears the mark, leaving a running delay alone.
    void clearMark();

    // When the thinking phase began; none before the delay ended or once the reply arrived.
    const std::optional<QDateTime>& startedAt() const { return m_startedAt; }
    bool thinkingAnimationStarted() const override { return m_startedAt.has_value(); }

Q_SIGNALS:
    void startedAtChanged();

private:
    QCoro::Task<> run(TaskContext context);
    void setStartedAt(const std::optional<QDateTime>& at);

    Parts m_parts;
    std::optional<QDateTime> m_startedAt;
    TaskHandle m_delay;
};

} // namespace plumora
