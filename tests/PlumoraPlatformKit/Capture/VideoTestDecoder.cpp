#include "PlumoraPlatformKit/Capture/VideoTestDecoder.h"

#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"

#include <QFile>

namespace plumora::testing {

namespace {

QImage decodedPicture(const FfmpegFunctions& av, const AVFrame* frame)
{
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    SwsContext* scaler =
        av.sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                          frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler)
        return {};
    std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    av.sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    av.sws_freeContext(scaler);
    return image;
}

} // namespace

DecodedVideo decodeVideo(const QString& path)
{
    DecodedVideo video;
    const FfmpegFunctions* loaded = FfmpegLibrary::installed().functions();
    if (!loaded)
        return video;
    const FfmpegFunctions& av = *loaded;
    AVFormatContext* format = nullptr;
    const QByteArray address = QByteArrayLiteral("file:") + QFile::encodeName(path);
    if (av.avformat_open_input(&format, address.constData(), nullptr, nullptr) < 0)
        return video;
    const int index = av.avformat_find_stream_info(format, nullptr) < 0
                          ? -1
                          : av.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* decoder =
        index < 0 ? nullptr : av.avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext* codec = decoder ? av.avcodec_alloc_context3(decoder) : nullptr;
    if (!codec || av.avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0 ||
        av.avcodec_open2(codec, decoder, nullptr) < 0) {
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format);
        return video;
    }
    video.opened = true;
    video.codec = QString::fromLatin1(decoder->name);
    const AVStream* stream = format->streams[index];
    video.durationSeconds = stream->duration > 0 ? double(stream->duration) * av_q2d(stream->time_base)
                                                 : double(format->duration) / AV_TIME_BASE;
    AVPacket* packet = av.av_packet_alloc();
    AVFrame* frame = av.av_frame_alloc();
    const auto receive = [&] {
        while (av.avcodec_receive_frame(codec, frame) == 0) {
            ++video.frames;
            video.size = QSize(frame->width, frame->height);
            const QImage picture = decodedPicture(av, frame);
            if (video.firstFrame.isNull())
                video.firstFrame = picture;
            video.lastFrame = picture;
            av.av_frame_unref(frame);
        }
    };
    while (av.av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && av.avcodec_send_packet(codec, packet) >= 0)
            receive();
        av.av_packet_unref(packet);
    }
    av.avcodec_send_packet(codec, nullptr);
    receive();
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&codec);
    av.avformat_close_input(&format);
    return video;
}

} // namespace plumora::testing
