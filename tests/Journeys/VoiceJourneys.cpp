// The voice agent kept warm: a signed-in user's conversation start is minted ahead, once; and a
// conversation on the voice chord with the agent on this machine, spoken to and answering.

#include "Journeys/Journey.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"

#include <QThread>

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
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    // Speech recognition's and the echo canceller's libraries load with the first conversation,
    // not with the program.
    EXPECT_FALSE(programMapsLibrary(QStringLiteral("libpocketsphinx"))) << "PocketSphinx loaded at launch";
    EXPECT_FALSE(programMapsLibrary(QStringLiteral("libwebrtc_audio_processing")))
        << "the echo canceller's library loaded at launch";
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
    // What was heard and what was said came from the modules loaded for them.
    EXPECT_TRUE(programMapsLibrary(QStringLiteral("libpocketsphinx")));
    EXPECT_TRUE(programMapsLibrary(QStringLiteral("libespeak-ng")));
    EXPECT_TRUE(programMapsLibrary(QStringLiteral("libwebrtc_audio_processing")));
    pressTheVoiceChord();
    quit();
}

// The conversation as a person sees it: the status while it connects, the words said and the
// answer kept in the chat history in that order, and the conversation ending on its own once
// nothing more is said (the next start is then minted ahead again).
TEST_F(VoiceJourney, ASpokenTurnIsKeptInTheChatAndSilenceEndsTheConversation)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const LocalSynthesizedSpeech said =
        LocalEspeakSynthesizer().synthesize(QStringLiteral("hello there"), {});

    pressTheVoiceChord();
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Connecting to Mochi...")));
    ASSERT_TRUE(
        waitForEventWith(QStringLiteral("realtime_voice_vad_ready"), "descriptor_source", "prewarmed"))
        << "the conversation started on the descriptor held for it";
    listenToTheSpeaker();
    ASSERT_TRUE(speakIntoTheMicrophone(encodeWaveFile(said.samples, said.sampleRate)));
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_turn_latency")))
        << "the agent answered with speech";
    EXPECT_TRUE(heardAtLeast(1.0)) << "the answer played on the speaker";
    EXPECT_FALSE(launchJournalHas(QStringLiteral("voice"), QStringLiteral("voice_base_prompt_missing")))
        << "the agent speaks with the companion's own prompt";
    // The figure in the conversation's talking beat, its words over its head.
    screenshot(QStringLiteral("voice-conversation-answer"));

    // About 15 s after the answer the conversation ends by itself and the next start is minted.
    const QString unspent =
        QStringLiteral("SELECT COUNT(*) FROM voice_agent_tokens WHERE companion_id = 'mochi'"
                       " AND expires_at > strftime('%Y-%m-%dT%H:%M:%fZ', 'now')");
    bool ended = false;
    for (int attempt = 0; attempt < 40 && !ended; ++attempt) {
        QThread::msleep(1000);
        const std::optional<QVariant> held = localBackendValue(unspent);
        ended = held && held->toInt() == 1;
    }
    EXPECT_TRUE(ended) << "the silent conversation ended and the next one is held";
    quit();

    const std::optional<QVariant> roles = localBackendValue(QStringLiteral(
        "SELECT group_concat(role, ',') FROM (SELECT json_extract(document, '$.role') AS role FROM rest_rows"
        " WHERE table_name = 'companion_chat_messages' ORDER BY json_extract(document, "
        "'$.local_sequence'))"));
    ASSERT_TRUE(roles);
    EXPECT_TRUE(roles->toString().contains(QStringLiteral("user,assistant")))
        << roles->toString().toStdString();
}

} // namespace
} // namespace plumora::testing
