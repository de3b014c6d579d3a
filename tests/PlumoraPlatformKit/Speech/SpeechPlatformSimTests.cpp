#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace plumora::testing {
namespace {

TEST(SimAudioCaptureBlocks, ArriveFromAnotherThreadOnlyWhileRunningWithATap)
{
    SimAudioCapture capture;
    capture.setInputFormat({16000, 2});
    auto stream = capture.makeStream();
    std::vector<qint64> frames;
    std::vector<std::thread::id> threads;
    stream->installTap(1024, [&](const AudioSampleBlock& block) {
        frames.push_back(block.frameCount);
        threads.push_back(std::this_thread::get_id());
    });
    capture.deliver({{0.1f, 0.2f}});
    EXPECT_TRUE(frames.empty());
    stream->start();
    capture.deliver({{0.1f, 0.2f, 0.3f, 0.4f}, {}});
    EXPECT_EQ(frames, (std::vector<qint64>{2, 0}));
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    stream->removeTap();
    capture.deliver({{0.1f, 0.2f}});
    EXPECT_EQ(frames.size(), 2u);
}

TEST(SimAudioCaptureBlocks, ScriptedStartFailureThrowsOnce)
{
    SimAudioCapture capture;
    capture.failNextStart(QStringLiteral("busy"));
    EXPECT_THROW(capture.makeStream()->start(), AudioCaptureError);
    auto stream = capture.makeStream();
    stream->start();
    EXPECT_TRUE(capture.isCapturing());
}

using SimSpeechClips = VirtualClockTest;

TEST_F(SimSpeechClips, PlayForTheirLengthOnTheClock)
{
    SimSpeechAudioPlayer player(clock);
    player.setClipLength(seconds(3));
    auto clip = player.makePlayer("bytes");
    QSignalSpy finished(clip.get(), &SpeechClipPlayer::finishedPlaying);
    ASSERT_TRUE(clip->play());
    advanceSeconds(2);
    EXPECT_DOUBLE_EQ(clip->currentTime(), 2.0);
    EXPECT_TRUE(clip->isPlaying());
    advanceSeconds(1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_THROW(player.makePlayer(QByteArray()), DecodeError);
}

TEST(SimSpeechRecognition, EnglishOnlyAndAvailabilityReachesEveryRecognizer)
{
    SimSpeechRecognitionEngine engine;
    EXPECT_EQ(engine.makeRecognizer(QLocale(QLocale::Japanese)), nullptr);
    auto recognizer = engine.makeRecognizer(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ASSERT_NE(recognizer, nullptr);
    QSignalSpy availability(recognizer.get(), &LocaleSpeechRecognizer::availabilityChanged);
    engine.setAvailable(false);
    engine.setAvailable(false);
    ASSERT_EQ(availability.count(), 1);
    EXPECT_FALSE(recognizer->isAvailable());
}

} // namespace
} // namespace plumora::testing
