#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechAudioPlayer.h"

#include "PlumoraApp/Speech/SpeechTestSupport.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/TestMain.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Other tests of the program may touch audio first: the server must be up before them.
PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();

QByteArray speechFixture(const QString& name)
{
    QFile file(fixturePath(QStringLiteral("speech/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The desktop player on a private sound server with a null sink.
class SpeechPlaybackOnSoundServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        if (!PrivatePulseServer::shared(&error))
            GTEST_SKIP() << error.toStdString();
        platform = std::make_unique<DesktopSpeechAudioPlayer>();
        controller =
            std::make_unique<CompanionSpeechPlaybackController>(CompanionSpeechPlaybackController::Parts{
                .player = *platform, .diagnostics = &diagnostics.store()});
    }

    SpeechDiagnostics diagnostics;
    std::unique_ptr<DesktopSpeechAudioPlayer> platform;
    std::unique_ptr<CompanionSpeechPlaybackController> controller;
};

TEST_F(SpeechPlaybackOnSoundServer, ClipPlaysToItsEndAndCompletesWithTrue)
{
    std::optional<bool> result;
    controller->play(speechFixture(QStringLiteral("short-tone.wav")),
                     [&](bool playedToEnd) { result = playedToEnd; });
    EXPECT_TRUE(controller->isAudioPlaying());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(controller->audioPlayer(), nullptr);
}

TEST_F(SpeechPlaybackOnSoundServer, StoppingHalfWayCompletesWithFalse)
{
    std::optional<bool> result;
    controller->play(speechFixture(QStringLiteral("long-tone.wav")),
                     [&](bool playedToEnd) { result = playedToEnd; });
    ASSERT_TRUE(waitUntil([&] { return controller->audioPlayer()->currentTime() > 0.2; }));
    controller->stop();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    // Nothing more comes from the stopped clip: a clip played after it completes alone.
    std::optional<bool> next;
    controller->play(speechFixture(QStringLiteral("short-tone.wav")),
                     [&](bool playedToEnd) { next = playedToEnd; });
    ASSERT_TRUE(waitUntil([&] { return next.has_value(); }));
    EXPECT_TRUE(*next);
    EXPECT_FALSE(*result);
}

TEST_F(SpeechPlaybackOnSoundServer, BytesThatAreNotAudioThrowAndAreRecorded)
{
    bool called = false;
    EXPECT_THROW(
        controller->play(speechFixture(QStringLiteral("not-audio.mp3")), [&](bool) { called = true; }),
        DecodeError);
    EXPECT_THROW(controller->play(QByteArray(), [&](bool) { called = true; }), DecodeError);
    EXPECT_FALSE(called);
    EXPECT_EQ(diagnostics.sink.named(QStringLiteral("audio_player_init_failed")).size(), 2u);
}

} // namespace
} // namespace plumora::testing
