#pragma once

#include "PlumoraPlatformKit/Capture/VideoFileWriter.h"

#include <memory>

namespace plumora {

// MP4 files through FFmpeg's libraries. The encoder is the system's H.264 one (x264 first, then
// whatever libavcodec offers for H.264), else MPEG-4 part 2, which MP4 holds as well; the
// choice is logged and answered by codecName(). No B-frames, so decoding order is showing order
// and a trim can copy the samples it keeps.
class FfmpegVideoFileWriter final : public VideoFileWriter
{
public:
    FfmpegVideoFileWriter();
    ~FfmpegVideoFileWriter() override;

    void open(const VideoWriterSettings& settings) override;
    bool append(const QImage& frame, Duration timestamp) override;
    void finish() override;
    QString codecName() const override;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace plumora
