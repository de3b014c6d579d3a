#include "packgen/OggVorbisWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace plumora::packgen {

namespace {

void check(int result, const char* step)
{
    if (result < 0)
        throw OggWriteError(std::string("cannot write the audio: ") + step);
}

struct CodecFree
{
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree
{
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree
{
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FormatFree
{
    void operator()(AVFormatContext* f) const
    {
        if (f->pb) {
            std::uint8_t* buffer = nullptr;
            avio_close_dyn_buf(f->pb, &buffer);
            av_free(buffer);
        }
        avformat_free_context(f);
    }
};

// Hands every packet the encoder has ready to the muxer.
void drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int result = avcodec_receive_packet(codec, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, "encoding");
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        check(av_interleaved_write_frame(format, packet), "muxing");
    }
}

// The samples through one of FFmpeg's encoders into one of its containers, bit-exactly.
QByteArray encodedAudio(const std::vector<double>& samples, int sampleRate, const char* encoderName,
                        const char* muxerName, std::int64_t bitRate)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder)
        throw OggWriteError(std::string("cannot write the audio: no ") + encoderName +
                            " encoder in this FFmpeg");
    AVFormatContext* rawFormat = nullptr;
    check(avformat_alloc_output_context2(&rawFormat, nullptr, muxerName, nullptr), "the muxer");
    std::unique_ptr<AVFormatContext, FormatFree> format(rawFormat);
    format->flags |= AVFMT_FLAG_BITEXACT;
    check(avio_open_dyn_buf(&format->pb), "the output buffer");

    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(encoder));
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = sampleRate;
    av_channel_layout_default(&codec->ch_layout, 1);
    codec->time_base = {1, sampleRate};
    codec->bit_rate = bitRate;
    codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec.get(), encoder, nullptr), "the encoder");

    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    if (!stream)
        throw OggWriteError("cannot write the audio: no stream");
    stream->time_base = codec->time_base;
    check(avcodec_parameters_from_context(stream->codecpar, codec.get()), "the stream parameters");
    check(avformat_write_header(format.get(), nullptr), "the header");

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    for (std::size_t at = 0; at < samples.size(); at += std::size_t(frameSize)) {
        const int count = int(std::min<std::size_t>(std::size_t(frameSize), samples.size() - at));
        av_frame_unref(frame.get());
        frame->nb_samples = count;
        frame->format = codec->sample_fmt;
        frame->sample_rate = sampleRate;
        check(av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout), "the frame layout");
        check(av_frame_get_buffer(frame.get(), 0), "a frame");
        auto* out = reinterpret_cast<float*>(frame->data[0]);
        for (int i = 0; i < count; ++i)
            out[i] = float(std::clamp(samples[at + std::size_t(i)], -1.0, 1.0));
        frame->pts = std::int64_t(at);
        check(avcodec_send_frame(codec.get(), frame.get()), "encoding");
        drain(codec.get(), format.get(), stream, packet.get());
    }
    check(avcodec_send_frame(codec.get(), nullptr), "the encoder's end");
    drain(codec.get(), format.get(), stream, packet.get());
    check(av_write_trailer(format.get()), "the trailer");

    std::uint8_t* buffer = nullptr;
    const int size = avio_close_dyn_buf(format->pb, &buffer);
    format->pb = nullptr;
    QByteArray bytes(reinterpret_cast<const char*>(buffer), size);
    av_free(buffer);
    return bytes;
}

} // namespace

QByteArray oggVorbis(const std::vector<double>& samples, int sampleRate)
{
    return encodedAudio(samples, sampleRate, "libvorbis", "ogg", 64000);
}

QByteArray mp3(const std::vector<double>& samples, int sampleRate)
{
    return encodedAudio(samples, sampleRate, "libmp3lame", "mp3", 64000);
}

} // namespace plumora::packgen
