#include "BackdropClipDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace plumora {

namespace {

QString ffmpegError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(text));
}

} // namespace

struct BackdropClipDecoder::Ffmpeg
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* converter = nullptr;
    int stream = -1;

    ~Ffmpeg()
    {
        sws_freeContext(converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

BackdropClipDecoder::BackdropClipDecoder(const QString& path) : m_ffmpeg(std::make_unique<Ffmpeg>())
{
    // Only errors: the program keeps what the child writes to its error output for its log.
    av_log_set_level(AV_LOG_ERROR);
    Ffmpeg& av = *m_ffmpeg;
    if (const int code = avformat_open_input(&av.format, path.toLocal8Bit().constData(), nullptr, nullptr);
        code < 0) {
        m_problem = ffmpegError("the clip cannot be opened", code);
        return;
    }
    if (const int code = avformat_find_stream_info(av.format, nullptr); code < 0) {
        m_problem = ffmpegError("the clip cannot be read", code);
        return;
    }
    const AVCodec* decoder = nullptr;
    av.stream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (av.stream < 0 || !decoder) {
        m_problem = QStringLiteral("the clip holds no video it can decode");
        return;
    }
    av.codec = avcodec_alloc_context3(decoder);
    av.packet = av_packet_alloc();
    av.frame = av_frame_alloc();
    if (!av.codec || !av.packet || !av.frame) {
        m_problem = QStringLiteral("out of memory");
        return;
    }
    avcodec_parameters_to_context(av.codec, av.format->streams[av.stream]->codecpar);
    // One thread: the clip is small, and a pass decodes in a fraction of a second without more.
    av.codec->thread_count = 1;
    if (const int code = avcodec_open2(av.codec, decoder, nullptr); code < 0)
        m_problem = ffmpegError("the clip's decoder cannot open", code);
}

BackdropClipDecoder::~BackdropClipDecoder() = default;

bool BackdropClipDecoder::decode(const FrameReceiver& receive)
{
    if (!m_problem.isEmpty())
        return false;
    Ffmpeg& av = *m_ffmpeg;
    const AVStream* stream = av.format->streams[av.stream];
    const qint64 streamStart = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const auto toImage = [&av]() -> QImage {
        const AVFrame& frame = *av.frame;
        av.converter = sws_getCachedContext(av.converter, frame.width, frame.height,
                                            AVPixelFormat(frame.format), frame.width, frame.height,
                                            AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!av.converter)
            return {};
        QImage image(frame.width, frame.height, QImage::Format_RGB32);
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(av.converter, frame.data, frame.linesize, 0, frame.height, planes, strides);
        return image;
    };
    // Answers false when the receiver stopped or decoding failed.
    const auto receiveFrames = [&]() -> bool {
        while (true) {
            const int code = avcodec_receive_frame(av.codec, av.frame);
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return true;
            if (code < 0) {
                m_problem = ffmpegError("a frame cannot be decoded", code);
                return false;
            }
            const qint64 pts = av.frame->best_effort_timestamp;
            const qint64 start = pts == AV_NOPTS_VALUE ? -1
                                                       : av_rescale_q(pts - streamStart, stream->time_base,
                                                                      AVRational{1, 1'000'000});
            const bool goOn = receive(start, toImage);
            av_frame_unref(av.frame);
            if (!goOn)
                return false;
        }
    };
    while (true) {
        const int read = av_read_frame(av.format, av.packet);
        if (read == AVERROR_EOF)
            break;
        if (read < 0) {
            m_problem = ffmpegError("the clip cannot be read", read);
            return false;
        }
        const bool ours = av.packet->stream_index == av.stream;
        const int sent = ours ? avcodec_send_packet(av.codec, av.packet) : 0;
        av_packet_unref(av.packet);
        if (sent < 0) {
            m_problem = ffmpegError("a packet cannot be decoded", sent);
            return false;
        }
        if (ours && !receiveFrames())
            return m_problem.isEmpty();
    }
    avcodec_send_packet(av.codec, nullptr);
    return receiveFrames() || m_problem.isEmpty();
}

} // namespace plumora
