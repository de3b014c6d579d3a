#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestMain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace plumora::testing {
namespace {

// Other tests of the program may touch audio first: the server must be up before them.
PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();

// The microphone and device facts against a private sound server whose default source is a
// silent null source.
class SpeechInputOnSoundServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        if (!PrivatePulseServer::shared(&error))
            GTEST_SKIP() << error.toStdString();
    }
};

TEST_F(SpeechInputOnSoundServer, CaptureDeliversBlocksOfTheTapsSizeOnItsOwnThread)
{
    DesktopAudioCapture capture;
    auto stream = capture.makeStream();
    EXPECT_EQ(stream->inputFormat(), (AudioCaptureFormat{16000, 1}));
    std::mutex lock;
    std::vector<qint64> frames;
    bool onMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    stream->installTap(1024, [&](const AudioSampleBlock& block) {
        std::lock_guard guard(lock);
        frames.push_back(block.frameCount);
        onMainThread = onMainThread || std::this_thread::get_id() == mainThread;
    });
    stream->start();
    EXPECT_TRUE(stream->isRunning());
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard guard(lock);
        return frames.size() >= 3;
    }));
    stream->stop();
    EXPECT_FALSE(stream->isRunning());
    std::lock_guard guard(lock);
    EXPECT_EQ(frames[0], 1024);
    EXPECT_FALSE(onMainThread);
}

TEST_F(SpeechInputOnSoundServer, DefaultInputIsTheNullSourceAttachedVirtually)
{
    DesktopAudioDeviceInfo devices;
    EXPECT_TRUE(devices.hasDefaultInputDevice());
    ASSERT_TRUE(waitUntil([&] { return devices.defaultInputDeviceID().has_value(); }));
    const auto facts = devices.inputDeviceFacts(*devices.defaultInputDeviceID());
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->transport, QStringLiteral("virtual"));
    EXPECT_EQ(facts->name, QStringLiteral("PlumoraTestMicrophone"));
    EXPECT_EQ(devices.inputDeviceFacts(9999), std::nullopt);
}

} // namespace
} // namespace plumora::testing
