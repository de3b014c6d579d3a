#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <optional>

namespace plumora {

// One bundle starting or stopping audio as a whole.
struct AudioProcessEvent
{
    QString bundleID;
    bool isRunning = false;

    bool operator==(const AudioProcessEvent&) const = default;
};

// The monitor's events in order, buffered without bound until the one consumer takes them.
// Finished by the monitor; the consumer reads what is buffered and then sees the end.
class AudioProcessEventStream final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<AudioProcessEvent> takeNext();
    bool hasPending() const { return !m_buffer.empty(); }
    // No event will come any more.
    bool isFinished() const { return m_finished; }

    // The producer's end. An event after the end is dropped.
    void yield(const AudioProcessEvent& event);
    void finish();

signals:
    // Something was buffered or the stream ended.
    void changed();

private:
    std::deque<AudioProcessEvent> m_buffer;
    bool m_finished = false;
};

} // namespace plumora
