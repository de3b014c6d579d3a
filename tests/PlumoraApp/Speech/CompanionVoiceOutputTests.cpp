// The voice switch, volume and mute on the real model: what is stored, the player's loudness
// and the speech that stops.

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"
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
    const auto thoughts = (*model->desktopResponsesParts().desktopResponses).desktopThoughtSpeechGeneration();
    model->voiceOutput()->setVoiceResponsesEnabled(false);
    EXPECT_GT(model->desktopChat()->notchSpeechGeneration(), notch);
    EXPECT_GT((*model->desktopResponsesParts().desktopResponses).desktopThoughtSpeechGeneration(), thoughts);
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

TEST_F(VoiceOutput, TurningVoiceFrequencyToSilentStopsAThoughtButNotAReply)
{
    speakThought(QStringLiteral("Hmm, tidy desktop today."));
    ASSERT_EQ(speech->activeSpeechSurface(), CompanionSpeechSurface::desktopThought);
    model->voiceOutput()->setCompanionVoiceFrequency(0.11);
    EXPECT_FALSE(speech->isSpeaking());
    EXPECT_EQ(model->status()->statusMessage(),
              speech->companionName() + QStringLiteral(" won't speak aloud"));
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.companionVoiceFrequency")), 0.11);

    model->voiceOutput()->setCompanionVoiceFrequency(0.5);
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    model->voiceOutput()->setCompanionVoiceFrequency(0.05);
    EXPECT_TRUE(speech->isSpeaking()) << "a reply goes on";
}

TEST_F(VoiceOutput, VoiceFrequencyIsClampedStoredAndSmallStepsIgnored)
{
    model->voiceOutput()->setCompanionVoiceFrequency(1.7);
    EXPECT_DOUBLE_EQ(model->settings()->companionVoiceFrequency(), 1.0);
    EXPECT_EQ(model->status()->statusMessage(),
              speech->companionName() + QStringLiteral(" speaks aloud at every chance"));
    model->status()->setStatusMessage(QString());
    model->voiceOutput()->setCompanionVoiceFrequency(0.996);
    EXPECT_EQ(model->status()->statusMessage(), QString());
    // A restart reads the stored value back.
    const AppSettingsModel restored(*defaults, {});
    EXPECT_DOUBLE_EQ(restored.companionVoiceFrequency(), 1.0);
}

TEST(CompanionVoiceFrequencyLevels, ResolveAtTheirLowerBounds)
{
    using L = CompanionVoiceFrequencyLevel;
    const std::vector<std::pair<double, L>> cases{
        {0.0, L::silent}, {0.1199, L::silent}, {0.12, L::sparse},   {0.37, L::moderate},
        {0.62, L::vocal}, {0.8599, L::vocal},  {0.86, L::frequent}, {1.0, L::frequent}};
    for (const auto& [value, level] : cases)
        EXPECT_EQ(CompanionVoiceFrequencyLevels::resolve(value), level) << value;
}

TEST_F(VoiceOutput, TheStatusLabelFollowsTheVoiceAndTheSpeech)
{
    EXPECT_EQ(model->voiceOutput()->voiceOutputStatusLabel(), QStringLiteral("Ready"));
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    EXPECT_EQ(model->voiceOutput()->voiceOutputStatusLabel(), QStringLiteral("Speaking"));
    model->voiceOutput()->setVoiceOutputVolume(0);
    EXPECT_EQ(model->voiceOutput()->voiceOutputStatusLabel(), QStringLiteral("Silent"));
}

TEST_F(VoiceOutput, WithoutCompanionAccessTheVoiceFrequencyStays)
{
    model->access()->setUserProfile(PlumoraUserProfile::guest());
    model->access()->setAppAccessState(
        AccessModel::resolveAppAccessState(PlumoraUserProfile::guest(), false));
    model->voiceOutput()->setCompanionVoiceFrequency(0.9);
    EXPECT_DOUBLE_EQ(model->settings()->companionVoiceFrequency(), 0.5);
}

} // namespace
} // namespace plumora::testing
