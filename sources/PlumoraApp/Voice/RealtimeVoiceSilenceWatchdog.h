#pragma once

#include "PlumoraApp/Voice/RealtimeVoiceConversation.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>

#include <chrono>

namespace plumora {

// Ends a voice conversation that has gone quiet: 15 s after the last speech or tool activity,
// once the companion has stopped speaking and no tool of the agent still runs. Main thread.
class RealtimeVoiceSilenceWatchdog : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration silenceLimit = std::chrono::seconds(15);
    // How often a quiet conversation is looked at again while the companion speaks or a tool runs.
    static constexpr Duration recheckInterval = std::chrono::milliseconds(500);

    struct Parts
    {
        Clock& clock;
        RealtimeVoiceConversation& conversation;
    };

    explicit RealtimeVoiceSilenceWatchdog(Parts parts, QObject* parent = nullptr);

    // Watches the conversation of `generation` (the watch ends with it), starting over with a
    // fresh activity mark; one watch at a time.
    void start(GenerationCounter::Value generation);
    void cancel();
    bool isRunning() const { return m_task.isRunning(); }

    void markActivity() { m_lastActivityAt = m_clock.now(); }
    const QDateTime& lastActivityAt() const { return m_lastActivityAt; }

private:
    QCoro::Task<> watch(TaskContext context, GenerationCounter::Value generation);

    Clock& m_clock;
    RealtimeVoiceConversation& m_conversation;
    QDateTime m_lastActivityAt;
    SerialTask m_task;
};

} // namespace plumora
