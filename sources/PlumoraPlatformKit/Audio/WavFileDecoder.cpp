#include "PlumoraPlatformKit/Audio/WavFileDecoder.h"

#include "PlumoraPlatformKit/Audio/AudioOutput.h"
#include "PlumoraPlatformKit/Audio/SampleFormatConversion.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace plumora {

namespace {

constexpr qsizetype riffHeaderSize = 12;
constexpr qsizetype chunkHeaderSize = 8;
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// Beyond these no real recording lies; a rate outside them is a broken header, and a tiny one
// would make resampling blow a small file up into a huge clip.
constexpr std::uint32_t lowestSampleRate = 1000;
constexpr std::uint32_t highestSampleRate = 768000;

struct WavFormat
{
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

struct WavChunks
{
    std::optional<QByteArrayView> format;
    std::optional<QByteArrayView> data;
};

std::uint16_t u16At(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<std::uint16_t>(bytes.data() + offset);
}

std::uint32_t u32At(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.data() + offset);
}

bool isRiffWave(QByteArrayView bytes)
{
    return bytes.size() >= riffHeaderSize && bytes.first(4) == "RIFF" && bytes.sliced(8, 4) == "WAVE";
}

// A chunk's four-letter name as it can be shown; names are arbitrary bytes in a broken file.
QString chunkName(QByteArrayView id)
{
    QString name = QStringLiteral("\"");
    for (char letter : id)
        name += letter >= ' ' && letter <= '~' ? QChar::fromLatin1(letter) : QChar(u'?');
    return name + u'"';
}

WavDecoding wavFailure(const QString& why)
{
    return {WavDecoding::Outcome::Failed, {}, QStringLiteral("the sound file could not be decoded: ") + why};
}

// Walks the chunks until both `fmt ` and `data` are found; whatever follows them is not read.
// The RIFF size is not trusted (writers often get it wrong); the bytes themselves bound the walk.
std::optional<WavDecoding> findChunks(QByteArrayView bytes, WavChunks& chunks)
{
    qsizetype position = riffHeaderSize;
    while (!chunks.format || !chunks.data) {
        if (bytes.size() - position < chunkHeaderSize)
            return wavFailure(chunks.format ? QStringLiteral("it has no data chunk")
                                            : QStringLiteral("it has no format chunk"));
        const QByteArrayView id = bytes.sliced(position, 4);
        const qsizetype size = u32At(bytes, position + 4);
        const qsizetype body = position + chunkHeaderSize;
        if (size > bytes.size() - body)
            return wavFailure(
                QStringLiteral("its %1 chunk runs past the end of the file").arg(chunkName(id)));
        if (id == "fmt " && !chunks.format)
            chunks.format = bytes.sliced(body, size);
        else if (id == "data" && !chunks.data)
            chunks.data = bytes.sliced(body, size);
        // Chunks of odd size are followed by a pad byte.
        position = body + size + (size & 1);
    }
    return std::nullopt;
}

// Reads the format chunk; answers NotReadHere for encodings left to the general decoder.
std::optional<WavDecoding> readFormat(QByteArrayView chunk, WavFormat& format)
{
    if (chunk.size() < 16)
        return wavFailure(QStringLiteral("its format chunk is cut short"));
    format.tag = u16At(chunk, 0);
    format.channels = u16At(chunk, 2);
    format.sampleRate = u32At(chunk, 4);
    format.blockAlign = u16At(chunk, 12);
    format.bitsPerSample = u16At(chunk, 14);
    if (format.tag == formatExtensible) {
        // The real encoding is the first two bytes of the sub-format GUID; the rest must be the
        // one suffix every standard encoding's GUID shares.
        static constexpr char guidSuffix[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
        if (chunk.size() < 40)
            return wavFailure(QStringLiteral("its extensible format chunk is cut short"));
        if (std::memcmp(chunk.data() + 26, guidSuffix, 14) != 0)
            return WavDecoding{};
        format.tag = u16At(chunk, 24);
        // bitsPerSample stays the container's size: samples are left-aligned in it, so reading
        // the whole container gives the right level whatever the count of valid bits.
    }
    const bool integer =
        format.tag == formatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                    format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool floating = format.tag == formatFloat && format.bitsPerSample == 32;
    if (!integer && !floating)
        return WavDecoding{};
    if (format.channels == 0)
        return wavFailure(QStringLiteral("it has no channels"));
    if (format.sampleRate < lowestSampleRate || format.sampleRate > highestSampleRate)
        return wavFailure(QStringLiteral("its sample rate of %1 Hz is impossible").arg(format.sampleRate));
    if (format.blockAlign != format.channels * (format.bitsPerSample / 8))
        return wavFailure(QStringLiteral("its block alignment does not match its channels and sample size"));
    return std::nullopt;
}

// Full scale at ±1; each reader takes one sample's bytes.
float readPcm8(const char* in)
{
    return float(int(std::uint8_t(*in)) - 128) / 128.0f;
}
float readPcm16(const char* in)
{
    return float(qFromLittleEndian<std::int16_t>(in)) / 32768.0f;
}
float readPcm24(const char* in)
{
    // Into the top three bytes of a 32-bit value, so the sign comes along.
    const std::uint32_t raw = std::uint32_t(std::uint8_t(in[0])) << 8 |
                              std::uint32_t(std::uint8_t(in[1])) << 16 |
                              std::uint32_t(std::uint8_t(in[2])) << 24;
    return float(double(std::int32_t(raw)) / 2147483648.0);
}
float readPcm32(const char* in)
{
    return float(double(qFromLittleEndian<std::int32_t>(in)) / 2147483648.0);
}
float readFloat32(const char* in)
{
    const float sample = qFromLittleEndian<float>(in);
    return std::isnan(sample) ? 0.0f : sample;
}

template <float (*readOne)(const char*)>
std::vector<float> readSamples(QByteArrayView data, qsizetype count, int width)
{
    std::vector<float> samples(static_cast<std::size_t>(count));
    const char* in = data.data();
    for (qsizetype index = 0; index < count; ++index, in += width)
        samples[std::size_t(index)] = readOne(in);
    return samples;
}

std::vector<float> readSamples(QByteArrayView data, const WavFormat& format)
{
    // A last frame the data stops in the middle of is dropped.
    const qsizetype count = data.size() / format.blockAlign * format.channels;
    const int width = format.bitsPerSample / 8;
    if (format.tag == formatFloat)
        return readSamples<readFloat32>(data, count, width);
    switch (format.bitsPerSample) {
    case 8:
        return readSamples<readPcm8>(data, count, width);
    case 16:
        return readSamples<readPcm16>(data, count, width);
    case 24:
        return readSamples<readPcm24>(data, count, width);
    default:
        return readSamples<readPcm32>(data, count, width);
    }
}

} // namespace

WavDecoding decodeWavBytes(QByteArrayView bytes)
{
    if (!isRiffWave(bytes))
        return {};
    WavChunks chunks;
    if (auto stop = findChunks(bytes, chunks))
        return std::move(*stop);
    WavFormat format;
    if (auto stop = readFormat(*chunks.format, format))
        return std::move(*stop);
    if (chunks.data->size() < format.blockAlign)
        return wavFailure(QStringLiteral("it holds no sound"));

    WavDecoding decoded{WavDecoding::Outcome::Decoded, {}, {}};
    decoded.clip.sampleRate = AudioOutput::mixSampleRate;
    decoded.clip.channelCount = AudioOutput::mixChannelCount;
    decoded.clip.samples =
        convertSamples(readSamples(*chunks.data, format), format.channels, int(format.sampleRate),
                       AudioOutput::mixChannelCount, AudioOutput::mixSampleRate);
    return decoded;
}

WavDecoding decodeWavFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wavFailure(QStringLiteral("it cannot be read"));
    QByteArray bytes = file.read(riffHeaderSize);
    if (!isRiffWave(bytes))
        return {};
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        return wavFailure(QStringLiteral("it cannot be read"));
    WavDecoding decoded = decodeWavBytes(bytes);
    decoded.clip.source = path;
    return decoded;
}

} // namespace plumora
