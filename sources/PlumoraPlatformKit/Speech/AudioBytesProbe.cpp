#include "PlumoraPlatformKit/Speech/AudioBytesProbe.h"

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace plumora {

namespace {

struct ProbeReader
{
    const QByteArray& data;
    qint64 position = 0;
};

int readProbeBytes(void* opaque, uint8_t* buffer, int size)
{
    auto* reader = static_cast<ProbeReader*>(opaque);
    const qint64 left = reader->data.size() - reader->position;
    if (left <= 0)
        return AVERROR_EOF;
    const int count = int(std::min<qint64>(left, size));
    std::memcpy(buffer, reader->data.constData() + reader->position, size_t(count));
    reader->position += count;
    return count;
}

int64_t seekProbeBytes(void* opaque, int64_t offset, int whence)
{
    auto* reader = static_cast<ProbeReader*>(opaque);
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE)
        return reader->data.size();
    qint64 target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_CUR:
        target += reader->position;
        break;
    case SEEK_END:
        target += reader->data.size();
        break;
    default:
        break;
    }
    if (target < 0 || target > reader->data.size())
        return -1;
    reader->position = target;
    return target;
}

struct ProbeIoDeleter
{
    const FfmpegFunctions* av;
    void operator()(AVIOContext* context) const
    {
        av->av_freep(&context->buffer);
        av->avio_context_free(&context);
    }
};

struct ProbeFormatDeleter
{
    const FfmpegFunctions* av;
    void operator()(AVFormatContext* context) const { av->avformat_close_input(&context); }
};

} // namespace

void probeAudioBytes(const QByteArray& audioData)
{
    if (audioData.isEmpty())
        throw DecodeError("the speech audio is empty");
    const FfmpegFunctions& av = requireFfmpeg<DecodeError>();
    ProbeReader reader{audioData};
    constexpr int bufferSize = 4096;
    auto* buffer = static_cast<unsigned char*>(av.av_malloc(bufferSize));
    std::unique_ptr<AVIOContext, ProbeIoDeleter> io(
        av.avio_alloc_context(buffer, bufferSize, 0, &reader, &readProbeBytes, nullptr, &seekProbeBytes),
        ProbeIoDeleter{&av});
    if (!io) {
        av.av_free(buffer);
        throw DecodeError("the speech audio could not be read");
    }
    AVFormatContext* raw = av.avformat_alloc_context();
    raw->pb = io.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    // avformat_open_input frees the context itself when it fails.
    if (av.avformat_open_input(&raw, nullptr, nullptr, nullptr) < 0)
        throw DecodeError("the speech audio is not in a known audio format");
    std::unique_ptr<AVFormatContext, ProbeFormatDeleter> format(raw, ProbeFormatDeleter{&av});
    if (av.avformat_find_stream_info(format.get(), nullptr) < 0)
        throw DecodeError("the speech audio's streams could not be read");
    const int stream = av.av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        throw DecodeError("the speech audio holds no audio stream");
    if (!av.avcodec_find_decoder(format->streams[stream]->codecpar->codec_id))
        throw DecodeError("the speech audio's codec cannot be decoded");
}

} // namespace plumora
