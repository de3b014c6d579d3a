#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"

#include "PlumoraApp/Speech/SpeechTestSupport.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class SpeechPlayback : public VirtualClockTest
{
protected:
    // Each clip's completions, in the order they came.
    std::function<void(bool)> recordInto(std::vector<bool>& calls)
    {
        return [&calls](bool playedToEnd) { calls.push_back(playedToEnd); };
    }

    SpeechDiagnostics diagnostics;
    SimSpeechAudioPlayer player{clock};
    CompanionSpeechPlaybackController controller{{.player = player, .diagnostics = &diagnostics.store()}};
};

TEST_F(SpeechPlayback, ClipPlayedToItsEndCompletesOnceWithTrueAtTheVoiceVolume)
{
    player.setClipLength(seconds(2));
    std::vector<bool> calls;
    controller.play("clip", recordInto(calls));
    ASSERT_NE(controller.audioPlayer(), nullptr);
    EXPECT_FLOAT_EQ(controller.audioPlayer()->volume(), 0.82f);
    advanceSeconds(1.5);
    EXPECT_TRUE(controller.isAudioPlaying());
    EXPECT_DOUBLE_EQ(controller.audioPlayer()->currentTime(), 1.5);
    advanceSeconds(0.5);
    deliverQueuedCalls();
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(controller.audioPlayer(), nullptr);
    EXPECT_FALSE(controller.isAudioPlaying());
}

TEST_F(SpeechPlayback, NewVolumeIsGivenToTheNextClip)
{
    controller.setOutputVolume(0.4f);
    controller.play("clip", nullptr);
    EXPECT_FLOAT_EQ(player.lastPlayer()->volume(), 0.4f);
}

TEST_F(SpeechPlayback, ReplacingAClipCompletesTheOldOneWithFalseAndIgnoresItsLateFinish)
{
    std::vector<bool> first;
    std::vector<bool> second;
    controller.play("first", recordInto(first));
    SimSpeechClipPlayer* old = player.lastPlayer();
    // The old clip's end is already on its way when it is replaced.
    old->endUnsuccessfully();
    controller.play("second", recordInto(second));
    deliverQueuedCalls();
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(controller.isAudioPlaying());
    advanceSeconds(1);
    deliverQueuedCalls();
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(SpeechPlayback, StopCompletesWithFalseAndAFinishFromTheStoppedPlayerIsIgnored)
{
    std::vector<bool> calls;
    controller.play("clip", recordInto(calls));
    player.lastPlayer()->endUnsuccessfully();
    controller.stop();
    EXPECT_EQ(calls, std::vector<bool>{false});
    deliverQueuedCalls();
    EXPECT_EQ(calls, std::vector<bool>{false});
    // Idle: stopping again calls nobody.
    controller.stop();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SpeechPlayback, DecodingFailureCompletesWithFalseAndIsRecordedAsAWarning)
{
    std::vector<bool> calls;
    controller.play("clip", recordInto(calls));
    player.lastPlayer()->failDecoding(QStringLiteral("corrupt frame"));
    deliverQueuedCalls();
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(controller.audioPlayer(), nullptr);
    const auto events = diagnostics.sink.named(QStringLiteral("audio_decode_error"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(events[0].category, QStringLiteral("tts"));
    EXPECT_FALSE(events[0].metadata.has_value());
}

TEST_F(SpeechPlayback, AudioThePlayerCannotOpenThrowsItsErrorAndNeverCompletes)
{
    std::vector<bool> earlier;
    controller.play("earlier", recordInto(earlier));
    std::vector<bool> calls;
    player.failNextPlayer(QStringLiteral("not audio"));
    EXPECT_THROW(controller.play("junk", recordInto(calls)), DecodeError);
    EXPECT_EQ(earlier, std::vector<bool>{false});
    EXPECT_EQ(controller.audioPlayer(), nullptr);
    advanceSeconds(5);
    deliverQueuedCalls();
    EXPECT_TRUE(calls.empty());
    const auto events = diagnostics.sink.named(QStringLiteral("audio_player_init_failed"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, PlumoraDiagnosticsLogLevel::error);
    EXPECT_EQ(events[0].category, QStringLiteral("tts"));
}

TEST_F(SpeechPlayback, PlayerThatRefusesToStartThrowsUnableToStartPlayback)
{
    std::vector<bool> calls;
    player.refuseNextStart();
    try {
        controller.play("clip", recordInto(calls));
        FAIL() << "expected a playback failure";
    } catch (const CompanionSpeechPlaybackController::PlaybackFailure& failure) {
        EXPECT_EQ(failure.error(), CompanionSpeechPlaybackController::PlaybackError::unableToStartPlayback);
        EXPECT_EQ(failure.description(), QStringLiteral("Fablewisp couldn't start audio playback."));
    }
    EXPECT_EQ(controller.audioPlayer(), nullptr);
    controller.stop();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(diagnostics.sink.named(QStringLiteral("audio_playback_start_failed")).size(), 1u);
}

TEST_F(SpeechPlayback, DestroyingTheControllerDropsTheCompletionWithoutACall)
{
    std::vector<bool> calls;
    auto owned = std::make_unique<CompanionSpeechPlaybackController>(
        CompanionSpeechPlaybackController::Parts{.player = player, .diagnostics = nullptr});
    owned->play("clip", recordInto(calls));
    owned.reset();
    advanceSeconds(2);
    deliverQueuedCalls();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SpeechPlayback, StoppingTheCompanionsSpeechStopsTheClip)
{
    CompanionSpeechPlaybackController controller(
        CompanionSpeechPlaybackController::Parts{.player = player, .diagnostics = nullptr});
    CompanionSpeechStateModel speech(CompanionSpeechStateModel::Parts{.player = &controller});
    std::vector<bool> calls;
    controller.play("clip", recordInto(calls));
    speech.stopCompanionSpeechPlayback(false);
    EXPECT_EQ(calls, std::vector<bool>{false});
}

} // namespace
} // namespace plumora::testing
