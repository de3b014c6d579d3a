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

// What the speech controller hears of a stop, and in which order against the player.
class RecordingSpeechPresentation
{
public:
    explicit RecordingSpeechPresentation(CompanionSpeechStateModel& speech,
                                         const RecordingSpeechPlayer& player)
    {
        QObject::connect(&speech, &CompanionSpeechStateModel::speechStopping, &receiver, [this, &player] {
            ++stoppings;
            playerStopsBeforeStopping = player.stops;
        });
        QObject::connect(&speech, &CompanionSpeechStateModel::poseRestoreRequested, &receiver,
                         [this](std::optional<CompanionSpeechSurface>,
                                const std::optional<CompanionAnimationPlayback>& playback) {
                             restored.push_back(playback);
                         });
    }
    QObject receiver;
    int stoppings = 0;
    int playerStopsBeforeStopping = -1;
    std::vector<std::optional<CompanionAnimationPlayback>> restored;
};

class SpeechStop : public VirtualClockTest
{
protected:
    RecordingSpeechPlayer player;
    CompanionSpeechStateModel speech{CompanionSpeechStateModel::Parts{.player = &player}};
    RecordingSpeechPresentation presentation{speech, player};
};

TEST_F(SpeechStop, NothingAudibleClearsTheBookkeepingButRestoresNoPose)
{
    QSignalSpy desktop(&speech, &CompanionSpeechStateModel::desktopIsSpeakingChanged);
    speech.beginSpeech({}, QStringLiteral("mouth_a"), QUuid::createUuid(), CompanionAnimationPlayback{});
    speech.stopCompanionSpeechPlayback(true);
    EXPECT_TRUE(presentation.restored.empty());
    EXPECT_EQ(presentation.stoppings, 1);
    EXPECT_EQ(presentation.playerStopsBeforeStopping, 0);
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
