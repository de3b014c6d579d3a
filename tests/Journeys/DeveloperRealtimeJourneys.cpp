// The developer tab's conversation gestures card with the developer switch on: its "Realtime"
// tile opens a voice conversation with the companion on the desktop, as the voice chord does.

#include "Journeys/DoruDevTabJourney.h"

namespace plumora::testing {
namespace {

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
    ASSERT_TRUE(openTheDevTab()) << "the developer tab never opened";
    ASSERT_TRUE(devItemInView(QStringLiteral("Realtime"))) << "no Realtime tile";
    screenshot(QStringLiteral("developer-realtime-tile"));
    ASSERT_TRUE(tapDevItem(QStringLiteral("Realtime")));
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")))
        << "the tile started no conversation";
    screenshot(QStringLiteral("developer-realtime-live"));
    EXPECT_GE(programRecordingStreams(), 1) << "the conversation records from the microphone";
    quit();
}

} // namespace
} // namespace plumora::testing
