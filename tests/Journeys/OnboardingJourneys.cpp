// The onboarding as a person meets it: a new person's first minute (the panel opens itself on the
// sign-in form, and the account made there brings the companion), the tour played again from the
// settings page, and the replay a developer starts with its switch: after the stored profile has
// loaded, the finished onboarding is forgotten and the companion is prepared for it again.

#include "Journeys/Journey.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {

// In the settings page with its configurations section open, from the panel's top-left corner:
// the Redo Onboarding tile under Lock to Nook.
constexpr QPoint redoOnboardingTileFromTop(220, 580);

class OnboardingReplayJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_ONBOARDING_REPLAY_ON_LAUNCH"), QStringLiteral("1"));
        return environment;
    }
};

TEST_F(OnboardingReplayJourney, TheSwitchReplaysTheOnboardingOnceTheProfileHasLoaded)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    // Start-up's own lines: the launch journal, not a step's.
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"), QStringLiteral("Sign in to test onboarding"));
        },
        stepTimeout))
        << "a guest's replay did not ask for a sign-in";
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    closePanel();
    ASSERT_TRUE(waitForCompanion());

    ASSERT_NO_FATAL_FAILURE(relaunch());
    EXPECT_TRUE(waitForCompanion(launchTimeout)) << "the companion did not come back for the replay";
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"), QStringLiteral(" onboarding")) &&
                   launchJournalHas(QStringLiteral("status"), QStringLiteral("Preparing "));
        },
        stepTimeout))
        << "the replay did not prepare the companion";
    quit();
    const Json defaults = readDefaults();
    const Json completed = defaults.value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_TRUE(completed.contains(accountUserKey())) << defaults.dump();
    EXPECT_FALSE(completed.at(accountUserKey()).get<bool>())
        << "the replay did not forget the finished onboarding";
}

// A fresh home: nothing but the tray icon would tell a new person what to do, so the panel opens
// itself on the sign-in form with a line that says what it leads to.
TEST_F(Journey, TheFirstMinuteOpensThePanelOnTheSignInFormAndTheAccountBringsTheCompanion)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    EXPECT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"), QStringLiteral("Sign in to start onboarding"));
        },
        stepTimeout))
        << "the panel did not ask for a sign-in";
    EXPECT_FALSE(companionShown()) << "a guest has no companion on the desktop";
    screenshot(QStringLiteral("onboarding-first-minute"));

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT count(*) FROM auth_users"))->toInt(), 1);
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT email FROM auth_users"))->toString(), m_account.email);
}

// Settings → Configurations → Redo Onboarding with the companion in the top panel: the panel
// closes, the companion comes down to the desktop, the tour plays its lines and waits on the
// voice hotkey; played to that hand-off, it counts as done again.
TEST_F(Journey, RedoOnboardingBringsTheCompanionDownAndPreparesTheTour)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
        << "the companion did not go to the top panel";
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(configurationsHeaderFromTop));
    screenshot(QStringLiteral("onboarding-redo-tile"));
    clickInPanel(redoOnboardingTileFromTop);
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Preparing Mochi onboarding")))
        << "the tour was not prepared";
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, stepTimeout)) << "the panel stayed open";
    EXPECT_TRUE(waitForFigureBelowTopPanel()) << "the companion did not come down";
    screenshot(QStringLiteral("onboarding-redo-arrival"));
    // High up under the clouds, a pause, down to the floor, its lines, then the voice hint.
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Ctrl + Alt lets Mochi hear you")))
        << "the tour did not end on the voice hotkey";
    // Parked: the line is over and the ask stays alone on the card.
    waitUntil([] { return false; }, std::chrono::milliseconds(3000));
    screenshot(QStringLiteral("onboarding-redo-voice-hint"));
    ASSERT_NO_FATAL_FAILURE(quit());
    const Json completed = readDefaults().value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_TRUE(completed.contains(accountUserKey())) << completed.dump();
    EXPECT_TRUE(completed.at(accountUserKey()).get<bool>()) << "the tour played to its hand-off is not done";
}

// The onboarding parked on the voice hint ends in the first voice conversation: the chord takes the
// hint away, what is said first answers the line Mochi ended on (the agent's model is told so), and
// once that conversation is over the onboarding counts as done.
TEST_F(Journey, TheFirstVoiceConversationAfterTheReplayTakesTheHintAwayAndFinishesTheOnboarding)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(configurationsHeaderFromTop));
    clickInPanel(redoOnboardingTileFromTop);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Ctrl + Alt lets Mochi hear you")))
        << "the replay did not end on the voice hotkey";

    pressTheVoiceChord();
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")))
        << "the conversation reached the agent";
    screenshot(QStringLiteral("onboarding-voice-hint-taken-away"));
    m_model->queueCompletion(ChatCompletionScript::whole(QStringLiteral("Great, let's start there.")));
    const LocalSynthesizedSpeech said =
        LocalEspeakSynthesizer().synthesize(QStringLiteral("yes, that sounds good"), {});
    listenToTheSpeaker();
    ASSERT_TRUE(speakIntoTheMicrophone(encodeWaveFile(said.samples, said.sampleRate)));
    const auto handedOver = [&] {
        for (const Json& body : m_model->completionBodies())
            if (body.dump().find("Current onboarding handoff context:") != std::string::npos)
                return body.dump();
        return std::string();
    };
    ASSERT_TRUE(waitUntil([&] { return !handedOver().empty(); }, stepTimeout))
        << "the agent's model was not told what the answer answers";
    EXPECT_NE(handedOver().find("Mochi asked: "), std::string::npos) << handedOver();
    EXPECT_NE(handedOver().find("Do not introduce yourself again."), std::string::npos) << handedOver();
    EXPECT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_turn_latency")))
        << "the answer was not spoken";
    // Mochi answering, its first words over its head.
    waitUntil([] { return false; }, std::chrono::milliseconds(1500));
    screenshot(QStringLiteral("onboarding-voice-first-answer"));
    pressTheVoiceChord();
    ASSERT_NO_FATAL_FAILURE(quit());
    const Json completed = readDefaults().value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_TRUE(completed.contains(accountUserKey())) << completed.dump();
    EXPECT_TRUE(completed.at(accountUserKey()).get<bool>())
        << "the conversation did not finish the onboarding";
}

} // namespace
} // namespace plumora::testing
