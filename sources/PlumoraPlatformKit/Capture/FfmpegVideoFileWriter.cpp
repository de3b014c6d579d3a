#include "PlumoraPlatformKit/Capture/FfmpegVideoFileWriter.h"

#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"
#include "PlumoraPlatformKit/Capture/FfmpegSupport.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace plumora {

namespace {

// One millisecond: fine enough for screen frames, and within MPEG-4 part 2's limit on the
// time base's denominator.
constexpr AVRational kWriterTimeBase{1, 1000};

// The encoders to try, best first.
std::vector<const AVCodec*> writerEncoderCandidates(const FfmpegFunctions& av)
{
    std::vector<const AVCodec*> candidates;
    const auto add = [&](const AVCodec* codec) {
        if (codec && std::find(candidates.begin(), candidates.end(), codec) == candidates.end())
            candidates.push_back(codec);
    };
    add(av.avcodec_find_encoder_by_name("libx264"));
    add(av.avcodec_find_encoder(AV_CODEC_ID_H264));
    add(av.avcodec_find_encoder(AV_CODEC_ID_MPEG4));
    return candidates;
}

AVPixelFormat writerPixelFormat(const AVCodec* codec)
{
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == AV_PIX_FMT_YUV420P)
            return *format;
    }
    return codec->pix_fmts[0];
}

} // namespace

struct FfmpegVideoFileWriter::State
{
    ~State()
    {
        if (!av)
            return;
        av->sws_freeContext(scaler);
        av->av_frame_free(&frame);
        av->av_packet_free(&packet);
        av->avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                av->avio_closep(&format->pb);
            av->avformat_free_context(format);
        }
    }

    void noteError(const QString& what, int code)
    {
        if (writeError.isEmpty())
            writeError = what + QStringLiteral(": ") + ffmpeg::errorText(*av, code);
    }

    // Moves every packet the encoder has ready into the file.
    void drain()
    {
        while (true) {
            const int result = av->avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            if (result < 0) {
                noteError(QStringLiteral("the encoder failed"), result);
                return;
            }
            // The last frame lasts one frame interval, so the file's length covers it.
            if (packet->duration <= 0)
                packet->duration = frameTicks;
            av->av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av->av_interleaved_write_frame(format, packet);
            if (written < 0)
                noteError(QStringLiteral("the file could not be written"), written);
        }
    }

    // Set by open(); nothing else is allocated before it.
    const FfmpegFunctions* av = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    QSize size;
    QString codecName;
    std::int64_t frameTicks = 1;
    std::optional<std::int64_t> lastPts;
    bool open = false;
    bool finished = false;
    QString writeError;
};

FfmpegVideoFileWriter::FfmpegVideoFileWriter() : m(std::make_unique<State>()) {}

FfmpegVideoFileWriter::~FfmpegVideoFileWriter() = default;

void FfmpegVideoFileWriter::open(const VideoWriterSettings& settings)
{
    const QSize size = settings.pixelSize;
    if (m->open || size.width() < 2 || size.height() < 2 || size.width() % 2 || size.height() % 2)
        throw VideoWriterError("the video size is not usable");
    m->av = &requireFfmpeg<VideoWriterError>();
    const FfmpegFunctions& av = *m->av;
    const QByteArray address = ffmpeg::fileAddress(settings.path);
    int result = av.avformat_alloc_output_context2(&m->format, nullptr, "mp4", address.constData());
    if (result < 0 || !m->format)
        throw VideoWriterError(
            ("MP4 files cannot be written: " + ffmpeg::errorText(av, result)).toStdString());

    QString lastRefusal = QStringLiteral("no video encoder is installed");
    for (const AVCodec* candidate : writerEncoderCandidates(av)) {
        AVCodecContext* codec = av.avcodec_alloc_context3(candidate);
        if (!codec)
            continue;
        codec->width = size.width();
        codec->height = size.height();
        codec->time_base = kWriterTimeBase;
        codec->framerate = AVRational{settings.framesPerSecond, 1};
        codec->pix_fmt = writerPixelFormat(candidate);
        codec->bit_rate = settings.averageBitRate;
        codec->gop_size = settings.keyframeInterval;
        codec->max_b_frames = 0;
        // What the scaler writes: BT.601 in the limited range.
        codec->colorspace = AVCOL_SPC_SMPTE170M;
        codec->color_range = AVCOL_RANGE_MPEG;
        if (m->format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (QByteArray(candidate->name) == "libx264")
            av.av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        result = av.avcodec_open2(codec, candidate, nullptr);
        if (result == 0) {
            m->codec = codec;
            m->codecName = QString::fromLatin1(candidate->name);
            break;
        }
        lastRefusal = QStringLiteral("the %1 encoder refused: %2")
                          .arg(QString::fromLatin1(candidate->name), ffmpeg::errorText(av, result));
        av.avcodec_free_context(&codec);
    }
    if (!m->codec)
        throw VideoWriterError(lastRefusal.toStdString());
    qCInfo(lcPlatform) << "recording video with the" << m->codecName << "encoder";

    m->stream = av.avformat_new_stream(m->format, nullptr);
    if (!m->stream)
        throw VideoWriterError("the video stream could not be added");
    m->stream->time_base = m->codec->time_base;
    m->stream->avg_frame_rate = m->codec->framerate;
    result = av.avcodec_parameters_from_context(m->stream->codecpar, m->codec);
    if (result >= 0)
        result = av.avio_open(&m->format->pb, address.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        throw VideoWriterError(
            ("the file could not be created: " + ffmpeg::errorText(av, result)).toStdString());
    result = av.avformat_write_header(m->format, nullptr);
    if (result < 0)
        throw VideoWriterError(
            ("the file could not be started: " + ffmpeg::errorText(av, result)).toStdString());

    m->frame = av.av_frame_alloc();
    m->packet = av.av_packet_alloc();
    if (!m->frame || !m->packet)
        throw VideoWriterError("out of memory");
    m->frame->format = m->codec->pix_fmt;
    m->frame->width = size.width();
    m->frame->height = size.height();
    if (av.av_frame_get_buffer(m->frame, 0) < 0)
        throw VideoWriterError("out of memory");
    m->scaler = av.sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                                  m->codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m->scaler)
        throw VideoWriterError("the colour conversion is not available");
    m->size = size;
    m->frameTicks = std::max<std::int64_t>(1, kWriterTimeBase.den / std::max(1, settings.framesPerSecond));
    m->open = true;
}

bool FfmpegVideoFileWriter::append(const QImage& frame, Duration timestamp)
{
    if (!m->open || m->finished || frame.isNull())
        return false;
    const std::int64_t pts = std::chrono::duration_cast<std::chrono::milliseconds>(timestamp).count();
    if (m->lastPts && pts <= *m->lastPts)
        return false;
    // 32-bit pixels in memory order B, G, R, A on this machine; a frame of another size is drawn
    // at the origin of a black frame, unscaled.
    QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    if (pixels.size() != m->size) {
        QImage canvas(m->size, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        painter.drawImage(0, 0, pixels);
        painter.end();
        pixels = std::move(canvas);
    }
    if (m->av->av_frame_make_writable(m->frame) < 0)
        return false;
    // The scaler reads four planes' pointers whatever the format.
    const std::uint8_t* planes[4] = {pixels.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(pixels.bytesPerLine()), 0, 0, 0};
    m->av->sws_scale(m->scaler, planes, strides, 0, m->size.height(), m->frame->data, m->frame->linesize);
    m->frame->pts = pts;
    if (m->av->avcodec_send_frame(m->codec, m->frame) < 0)
        return false;
    m->lastPts = pts;
    m->drain();
    return true;
}

void FfmpegVideoFileWriter::finish()
{
    if (!m->open || m->finished)
        throw VideoWriterError("the video file is not open");
    m->finished = true;
    const int flushed = m->av->avcodec_send_frame(m->codec, nullptr);
    if (flushed < 0)
        m->noteError(QStringLiteral("the encoder could not be flushed"), flushed);
    else
        m->drain();
    const int trailer = m->av->av_write_trailer(m->format);
    if (trailer < 0)
        m->noteError(QStringLiteral("the file could not be finished"), trailer);
    const int closed = m->av->avio_closep(&m->format->pb);
    if (closed < 0)
        m->noteError(QStringLiteral("the file could not be closed"), closed);
    if (!m->writeError.isEmpty())
        throw VideoWriterError(m->writeError.toStdString());
}

QString FfmpegVideoFileWriter::codecName() const
{
    return m->codecName;
}

} // namespace plumora
