#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plumora;
using plumora::testing::waitUntil;

namespace {

QString generatedSound(const QString& name)
{
    return plumora::testing::buildPath(QStringLiteral("test-resources/CompanionPacks/Pebble/resources/") +
                                       name);
}

struct LoadResult
{
    bool answered = false;
    std::shared_ptr<const AudioClip> clip;
    std::optional<IoError> problem;
};

AudioOutput::ClipLoaded recordInto(LoadResult& result)
{
    return [&result](std::shared_ptr<const AudioClip> clip, std::optional<IoError> problem) {
        result = {true, std::move(clip), std::move(problem)};
    };
}

void writeSoundBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The real decoder on the generated pack's sounds: 22.05 kHz mono files come out in the mixing
// format, whole.
TEST(AudioFileDecoder, DecodesAPackSoundIntoTheMixingFormat)
{
    VirtualClock clock;
    QObject context;
    LoadResult result;
    const QString path = generatedSound(QStringLiteral("scubbaaa.wav"));
    QFile wav(path);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly)) << path.toStdString();
    const double seconds = double(wav.size() - 44) / (22050 * 2);

    decodeAudioFile(clock, path, &context, recordInto(result));
    EXPECT_FALSE(result.answered) << "answers after the call returns";
    ASSERT_TRUE(waitUntil([&] { return result.answered; }));
    ASSERT_TRUE(result.clip) << result.problem->what();
    EXPECT_EQ(result.clip->source, path);
    EXPECT_EQ(result.clip->sampleRate, AudioOutput::mixSampleRate);
    EXPECT_EQ(result.clip->channelCount, AudioOutput::mixChannelCount);
    EXPECT_NEAR(double(result.clip->frameCount()) / AudioOutput::mixSampleRate, seconds, 0.01);
    const auto loudest = std::max_element(result.clip->samples.begin(), result.clip->samples.end());
    EXPECT_GT(*loudest, 1000) << "the sound is not silence";
}

// A WAV encoding our own reader does not take still plays: Qt Multimedia decodes it.
TEST(AudioFileDecoder, HandsOtherWavEncodingsToQtMultimedia)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mulaw.wav"));
    // A tenth of a second of 8 kHz mono mu-law: a square wave, loud enough to tell from silence.
    QByteArray sound;
    for (int i = 0; i < 800; ++i)
        sound += (i / 20) % 2 ? '\x20' : '\xa0';
    QByteArray bytes("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x07\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data",
                     40);
    const std::uint32_t size = std::uint32_t(sound.size());
    bytes += QByteArray(reinterpret_cast<const char*>(&size), 4) + sound;
    writeSoundBytes(path, bytes);
    VirtualClock clock;
    QObject context;
    LoadResult result;
    decodeAudioFile(clock, path, &context, recordInto(result));
    ASSERT_TRUE(waitUntil([&] { return result.answered; }));
    ASSERT_TRUE(result.clip) << result.problem->what();
    EXPECT_NEAR(double(result.clip->frameCount()) / AudioOutput::mixSampleRate, 0.1, 0.01);
    const auto loudest = std::max_element(result.clip->samples.begin(), result.clip->samples.end());
    EXPECT_GT(*loudest, 1000) << "the sound is not silence";
}

struct BadFileCase
{
    const char* name;
    QByteArray bytes; // written to the file; null bytes: no file at all
    const char* reason;
};

class AudioFileDecoderBadFiles : public ::testing::TestWithParam<BadFileCase>
{
};

// Files the decoder cannot use answer a problem naming the file. Some (text, noise) the
// decoder never answers for; the time-out turns them into a problem too.
TEST_P(AudioFileDecoderBadFiles, AnswerAProblemNamingTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sound.wav"));
    if (!GetParam().bytes.isNull())
        writeSoundBytes(path, GetParam().bytes);
    VirtualClock clock;
    QObject context;
    LoadResult result;
    decodeAudioFile(clock, path, &context, recordInto(result), std::chrono::seconds(10));
    // Our WAV reader answers without a time-out; Qt's decoder, for what the reader passes on,
    // is watched from when it starts. Time passes while the answer is awaited.
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::seconds(1));
        return result.answered;
    }));
    EXPECT_FALSE(result.clip);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(result.problem->path(), path);
    EXPECT_NE(std::string(result.problem->what()).find(GetParam().reason), std::string::npos)
        << result.problem->what();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioFileDecoderBadFiles,
    ::testing::Values(BadFileCase{"missing", QByteArray(), "does not exist"},
                      BadFileCase{"empty", QByteArray(""), "is empty"},
                      BadFileCase{"text", QByteArray("this is not a sound\n"), "could not be decoded"},
                      BadFileCase{"truncatedHeader", QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16),
                                  "could not be decoded"},
                      BadFileCase{
                          "wavDataPastTheEnd",
                          QByteArray("RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00"
                                     "\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00"
                                     "data\xff\xff\x00\x00\x01\x02",
                                     46),
                          "\"data\" chunk runs past the end"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioFileDecoder, AnswersNothingOnceItsContextIsGone)
{
    VirtualClock clock;
    LoadResult result;
    auto context = std::make_unique<QObject>();
    decodeAudioFile(clock, generatedSound(QStringLiteral("hop.wav")), context.get(), recordInto(result));
    context.reset();
    LoadResult later;
    QObject other;
    decodeAudioFile(clock, generatedSound(QStringLiteral("land.wav")), &other, recordInto(later));
    ASSERT_TRUE(waitUntil([&] { return later.answered; }));
    EXPECT_FALSE(result.answered);
}

TEST(SimAudioOutput, RecordsWhatPlayedAndWhatStopped)
{
    VirtualClock clock;
    SimAudioOutput output(clock);
    QObject context;
    LoadResult result;
    output.loadClip(generatedSound(QStringLiteral("hop.wav")), &context, recordInto(result));
    EXPECT_FALSE(result.answered);
    clock.runDue();
    ASSERT_TRUE(result.clip);

    QSignalSpy finished(&output, &AudioOutput::voiceFinished);
    const AudioVoiceId first = output.play(result.clip);
    const AudioVoiceId second = output.play(result.clip);
    output.stop(first);
    output.stop(first);
    output.finishVoice(second);
    EXPECT_EQ(output.played().size(), 2u);
    EXPECT_EQ(output.played()[1],
              (SimAudioOutput::PlayedSound{second, generatedSound(QStringLiteral("hop.wav"))}));
    EXPECT_EQ(output.stopped(), std::vector<AudioVoiceId>{first});
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<AudioVoiceId>(), second);
    EXPECT_TRUE(output.playingSources().isEmpty());
}

TEST(SimAudioOutput, ScriptedAndMissingFilesAnswerProblems)
{
    VirtualClock clock;
    SimAudioOutput output(clock);
    QObject context;
    const QString hop = generatedSound(QStringLiteral("hop.wav"));
    output.failDecoding(hop, QStringLiteral("not a sound"));
    LoadResult scripted, missing;
    output.loadClip(hop, &context, recordInto(scripted));
    output.loadClip(QStringLiteral("/nonexistent/land.wav"), &context, recordInto(missing));
    clock.runDue();
    ASSERT_TRUE(scripted.problem);
    EXPECT_STREQ(scripted.problem->what(), "not a sound");
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->path(), QStringLiteral("/nonexistent/land.wav"));
}

} // namespace
