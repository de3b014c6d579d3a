#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// One audio stream of another program: playing (a sink input) or recording (a source output).
struct AudioProcessStream
{
    // The sound server's id for the stream, unique among the streams listed at one time.
    std::uint64_t streamID = 0;
    // 0 when the stream does not say.
    std::int64_t processID = 0;
    // The application's identity: its desktop-file id where one matches, else the sandbox's
    // application id or the program's binary name; empty when the stream names none.
    QString identity;
};

// Which programs use audio, stream by stream. The list and each stream's state are read on the
// main thread from what the source last heard; changes arrive as signals on the main thread, in
// the order they happened.
class AudioProcessActivitySource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioProcessActivitySource() override = default;

    // Begins (or, after stop, begins again) following the sound server. Harmless while following.
    virtual void startFollowing() = 0;
    virtual void stopFollowing() = 0;

    // The streams as last heard, in the server's order; empty while not following.
    virtual std::vector<AudioProcessStream> streams() const = 0;
    // Whether the stream is running (it exists and is not paused); none when it is unknown.
    virtual std::optional<bool> isRunning(std::uint64_t streamID) const = 0;
    // Whether some input device other than a monitor of an output is recording for anyone.
    virtual bool anyInputDeviceRunning() const = 0;

signals:
    // A stream appeared or went.
    void streamsChanged();
    // A stream started or paused.
    void streamStateChanged(std::uint64_t streamID);
};

} // namespace plumora
