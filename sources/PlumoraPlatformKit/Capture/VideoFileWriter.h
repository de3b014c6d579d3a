#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace plumora {

// What a recording asks of its file.
struct VideoWriterSettings
{
    QString path;
    // Even sides: the encoders subsample colour in 2 × 2 blocks.
    QSize pixelSize;
    int framesPerSecond = 30;
    qint64 averageBitRate = 2'000'000;
    int keyframeInterval = 60;
};

// The video file could not be created, written or finished; the text says why.
class VideoWriterError : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// Encodes frames into a video file. Used from one thread at a time: the recording's worker.
class VideoFileWriter
{
public:
    virtual ~VideoFileWriter() = default;

    // Creates the file and writes its header. Throws VideoWriterError.
    virtual void open(const VideoWriterSettings& settings) = 0;
    // Encodes one frame shown at `timestamp` from the start of the file. False when the frame
    // is refused (not after the previous one, or the encoder failed on it); the file goes on.
    virtual bool append(const QImage& frame, Duration timestamp) = 0;
    // Flushes the encoder and writes the index, so the file is complete. Throws
    // VideoWriterError, also for a write that failed earlier (a full disk).
    virtual void finish() = 0;
    // The encoder in use, for the diagnostics journal.
    virtual QString codecName() const = 0;
};

using VideoFileWriterFactory = std::function<std::unique_ptr<VideoFileWriter>()>;

} // namespace plumora
