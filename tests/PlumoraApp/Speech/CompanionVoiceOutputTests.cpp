// The voice switch, volume and mute on the real model: what is stored, the player's loudness
// and the speech that stops.

#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using VoiceOutput = CompanionSpeechOnTheModel;

TEST_F(VoiceOutput, MutingStoresTheRestoreVolumeAndStopsSpeech)
{
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    model->voiceOutput()->toggleDesktopAudioMuted();
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.voiceOutputRestoreVolume")), 0.82);
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.voiceOutputVolume")), 0.0);
    EXPECT_EQ(defaults->boolean(QStringLiteral("plumora.voiceResponsesEnabled")), false);
    EXPECT_FALSE(model->settings()->voiceResponsesEnabled());
    EXPECT_FALSE(speech->isSpeaking());
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Fablewisp audio muted"));

    model->voiceOutput()->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 0.82);
    EXPECT_TRUE(model->settings()->voiceResponsesEnabled());
    EXPECT_EQ(model->status()->statusMessage(),
              speech->companionName() + QStringLiteral(" can speak thoughts and replies"));
}

TEST_F(VoiceOutput, AQuietMuteComesBackAudible)
{
    model->voiceOutput()->setVoiceOutputVolume(0.2);
    model->voiceOutput()->toggleDesktopAudioMuted();
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.voiceOutputRestoreVolume")), 0.32);
    model->voiceOutput()->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 0.32);
}

TEST_F(VoiceOutput, UnmutingWithTheVolumeUpTurnsTheVoiceBackOn)
{
    model->voiceOutput()->setVoiceOutputVolume(0.7);
    model->voiceOutput()->setVoiceResponsesEnabled(false);
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Voice output muted"));
    model->voiceOutput()->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 0.7);
    EXPECT_TRUE(model->settings()->voiceResponsesEnabled());
    EXPECT_EQ(model->status()->statusMessage(),
              speech->companionName() + QStringLiteral(" audio is back on"));
}

TEST_F(VoiceOutput, TheVolumeIsClampedAppliedToThePlayingClipAndSmallStepsIgnored)
{
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    model->voiceOutput()->setVoiceOutputVolume(1.4);
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 1.0);
    EXPECT_FLOAT_EQ(sim.speechPlayer->lastPlayer()->volume(), 1.0f);
    EXPECT_TRUE(speech->isSpeaking());

    model->status()->setStatusMessage(QString());
    model->voiceOutput()->setVoiceOutputVolume(0.996);
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 1.0);

    model->voiceOutput()->setVoiceOutputVolume(-3);
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 0.0);
    EXPECT_FALSE(model->settings()->voiceResponsesEnabled());
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Voice output silent"));
    EXPECT_FALSE(speech->isSpeaking());
}

TEST_F(VoiceOutput, TurningTheVoiceOffDropsPendingNotchPhrasesAndThoughts)
{
    const auto notch = model->desktopChat()->notchSpeechGeneration();
    const auto thoughts = model->desktopResponses().desktopThoughtSpeechGeneration();
    model->voiceOutput()->setVoiceResponsesEnabled(false);
    EXPECT_GT(model->desktopChat()->notchSpeechGeneration(), notch);
    EXPECT_GT(model->desktopResponses().desktopThoughtSpeechGeneration(), thoughts);
}

TEST_F(VoiceOutput, WithoutCompanionAccessTheMuteChangesNothing)
{
    model->access()->setUserProfile(PlumoraUserProfile::guest());
    model->access()->setAppAccessState(
        AccessModel::resolveAppAccessState(PlumoraUserProfile::guest(), false));
    ASSERT_FALSE(model->access()->companionFeaturesUnlocked());
    model->voiceOutput()->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settings()->voiceOutputVolume(), 0.82);
    EXPECT_FALSE(defaults->real(QStringLiteral("plumora.voiceOutputRestoreVolume")));
}

} // namespace
} // namespace plumora::testing
