#include "PlumoraApp/Speech/CompanionSpeechPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class RecordingSpeechPlayer : public CompanionSpeechPlayer
{
public:
    bool isAudioPlaying() const override { return playing; }
    void stop() override
    {
        playing = false;
        ++stops;
    }
    bool playing = false;
    int stops = 0;
};

class RecordingSpeechPresentation : public CompanionSpeechPresentation
{
public:
    void clearSpeechMouthTrackIfNeeded() override { ++mouthClears; }
    void stopConversationOverlayBeat() override { ++beatStops; }
    void restoreCompanionPoseAfterSpeechIfPossible(
        std::optional<CompanionSpeechSurface>,
        const std::optional<CompanionAnimationPlayback>& playback) override
    {
        restored.push_back(playback);
    }
    int mouthClears = 0;
    int beatStops = 0;
    std::vector<std::optional<CompanionAnimationPlayback>> restored;
};

class SpeechStop : public VirtualClockTest
{
protected:
    void SetUp() override
    {
        speech.setPlayer(&player);
        speech.setPresentation(&presentation);
    }
    CompanionSpeechStateModel speech;
    RecordingSpeechPlayer player;
    RecordingSpeechPresentation presentation;
};

TEST_F(SpeechStop, NothingAudibleClearsTheBookkeepingButRestoresNoPose)
{
    QSignalSpy desktop(&speech, &CompanionSpeechStateModel::desktopIsSpeakingChanged);
    speech.beginSpeech({}, QStringLiteral("mouth_a"), QUuid::createUuid(), CompanionAnimationPlayback{});
    speech.stopCompanionSpeechPlayback(true);
    EXPECT_TRUE(presentation.restored.empty());
    EXPECT_EQ(presentation.mouthClears, 1);
    EXPECT_EQ(presentation.beatStops, 1);
    EXPECT_EQ(player.stops, 1);
    EXPECT_TRUE(speech.activeSpeechMouthAnimationName().isEmpty());
    EXPECT_FALSE(speech.activeSpeechPlaybackID().has_value());
    EXPECT_FALSE(speech.activeSpeechRestorePlayback().has_value());
    EXPECT_EQ(desktop.count(), 0);
}

TEST_F(SpeechStop, SpeakingRestoresThePoseItInterrupted)
{
    bool mouthMoved = false;
    const CompanionAnimationPlayback before{QStringLiteral("idle"), true, {}, {}, QStringLiteral("happy")};
    speech.beginSpeech(startTask(clock, nullptr, QStringLiteral("mouth"),
                                 [&](TaskContext context) -> QCoro::Task<> {
                                     co_await context.sleep(seconds(1));
                                     mouthMoved = true;
                                 }),
                       QStringLiteral("mouth_a"), QUuid::createUuid(), before);
    speech.setNotchIsSpeaking(true);

    speech.stopCompanionSpeechPlayback(true);
    advanceSeconds(2);

    EXPECT_FALSE(mouthMoved);
    EXPECT_FALSE(speech.notchIsSpeaking());
    ASSERT_EQ(presentation.restored.size(), 1u);
    EXPECT_EQ(presentation.restored.front(), before);
}

TEST_F(SpeechStop, AudioStillPlayingCountsAsSpeakingButRestoringCanBeDeclined)
{
    player.playing = true;
    speech.stopCompanionSpeechPlayback(false);
    EXPECT_TRUE(presentation.restored.empty());
    player.playing = true;
    speech.stopCompanionSpeechPlayback(true);
    EXPECT_EQ(presentation.restored.size(), 1u);
}

} // namespace
} // namespace plumora::testing
