#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace plumora {

// The video stream of a clip decoded frame by frame with the FFmpeg libraries. Each frame is
// offered by its start time (microseconds from the stream's start); the receiver asks for its
// picture only when it wants one, so frames it passes over are never converted.
class BackdropClipDecoder
{
public:
    // Answers whether to go on; `picture` converts the frame (RGB32 at the clip's size).
    using FrameReceiver =
        std::function<bool(qint64 startMicroseconds, const std::function<QImage()>& picture)>;

    // Opens `path`; problem() says why when it cannot.
    explicit BackdropClipDecoder(const QString& path);
    ~BackdropClipDecoder();

    const QString& problem() const { return m_problem; }
    // Decodes to the end of the stream, or until the receiver stops; false on a decoding error
    // (problem() then says which).
    bool decode(const FrameReceiver& receive);

private:
    struct Ffmpeg;
    std::unique_ptr<Ffmpeg> m_ffmpeg;
    QString m_problem;
};

} // namespace plumora
