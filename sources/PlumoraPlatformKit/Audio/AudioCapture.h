#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraPlatformKit/Audio/AudioTimestamp.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace plumora {

// The format a capture stream delivers: float samples, interleaved by channel.
struct AudioCaptureFormat
{
    double sampleRate = 0;
    int channelCount = 0;
    friend bool operator==(const AudioCaptureFormat&, const AudioCaptureFormat&) = default;
};

// One block of captured audio, valid during the call that hands it over. `samples` may be null
// (a block without sample data) and `frameCount` 0. `recordedBy` is a moment by which its first
// frame had been recorded, when the capture can tell: never earlier than the true one, and as
// close to it as the handing over allows.
struct AudioSampleBlock
{
    const float* samples = nullptr;
    qint64 frameCount = 0;
    int channelCount = 0;
    double sampleRate = 0;
    std::optional<AudioTimestamp> recordedBy = std::nullopt;
};

// The default input could not start capturing; the text says why.
class AudioCaptureError : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// One capture from the default input device. Made, started and stopped on the main thread;
// the tap runs on the capture's own thread.
class AudioCaptureStream
{
public:
    using BlockHandler = std::function<void(const AudioSampleBlock& block)>;

    virtual ~AudioCaptureStream() = default;

    // What start() will deliver; a sample rate of 0 when there is no input to capture from.
    virtual AudioCaptureFormat inputFormat() const = 0;
    // `handler` receives every block of about `framesPerBlock` frames on the capture's thread,
    // never on the main thread. A block already being handed over may still arrive after
    // removeTap() returns, so the handler must not refer to anything that dies with its owner.
    virtual void installTap(qint64 framesPerBlock, BlockHandler handler) = 0;
    virtual void removeTap() = 0;
    // Throws AudioCaptureError when the input cannot start.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// Microphone capture, one stream per listening session. Main thread.
class AudioCapture : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A stream on the default input device; nothing runs until it starts.
    virtual std::unique_ptr<AudioCaptureStream> makeStream() = 0;
};

} // namespace plumora
