#include "backdropgen/BackdropVideoWriter.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <string>

namespace plumora::backdropgen {

namespace {

std::string ffmpegErrorText(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

void check(int result, const std::string& what)
{
    if (result < 0)
        throw BackdropWriteError(what + ": " + ffmpegErrorText(result));
}

// Owns the FFmpeg objects of one write.
struct Encoding
{
    ~Encoding()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Moves every packet the encoder has ready into the file.
    void drain()
    {
        while (true) {
            const int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result, "the encoder failed");
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "the file could not be written");
        }
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
};

// libx264 when FFmpeg was built with it (Debian's is), else FFmpeg's own H.264 encoder if any.
const AVCodec* h264Encoder()
{
    if (const AVCodec* codec = avcodec_find_encoder_by_name("libx264"))
        return codec;
    return avcodec_find_encoder(AV_CODEC_ID_H264);
}

void openEncoder(Encoding& encoding, const BackdropLook& look)
{
    const AVCodec* encoder = h264Encoder();
    if (!encoder)
        throw BackdropWriteError("no H.264 encoder is installed");
    encoding.codec = avcodec_alloc_context3(encoder);
    if (!encoding.codec)
        throw BackdropWriteError("out of memory");
    AVCodecContext* codec = encoding.codec;
    codec->width = look.width;
    codec->height = look.height;
    codec->time_base = AVRational{1, look.framesPerSecond};
    codec->framerate = AVRational{look.framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->color_range = AVCOL_RANGE_MPEG;
    // One key frame at the start: the player seeks there on every loop.
    codec->gop_size = look.frameCount;
    // One thread keeps the output the same from run to run.
    codec->thread_count = 1;
    if (encoding.format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Soft gradients survive a high quantiser well; the file stays small.
    av_opt_set(codec->priv_data, "preset", "slow", 0);
    av_opt_set(codec->priv_data, "crf", "24", 0);
    check(avcodec_open2(codec, encoder, nullptr), std::string("the ") + encoder->name + " encoder refused");
}

void writeFrames(Encoding& encoding, const BackdropLook& look, const VideoFrameSource& renderFrame)
{
    for (int index = 0; index < look.frameCount; ++index) {
        const QImage picture = renderFrame(index).convertToFormat(QImage::Format_RGB32);
        check(av_frame_make_writable(encoding.frame), "out of memory");
        const std::uint8_t* planes[4] = {picture.constBits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        sws_scale(encoding.scaler, planes, strides, 0, look.height, encoding.frame->data,
                  encoding.frame->linesize);
        encoding.frame->pts = index;
        check(avcodec_send_frame(encoding.codec, encoding.frame), "the encoder refused a frame");
        encoding.drain();
    }
    check(avcodec_send_frame(encoding.codec, nullptr), "the encoder could not be flushed");
    encoding.drain();
}

void encode(const BackdropLook& look, const VideoFrameSource& renderFrame, const QString& path)
{
    if (look.width < 16 || look.height < 16 || look.width % 2 || look.height % 2)
        throw BackdropWriteError("the picture size must be even and at least 16 by 16");
    if (look.framesPerSecond < 1 || look.frameCount < 1)
        throw BackdropWriteError("the clip needs a frame rate and at least one frame");

    Encoding encoding;
    // The "file:" prefix keeps a name holding a colon from being read as another protocol.
    const QByteArray address = "file:" + QFile::encodeName(path);
    check(avformat_alloc_output_context2(&encoding.format, nullptr, "mp4", address.constData()),
          "MP4 files cannot be written");
    openEncoder(encoding, look);

    encoding.stream = avformat_new_stream(encoding.format, nullptr);
    if (!encoding.stream)
        throw BackdropWriteError("the video stream could not be added");
    encoding.stream->time_base = encoding.codec->time_base;
    encoding.stream->avg_frame_rate = encoding.codec->framerate;
    check(avcodec_parameters_from_context(encoding.stream->codecpar, encoding.codec),
          "the stream could not be described");
    check(avio_open(&encoding.format->pb, address.constData(), AVIO_FLAG_WRITE),
          "the file " + path.toStdString() + " could not be created");
    AVDictionary* options = nullptr;
    // The index first, so playback starts without reading the whole file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(encoding.format, &options);
    av_dict_free(&options);
    check(header, "the file could not be started");

    encoding.frame = av_frame_alloc();
    encoding.packet = av_packet_alloc();
    if (!encoding.frame || !encoding.packet)
        throw BackdropWriteError("out of memory");
    encoding.frame->format = encoding.codec->pix_fmt;
    encoding.frame->width = look.width;
    encoding.frame->height = look.height;
    check(av_frame_get_buffer(encoding.frame, 0), "out of memory");
    encoding.scaler =
        sws_getContext(look.width, look.height, AV_PIX_FMT_BGRA, look.width, look.height,
                       encoding.codec->pix_fmt, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!encoding.scaler)
        throw BackdropWriteError("the colour conversion is not available");
    // The picture is BT.709 in the limited range, as the stream says.
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(encoding.scaler, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);

    writeFrames(encoding, look, renderFrame);
    check(av_write_trailer(encoding.format), "the file could not be finished");
    check(avio_closep(&encoding.format->pb), "the file could not be closed");
}

} // namespace

void writeBackdropVideo(const BackdropLook& look, const QString& path)
{
    writeVideo(
        look, [&look](int index) { return renderBackdropFrame(look, index); }, path);
}

void writeVideo(const BackdropLook& shape, const VideoFrameSource& renderFrame, const QString& path)
{
    try {
        encode(shape, renderFrame, path);
    } catch (const BackdropWriteError&) {
        QFile::remove(path);
        throw;
    }
}

} // namespace plumora::backdropgen
