#include "PlumoraPlatformKit/Capture/FfmpegVideoTrim.h"

#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"
#include "PlumoraPlatformKit/Capture/FfmpegSupport.h"

#include <cmath>
#include <memory>

namespace plumora {

namespace {

struct TrimInputCloser
{
    const FfmpegFunctions* av;
    void operator()(AVFormatContext* context) const { av->avformat_close_input(&context); }
};
using TrimInput = std::unique_ptr<AVFormatContext, TrimInputCloser>;

struct TrimOutputCloser
{
    const FfmpegFunctions* av;
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            av->avio_closep(&context->pb);
        av->avformat_free_context(context);
    }
};
using TrimOutput = std::unique_ptr<AVFormatContext, TrimOutputCloser>;

struct TrimPacketFree
{
    const FfmpegFunctions* av;
    void operator()(AVPacket* packet) const { av->av_packet_free(&packet); }
};

[[noreturn]] void trimFailed(const FfmpegFunctions& av, const char* what, int code)
{
    throw VideoFileError(std::string(what) + ": " + ffmpeg::errorText(av, code).toStdString());
}

TrimInput openTrimInput(const FfmpegFunctions& av, const QString& path)
{
    AVFormatContext* raw = nullptr;
    const QByteArray address = ffmpeg::fileAddress(path);
    int result = av.avformat_open_input(&raw, address.constData(), nullptr, nullptr);
    if (result < 0)
        trimFailed(av, "the video could not be opened", result);
    TrimInput input(raw, TrimInputCloser{&av});
    result = av.avformat_find_stream_info(input.get(), nullptr);
    if (result < 0)
        trimFailed(av, "the video could not be read", result);
    return input;
}

} // namespace

VideoFileFacts ffmpegVideoFacts(const QString& path)
{
    const FfmpegFunctions& av = requireFfmpeg<VideoFileError>();
    const TrimInput input = openTrimInput(av, path);
    VideoFileFacts facts;
    const int index = av.av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return facts;
    const AVStream* stream = input->streams[index];
    facts.hasVideo = true;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        facts.durationSeconds = double(stream->duration) * av_q2d(stream->time_base);
    else if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        facts.durationSeconds = double(input->duration) / AV_TIME_BASE;
    facts.fitsMp4 = av.avformat_query_codec(av.av_guess_format("mp4", nullptr, nullptr),
                                            stream->codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 1;
    return facts;
}

void ffmpegCopyVideoRange(const QString& source, const QString& target, double startSeconds,
                          double endSeconds)
{
    const FfmpegFunctions& av = requireFfmpeg<VideoFileError>();
    const TrimInput input = openTrimInput(av, source);
    const int index = av.av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        throw VideoFileError("the file holds no video");
    AVStream* from = input->streams[index];
    const AVRational timeBase = from->time_base;
    const std::int64_t origin = from->start_time == AV_NOPTS_VALUE ? 0 : from->start_time;
    const std::int64_t startTicks = origin + std::llround(startSeconds / av_q2d(timeBase));
    const std::int64_t endTicks = origin + std::llround(endSeconds / av_q2d(timeBase));

    AVFormatContext* raw = nullptr;
    const QByteArray address = ffmpeg::fileAddress(target);
    int result = av.avformat_alloc_output_context2(&raw, nullptr, "mp4", address.constData());
    if (result < 0 || !raw)
        trimFailed(av, "MP4 files cannot be written", result);
    TrimOutput output(raw, TrimOutputCloser{&av});
    AVStream* to = av.avformat_new_stream(output.get(), nullptr);
    if (!to)
        throw VideoFileError("the video stream could not be added");
    result = av.avcodec_parameters_copy(to->codecpar, from->codecpar);
    if (result < 0)
        trimFailed(av, "the video stream could not be copied", result);
    to->codecpar->codec_tag = 0;
    to->time_base = timeBase;
    to->avg_frame_rate = from->avg_frame_rate;
    result = av.avio_open(&output->pb, address.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        trimFailed(av, "the trimmed file could not be created", result);
    result = av.avformat_write_header(output.get(), nullptr);
    if (result < 0)
        trimFailed(av, "the trimmed file could not be started", result);

    // From the key frame at or before the start; a failed seek reads from the beginning.
    if (av.av_seek_frame(input.get(), index, startTicks, AVSEEK_FLAG_BACKWARD) < 0)
        av.av_seek_frame(input.get(), index, origin, AVSEEK_FLAG_BACKWARD);

    const std::unique_ptr<AVPacket, TrimPacketFree> packet(av.av_packet_alloc(), TrimPacketFree{&av});
    if (!packet)
        throw VideoFileError("out of memory");
    bool started = false;
    bool readFromBeginning = false;
    qint64 written = 0;
    while ((result = av.av_read_frame(input.get(), packet.get())) >= 0) {
        AVPacket* p = packet.get();
        const bool usable =
            p->stream_index == index && (p->pts != AV_NOPTS_VALUE || p->dts != AV_NOPTS_VALUE);
        if (!usable) {
            av.av_packet_unref(p);
            continue;
        }
        if (p->pts == AV_NOPTS_VALUE)
            p->pts = p->dts;
        if (p->dts == AV_NOPTS_VALUE)
            p->dts = p->pts;
        if (!started) {
            // Only a key frame can begin the copy. One after the start means the seek overshot:
            // read again from the beginning, once.
            if (!(p->flags & AV_PKT_FLAG_KEY)) {
                av.av_packet_unref(p);
                continue;
            }
            if (p->pts > startTicks && !readFromBeginning) {
                readFromBeginning = true;
                av.av_packet_unref(p);
                av.av_seek_frame(input.get(), index, origin, AVSEEK_FLAG_BACKWARD);
                continue;
            }
            started = true;
        }
        if (p->dts >= endTicks && p->pts >= endTicks) {
            av.av_packet_unref(p);
            break;
        }
        if (p->pts >= endTicks) {
            av.av_packet_unref(p);
            continue;
        }
        if (p->duration > 0 && p->pts + p->duration > endTicks)
            p->duration = endTicks - p->pts;
        // Samples before the start get negative times, which the edit list leaves unshown.
        p->pts -= startTicks;
        p->dts -= startTicks;
        p->stream_index = to->index;
        p->pos = -1;
        av.av_packet_rescale_ts(p, timeBase, to->time_base);
        result = av.av_interleaved_write_frame(output.get(), p);
        if (result < 0)
            trimFailed(av, "the trimmed file could not be written", result);
        ++written;
    }
    if (result < 0 && result != AVERROR_EOF)
        trimFailed(av, "the video could not be read", result);
    if (written == 0)
        throw VideoFileError("the range holds no frame");
    result = av.av_write_trailer(output.get());
    if (result < 0)
        trimFailed(av, "the trimmed file could not be finished", result);
    result = av.avio_closep(&output->pb);
    if (result < 0)
        trimFailed(av, "the trimmed file could not be closed", result);
}

} // namespace plumora
