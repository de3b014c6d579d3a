#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;

QString contractSound(const QString& name)
{
    return testing::buildPath(QStringLiteral("test-resources/CompanionPacks/Pebble/resources/") + name);
}

class SimAudio
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }
    AudioOutput& subject() { return m_output; }
    // Lets a voice reach its end.
    void playOut(AudioVoiceId voice) { m_output.finishVoice(voice); }

private:
    RealClock m_clock;
    SimAudioOutput m_output{m_clock};
};

// The real output: decoding through Qt Multimedia, the mix on the default device. Test machines
// usually have no sound server; then voices end at once, which is what playing out means there.
class DesktopAudio
{
public:
    static constexpr const char* name = "Desktop";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }
    AudioOutput& subject() { return m_output; }
    void playOut(AudioVoiceId) {}

private:
    RealClock m_clock;
    DesktopAudioOutput m_output{&m_clock};
};

template <typename Side> using AudioOutputContract = ContractTest<Side>;
using AudioSides = ::testing::Types<SimAudio, DesktopAudio>;
TYPED_TEST_SUITE(AudioOutputContract, AudioSides, testing::SideNames);

struct ContractLoad
{
    bool answered = false;
    std::shared_ptr<const AudioClip> clip;
    std::optional<IoError> problem;
};

AudioOutput::ClipLoaded contractRecord(ContractLoad& into)
{
    return [&into](std::shared_ptr<const AudioClip> clip, std::optional<IoError> problem) {
        into = {true, std::move(clip), std::move(problem)};
    };
}

TYPED_TEST(AudioOutputContract, LoadsAPackSoundInTheMixingFormatAfterTheCallReturns)
{
    QObject context;
    ContractLoad load;
    const QString path = contractSound(QStringLiteral("footstep.wav"));
    this->side->subject().loadClip(path, &context, contractRecord(load));
    EXPECT_FALSE(load.answered);
    ASSERT_TRUE(waitUntil([&] { return load.answered; }));
    ASSERT_TRUE(load.clip) << load.problem->what();
    EXPECT_EQ(load.clip->source, path);
    EXPECT_EQ(load.clip->sampleRate, AudioOutput::mixSampleRate);
    EXPECT_EQ(load.clip->channelCount, AudioOutput::mixChannelCount);
}

TYPED_TEST(AudioOutputContract, MissingAndEmptyFilesAnswerAProblemNamingTheFile)
{
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.wav"));
    QFile(empty).open(QIODevice::WriteOnly);
    for (const QString& path : {folder.filePath(QStringLiteral("missing.wav")), empty}) {
        QObject context;
        ContractLoad load;
        this->side->subject().loadClip(path, &context, contractRecord(load));
        ASSERT_TRUE(waitUntil([&] { return load.answered; }));
        EXPECT_FALSE(load.clip);
        ASSERT_TRUE(load.problem);
        EXPECT_EQ(load.problem->path(), path);
    }
}

TYPED_TEST(AudioOutputContract, VoiceThatPlaysOutIsReportedAndAStoppedOneIsNot)
{
    AudioOutput& output = this->side->subject();
    QSignalSpy finished(&output, &AudioOutput::voiceFinished);
    auto clip = std::make_shared<const AudioClip>(AudioClip{
        QStringLiteral("tick"), AudioOutput::mixSampleRate, AudioOutput::mixChannelCount, {9, 9, 9, 9}});
    const AudioVoiceId stopped = output.play(clip);
    const AudioVoiceId played = output.play(clip);
    EXPECT_NE(stopped, played);
    output.stop(stopped);
    EXPECT_FALSE(output.isPlaying(stopped));
    this->side->playOut(played);
    ASSERT_TRUE(waitUntil([&] { return finished.count() >= 1; }));
    EXPECT_EQ(finished.at(0).at(0).value<AudioVoiceId>(), played);
    EXPECT_FALSE(output.isPlaying(played));
    // Something after the stopped voice would have been reported: one more voice, played out.
    const AudioVoiceId last = output.play(clip);
    this->side->playOut(last);
    ASSERT_TRUE(waitUntil([&] { return finished.count() >= 2; }));
    EXPECT_EQ(finished.at(1).at(0).value<AudioVoiceId>(), last);
}

TEST(DesktopAudioOutputWithoutDevice, ReportsNoDeviceName)
{
    RealClock clock;
    DesktopAudioOutput output(&clock);
    if (!QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "this machine has an output device";
    EXPECT_TRUE(output.deviceName().isEmpty());
}

} // namespace
} // namespace plumora
