// The voice agent kept warm: a signed-in user's conversation start is minted ahead, once; and a
// conversation on the voice chord with the agent on this machine, spoken to and answering.

#include "Journeys/Journey.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"

namespace plumora::testing {
namespace {

// The voice agent is on as the program ships.
class VoiceJourney : public Journey
{
};

TEST_F(VoiceJourney, SigningUpAndReopeningThePanelLeavesOneConversationStartForTheCompanion)
{
    signUpAndMeetTheCompanion();
    ASSERT_TRUE(openPanel());
    closePanel();
    quit();

    const QString forMochi = QStringLiteral(
        "SELECT COUNT(*) FROM voice_agent_tokens WHERE companion_id = 'mochi' AND lower(user_id) ="
        " (SELECT lower(id) FROM auth_users) AND expires_at > strftime('%Y-%m-%dT%H:%M:%fZ', 'now')");
    const std::optional<QVariant> held = localBackendValue(forMochi);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->toInt(), 1);
}

TEST_F(VoiceJourney, TheVoiceChordStartsAConversationThatAnswersWhatIsSaid)
{
    signUpAndMeetTheCompanion();
    const LocalSynthesizedSpeech said =
        LocalEspeakSynthesizer().synthesize(QStringLiteral("Hello there. How are you today?"), {});

    pressTheVoiceChord();
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")))
        << "the conversation reached the agent";
    listenToTheSpeaker();
    ASSERT_TRUE(speakIntoTheMicrophone(encodeWaveFile(said.samples, said.sampleRate)));

    // Without a chat model on this machine the agent says so, aloud, in a few sentences.
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_turn_latency")))
        << "the agent answered with speech";
    EXPECT_TRUE(heardAtLeast(2.0)) << "the answer played on the speaker";
    pressTheVoiceChord();
    quit();
}

} // namespace
} // namespace plumora::testing
