// The developer tab's conversation gestures card with the developer switch on: its "Realtime"
// tile opens a voice conversation with the companion on the desktop, as the voice chord does.

#include "Journeys/DoruDevTabJourney.h"

namespace plumora::testing {
namespace {

// Notches down from the tab's top that bring the gestures card's last row up, and its
// "Realtime" tile there, from the panel's bottom-left.
inline constexpr int kRealtimeNotchesDownToTheTile = 43;
inline constexpr QPoint kRealtimeTileFromBottomLeft(306, 205);

class DeveloperRealtimeJourney : public DoruDevTabJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment = DoruDevTabJourney::extraProgramEnvironment();
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        return environment;
    }
};

TEST_F(DeveloperRealtimeJourney, TheRealtimeTileStartsAVoiceConversationWithTheCompanion)
{
    ASSERT_TRUE(returnToTheSettings()) << "the settings did not show";
    const std::optional<QRect> dev = openTheDevTab(kRealtimeNotchesDownToTheTile);
    ASSERT_TRUE(dev) << "the developer tab never opened";
    screenshot(QStringLiteral("developer-realtime-tile"));
    m_hands->click(QPoint(dev->left() + kRealtimeTileFromBottomLeft.x(),
                          dev->bottom() - kRealtimeTileFromBottomLeft.y()));
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")))
        << "the tile started no conversation";
    screenshot(QStringLiteral("developer-realtime-live"));
    EXPECT_GE(programRecordingStreams(), 1) << "the conversation records from the microphone";
    quit();
}

} // namespace
} // namespace plumora::testing
