#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"

#include <QtEndian>

namespace plumora {

namespace {

void appendLittleEndian32(QByteArray& bytes, std::uint32_t value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void appendLittleEndian16(QByteArray& bytes, std::uint16_t value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

} // namespace

QByteArray encodeWaveFile(const std::vector<std::int16_t>& samples, int sampleRate)
{
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = std::uint32_t(samples.size() * blockAlign);

    QByteArray bytes;
    bytes.reserve(qsizetype(44 + dataBytes));
    bytes.append("RIFF");
    appendLittleEndian32(bytes, 36 + dataBytes);
    bytes.append("WAVE");
    bytes.append("fmt ");
    appendLittleEndian32(bytes, 16);
    appendLittleEndian16(bytes, 1); // PCM
    appendLittleEndian16(bytes, channels);
    appendLittleEndian32(bytes, std::uint32_t(sampleRate));
    appendLittleEndian32(bytes, std::uint32_t(sampleRate) * blockAlign);
    appendLittleEndian16(bytes, blockAlign);
    appendLittleEndian16(bytes, bitsPerSample);
    bytes.append("data");
    appendLittleEndian32(bytes, dataBytes);
    for (const std::int16_t sample : samples)
        appendLittleEndian16(bytes, std::uint16_t(sample));
    return bytes;
}

} // namespace plumora
