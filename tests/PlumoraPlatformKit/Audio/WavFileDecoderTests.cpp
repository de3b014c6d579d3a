#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"
#include "PlumoraPlatformKit/Audio/WavFileDecoder.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"

#include <QAudioDecoder>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <gmock/gmock.h>

#include <cmath>

using namespace plumora;
using Outcome = WavDecoding::Outcome;

namespace {

// Little-endian bytes of a value, as WAV files hold them.
template <typename T> QByteArray le(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray bytes = QByteArray(id, 4) + le<std::uint32_t>(std::uint32_t(body.size())) + body;
    return body.size() % 2 ? bytes + '\0' : bytes;
}

// A chunk whose header claims `size` bytes, whatever follows it.
QByteArray chunkClaiming(const char* id, std::uint32_t size, const QByteArray& body)
{
    return QByteArray(id, 4) + le(size) + body;
}

QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le<std::uint32_t>(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
               std::optional<std::uint16_t> blockAlign = std::nullopt)
{
    const std::uint16_t align = blockAlign.value_or(std::uint16_t(channels * bits / 8));
    return chunk("fmt ",
                 le(tag) + le(channels) + le(rate) + le<std::uint32_t>(rate * align) + le(align) + le(bits));
}

constexpr char pcmGuidSuffix[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

QByteArray extensibleFmt(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                         std::uint16_t bits, QByteArray guidSuffix = QByteArray(pcmGuidSuffix, 14))
{
    const std::uint16_t align = std::uint16_t(channels * bits / 8);
    return chunk("fmt ", le<std::uint16_t>(0xFFFE) + le(channels) + le(rate) +
                             le<std::uint32_t>(rate * align) + le(align) + le(bits) + le<std::uint16_t>(22) +
                             le(bits) + le<std::uint32_t>(0x3) + le(subFormat) + guidSuffix);
}

template <typename T> QByteArray samples(std::initializer_list<T> values)
{
    QByteArray bytes;
    for (T value : values)
        bytes += le(value);
    return bytes;
}

QByteArray pcm24(std::initializer_list<std::int32_t> values)
{
    QByteArray bytes;
    for (std::int32_t value : values)
        bytes += le(value).first(3);
    return bytes;
}

// 48 kHz stereo, the mixing format, so rows show the decoding without resampling.
constexpr std::uint32_t mixRate = AudioOutput::mixSampleRate;
static_assert(AudioOutput::mixChannelCount == 2, "the expected samples below are stereo");

WavDecoding decodeFile(const QByteArray& bytes, QString* pathOut = nullptr)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (pathOut)
        *pathOut = path;
    return decodeWavFile(path);
}

struct DecodedCase
{
    const char* name;
    QByteArray bytes;
    std::vector<std::int16_t> expected; // in the mixing format
};

class WavFileDecoderReads : public ::testing::TestWithParam<DecodedCase>
{
};

TEST_P(WavFileDecoderReads, TheSamplesInTheMixingFormat)
{
    QString path;
    const WavDecoding decoded = decodeFile(GetParam().bytes, &path);
    ASSERT_EQ(decoded.outcome, Outcome::Decoded) << decoded.problem.toStdString();
    EXPECT_EQ(decoded.clip.source, path);
    EXPECT_EQ(decoded.clip.sampleRate, AudioOutput::mixSampleRate);
    EXPECT_EQ(decoded.clip.channelCount, AudioOutput::mixChannelCount);
    EXPECT_THAT(decoded.clip.samples, ::testing::ElementsAreArray(GetParam().expected));
}

const QByteArray stereo16 = samples<std::int16_t>({1000, -1000, 32767, -32768});

INSTANTIATE_TEST_SUITE_P(
    Cases, WavFileDecoderReads,
    ::testing::Values(
        DecodedCase{"pcm16StereoIsExact",
                    riff(fmt(1, 2, mixRate, 16) + chunk("data", stereo16)),
                    {1000, -1000, 32767, -32768}},
        DecodedCase{"pcm8IsUnsigned",
                    riff(fmt(1, 1, mixRate, 8) + chunk("data", QByteArray("\x00\x80\xff", 3))),
                    {-32768, -32768, 0, 0, 32512, 32512}},
        DecodedCase{"pcm24IsSigned",
                    riff(fmt(1, 1, mixRate, 24) + chunk("data", pcm24({0x7FFFFF, -0x800000, 0x100}))),
                    {32767, 32767, -32768, -32768, 1, 1}},
        DecodedCase{
            "pcm32",
            riff(fmt(1, 1, mixRate, 32) + chunk("data", samples<std::int32_t>({0x40000000, -0x40000000}))),
            {16384, 16384, -16384, -16384}},
        DecodedCase{
            "float32ClipsAndSilencesNaN",
            riff(fmt(3, 1, mixRate, 32) + chunk("data", samples<float>({0.5f, -2.0f, std::nanf("")}))),
            {16384, 16384, -32768, -32768, 0, 0}},
        DecodedCase{"extensiblePcm",
                    riff(extensibleFmt(1, 2, mixRate, 16) + chunk("data", stereo16)),
                    {1000, -1000, 32767, -32768}},
        DecodedCase{"extensibleFloat",
                    riff(extensibleFmt(3, 2, mixRate, 32) + chunk("data", samples<float>({0.25f, -0.25f}))),
                    {8192, -8192}},
        // An odd-sized chunk is followed by a pad byte; reading it as the next header would
        // lose the format.
        DecodedCase{"unknownChunksAndPadBytesAreSkipped",
                    riff(chunk("LIST", "abc") + fmt(1, 2, mixRate, 16) + chunk("junk", "12345") +
                         chunk("data", stereo16)),
                    {1000, -1000, 32767, -32768}},
        DecodedCase{"dataBeforeFormat",
                    riff(chunk("data", stereo16) + fmt(1, 2, mixRate, 16)),
                    {1000, -1000, 32767, -32768}},
        DecodedCase{
            "aBrokenChunkAfterTheDataIsNotRead",
            riff(fmt(1, 2, mixRate, 16) + chunk("data", stereo16) + chunkClaiming("LIST", 0xFFFFFFFF, "x")),
            {1000, -1000, 32767, -32768}},
        DecodedCase{"aPartialLastFrameIsDropped",
                    riff(fmt(1, 2, mixRate, 16) + chunk("data", stereo16 + QByteArray("\x01\x02\x03", 3))),
                    {1000, -1000, 32767, -32768}},
        DecodedCase{"threeChannelsGiveTheFrontPair",
                    riff(fmt(1, 3, mixRate, 16) + chunk("data", samples<std::int16_t>({1, 2, 3, 4, 5, 6}))),
                    {1, 2, 4, 5}},
        DecodedCase{"otherRatesAreResampled",
                    riff(fmt(1, 1, mixRate / 2, 16) + chunk("data", samples<std::int16_t>({0, 1000}))),
                    {0, 0, 500, 500, 1000, 1000, 1000, 1000}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedCase
{
    const char* name;
    QByteArray bytes;
    const char* reason;
};

class WavFileDecoderRejects : public ::testing::TestWithParam<FailedCase>
{
};

// Broken files say what is wrong; sizes in them that run past the end (up to 4 GiB) are never
// allocated.
TEST_P(WavFileDecoderRejects, ABrokenFileWithItsReason)
{
    const WavDecoding decoded = decodeFile(GetParam().bytes);
    ASSERT_EQ(decoded.outcome, Outcome::Failed);
    EXPECT_THAT(decoded.problem.toStdString(), ::testing::HasSubstr("could not be decoded"));
    EXPECT_THAT(decoded.problem.toStdString(), ::testing::HasSubstr(GetParam().reason));
    EXPECT_TRUE(decoded.clip.samples.empty());
}

const QByteArray monoFmt = fmt(1, 1, mixRate, 16);

INSTANTIATE_TEST_SUITE_P(
    Cases, WavFileDecoderRejects,
    ::testing::Values(
        FailedCase{"onlyTheRiffHeader", riff({}), "no format chunk"},
        FailedCase{"cutInAChunkHeader", riff(QByteArray("fmt ", 4)), "no format chunk"},
        FailedCase{"cutInTheFormat", riff(monoFmt.first(20)), "\"fmt \" chunk runs past the end"},
        FailedCase{"dataSizePastTheEnd", riff(monoFmt + chunkClaiming("data", 0xFFFFFFFF, "\x01\x02")),
                   "\"data\" chunk runs past the end"},
        FailedCase{"unprintableChunkName", riff(chunkClaiming("\x01\x02\x03\x04", 100, {})),
                   "\"????\" chunk"},
        FailedCase{"noData", riff(monoFmt), "no data chunk"},
        FailedCase{"formatTooShort", riff(chunk("fmt ", QByteArray(14, '\1')) + chunk("data", "ab")),
                   "cut short"},
        FailedCase{"extensibleTooShort",
                   riff(chunk("fmt ", extensibleFmt(1, 1, mixRate, 16).sliced(8, 18)) + chunk("data", "ab")),
                   "extensible format chunk is cut short"},
        FailedCase{"zeroChannels", riff(fmt(1, 0, mixRate, 16, 2) + chunk("data", "ab")), "no channels"},
        FailedCase{"zeroRate", riff(fmt(1, 1, 0, 16) + chunk("data", "ab")), "sample rate of 0 Hz"},
        FailedCase{"absurdRate", riff(fmt(1, 1, 4000000000u, 16) + chunk("data", "ab")), "impossible"},
        FailedCase{"blockAlignmentTooSmall", riff(fmt(1, 2, mixRate, 16, 1) + chunk("data", "ab")),
                   "block alignment"},
        FailedCase{"blockAlignmentHuge", riff(fmt(1, 1, mixRate, 16, 65535) + chunk("data", "ab")),
                   "block alignment"},
        FailedCase{"emptyData", riff(monoFmt + chunk("data", {})), "holds no sound"},
        FailedCase{"lessThanOneFrame", riff(fmt(1, 2, mixRate, 16) + chunk("data", "ab")), "holds no sound"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OtherEncodingCase
{
    const char* name;
    QByteArray bytes;
};

class WavFileDecoderLeaves : public ::testing::TestWithParam<OtherEncodingCase>
{
};

// What the reader does not take is left to the general decoder, not called broken.
TEST_P(WavFileDecoderLeaves, OtherEncodingsToTheGeneralDecoder)
{
    EXPECT_EQ(decodeFile(GetParam().bytes).outcome, Outcome::NotReadHere);
}

const QByteArray someData = chunk("data", QByteArray(64, '\x11'));

INSTANTIATE_TEST_SUITE_P(
    Cases, WavFileDecoderLeaves,
    ::testing::Values(OtherEncodingCase{"notRiff", "ID3\x03 an mp3 file, say"},
                      OtherEncodingCase{"shorterThanARiffHeader", "RIFF"},
                      OtherEncodingCase{"bigEndianRifx", "RIFX" + riff(monoFmt + someData).sliced(4)},
                      OtherEncodingCase{"riffButNotWave", "RIFF" + le<std::uint32_t>(4) + "AVI "},
                      OtherEncodingCase{"adpcm", riff(fmt(2, 1, 22050, 4, 256) + someData)},
                      OtherEncodingCase{"muLaw", riff(fmt(7, 1, 8000, 8) + someData)},
                      OtherEncodingCase{"float64", riff(fmt(3, 1, mixRate, 64) + someData)},
                      OtherEncodingCase{"pcm12", riff(fmt(1, 1, mixRate, 12, 2) + someData)},
                      OtherEncodingCase{"extensibleAdpcm", riff(extensibleFmt(2, 1, mixRate, 16) + someData)},
                      OtherEncodingCase{
                          "extensibleUnknownGuid",
                          riff(extensibleFmt(1, 1, mixRate, 16, QByteArray(14, '\x5a')) + someData)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavFileDecoder, AnUnreadableFileFails)
{
    const WavDecoding decoded = decodeWavFile(QStringLiteral("/nonexistent/sound.wav"));
    EXPECT_EQ(decoded.outcome, Outcome::Failed);
    EXPECT_THAT(decoded.problem.toStdString(), ::testing::HasSubstr("cannot be read"));
}

QString packSound(const QString& name)
{
    return plumora::testing::buildPath(QStringLiteral("test-resources/CompanionPacks/Pebble/resources/") +
                                       name);
}

// Qt Multimedia's decoder on the same file, into the mixing format.
std::vector<std::int16_t> decodeWithQt(const QString& path)
{
    QAudioDecoder decoder;
    QAudioFormat format;
    format.setSampleRate(AudioOutput::mixSampleRate);
    format.setChannelCount(AudioOutput::mixChannelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    std::vector<std::int16_t> out;
    bool done = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        const auto* data = buffer.constData<std::int16_t>();
        out.insert(out.end(), data, data + buffer.sampleCount());
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { done = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&] { done = true; });
    decoder.start();
    EXPECT_TRUE(plumora::testing::waitUntil([&] { return done; }));
    return out;
}

// The pack generator's sounds (22.05 kHz mono 16-bit), as the program plays them: the file's
// own samples on both channels where an output frame falls on an input one, lasting as long as
// the file, and the same sound Qt Multimedia's decoder makes of it (which, on its FFmpeg backend,
// puts mono at -3 dB on each channel, so the shapes are compared, not the levels).
TEST(WavFileDecoder, APackSoundDecodesAsQtMultimediaDecodesIt)
{
    const QString path = packSound(QStringLiteral("scubbaaa.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    const WavDecoding decoded = decodeWavBytes(bytes);
    ASSERT_EQ(decoded.outcome, Outcome::Decoded) << decoded.problem.toStdString();
    const std::vector<std::int16_t>& ours = decoded.clip.samples;

    const auto* input = reinterpret_cast<const std::int16_t*>(bytes.constData() + 44);
    const qsizetype inputFrames = (bytes.size() - 44) / 2;
    EXPECT_EQ(qsizetype(ours.size()), 2 * ((inputFrames * 48000 + 11025) / 22050));
    // 147 input frames are 320 output frames at these rates.
    for (qsizetype frame = 0; frame < inputFrames; frame += 147) {
        const std::size_t at = std::size_t(frame / 147 * 320) * 2;
        ASSERT_LT(at + 1, ours.size());
        EXPECT_EQ(ours[at], qFromLittleEndian(input[frame])) << "input frame " << frame;
        EXPECT_EQ(ours[at + 1], ours[at]);
    }

    selectMediaBackend();
    const std::vector<std::int16_t> qt = decodeWithQt(path);
    ASSERT_FALSE(qt.empty());
    EXPECT_NEAR(double(ours.size()), double(qt.size()), 2 * 2.0 * 48000 / 1000) << "within two milliseconds";
    double both = 0, oursSquared = 0, qtSquared = 0;
    for (std::size_t i = 0; i < std::min(ours.size(), qt.size()); ++i) {
        both += double(ours[i]) * qt[i];
        oursSquared += double(ours[i]) * ours[i];
        qtSquared += double(qt[i]) * qt[i];
    }
    EXPECT_GT(both / std::sqrt(oursSquared * qtSquared), 0.999) << "the same sound, in step";
}

} // namespace
