// The voice switch, volume and mute on the real model: what is stored, the player's loudness
// and the speech that stops.

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"
#include "TestSupport/QtPrinters.h"

#include <functional>

namespace plumora::testing {
namespace {

using VoiceOutput = CompanionSpeechOnTheModel;

TEST_F(VoiceOutput, MutingStoresTheRestoreVolumeAndStopsSpeech)
{
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    model->speechParts().voiceOutput->toggleDesktopAudioMuted();
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.voiceOutputRestoreVolume")), 0.82);
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.voiceOutputVolume")), 0.0);
    EXPECT_EQ(defaults->boolean(QStringLiteral("plumora.voiceResponsesEnabled")), false);
    EXPECT_FALSE(model->settingsParts().settings->voiceResponsesEnabled());
    EXPECT_FALSE(speech->isSpeaking());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Fablewisp audio muted"));

    model->speechParts().voiceOutput->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 0.82);
    EXPECT_TRUE(model->settingsParts().settings->voiceResponsesEnabled());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              speech->companionName() + QStringLiteral(" can speak thoughts and replies"));
}

TEST_F(VoiceOutput, AQuietMuteComesBackAudible)
{
    model->speechParts().voiceOutput->setVoiceOutputVolume(0.2);
    model->speechParts().voiceOutput->toggleDesktopAudioMuted();
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.voiceOutputRestoreVolume")), 0.32);
    model->speechParts().voiceOutput->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 0.32);
}

TEST_F(VoiceOutput, UnmutingWithTheVolumeUpTurnsTheVoiceBackOn)
{
    model->speechParts().voiceOutput->setVoiceOutputVolume(0.7);
    model->speechParts().voiceOutput->setVoiceResponsesEnabled(false);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Voice output muted"));
    model->speechParts().voiceOutput->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 0.7);
    EXPECT_TRUE(model->settingsParts().settings->voiceResponsesEnabled());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              speech->companionName() + QStringLiteral(" audio is back on"));
}

TEST_F(VoiceOutput, TheVolumeIsClampedAppliedToThePlayingClipAndSmallStepsIgnored)
{
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    model->speechParts().voiceOutput->setVoiceOutputVolume(1.4);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 1.0);
    EXPECT_FLOAT_EQ(sim.speechPlayer->lastPlayer()->volume(), 1.0f);
    EXPECT_TRUE(speech->isSpeaking());

    model->settingsParts().status->setStatusMessage(QString());
    model->speechParts().voiceOutput->setVoiceOutputVolume(0.996);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 1.0);

    model->speechParts().voiceOutput->setVoiceOutputVolume(-3);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 0.0);
    EXPECT_FALSE(model->settingsParts().settings->voiceResponsesEnabled());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Voice output silent"));
    EXPECT_FALSE(speech->isSpeaking());
}

TEST_F(VoiceOutput, TurningTheVoiceOffDropsPendingNotchPhrasesAndThoughts)
{
    const auto notch = model->companionParts().desktopChat->notchSpeechGeneration();
    const auto thoughts =
        (*model->desktopSubsystemParts().responses->desktopResponses).desktopThoughtSpeechGeneration();
    model->speechParts().voiceOutput->setVoiceResponsesEnabled(false);
    EXPECT_GT(model->companionParts().desktopChat->notchSpeechGeneration(), notch);
    EXPECT_GT((*model->desktopSubsystemParts().responses->desktopResponses).desktopThoughtSpeechGeneration(),
              thoughts);
}

TEST_F(VoiceOutput, WithoutCompanionAccessTheMuteChangesNothing)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    model->stateParts().access->setAppAccessState(
        AccessModel::resolveAppAccessState(PlumoraUserProfile::guest(), false));
    ASSERT_FALSE(model->stateParts().access->companionFeaturesUnlocked());
    model->speechParts().voiceOutput->toggleDesktopAudioMuted();
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 0.82);
    EXPECT_FALSE(defaults->real(QStringLiteral("plumora.voiceOutputRestoreVolume")));
}

TEST_F(VoiceOutput, TurningVoiceFrequencyToSilentStopsAThoughtButNotAReply)
{
    speakThought(QStringLiteral("Hmm, tidy desktop today."));
    ASSERT_EQ(speech->activeSpeechSurface(), CompanionSpeechSurface::desktopThought);
    model->speechParts().voiceOutput->setCompanionVoiceFrequency(0.11);
    EXPECT_FALSE(speech->isSpeaking());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              speech->companionName() + QStringLiteral(" won't speak aloud"));
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.companionVoiceFrequency")), 0.11);

    model->speechParts().voiceOutput->setCompanionVoiceFrequency(0.5);
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    model->speechParts().voiceOutput->setCompanionVoiceFrequency(0.05);
    EXPECT_TRUE(speech->isSpeaking()) << "a reply goes on";
}

TEST_F(VoiceOutput, VoiceFrequencyIsClampedStoredAndSmallStepsIgnored)
{
    model->speechParts().voiceOutput->setCompanionVoiceFrequency(1.7);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->companionVoiceFrequency(), 1.0);
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              speech->companionName() + QStringLiteral(" speaks aloud at every chance"));
    model->settingsParts().status->setStatusMessage(QString());
    model->speechParts().voiceOutput->setCompanionVoiceFrequency(0.996);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QString());
    // A restart reads the stored value back.
    const AppSettingsModel restored({.defaults = *defaults});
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
    EXPECT_EQ(model->speechParts().voiceOutput->voiceOutputStatusLabel(), QStringLiteral("Ready"));
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    EXPECT_EQ(model->speechParts().voiceOutput->voiceOutputStatusLabel(), QStringLiteral("Speaking"));
    model->speechParts().voiceOutput->setVoiceOutputVolume(0);
    EXPECT_EQ(model->speechParts().voiceOutput->voiceOutputStatusLabel(), QStringLiteral("Silent"));
}

TEST_F(VoiceOutput, WithoutCompanionAccessTheVoiceFrequencyStays)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    model->stateParts().access->setAppAccessState(
        AccessModel::resolveAppAccessState(PlumoraUserProfile::guest(), false));
    model->speechParts().voiceOutput->setCompanionVoiceFrequency(0.9);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->companionVoiceFrequency(), 0.5);
}

// A locked user is told why, each change with its own reason, on the create-account sheet.
TEST_F(VoiceOutput, WithoutCompanionAccessEachChangeOpensTheSheetWithItsReason)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    model->stateParts().access->setAppAccessState(
        AccessModel::resolveAppAccessState(PlumoraUserProfile::guest(), false));
    CompanionVoiceOutputControl& voice = *model->speechParts().voiceOutput;
    const QString name = model->speechParts().speechController->companionName();
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { voice.setVoiceResponsesEnabled(false); },
         QStringLiteral("Create an account to change voice reply settings.")},
        {[&] { voice.toggleDesktopAudioMuted(); },
         QStringLiteral("Create an account to change Fablewisp audio settings.")},
        {[&] { voice.setCompanionVoiceFrequency(0.9); },
         QStringLiteral("Create an account to tune ") + name + QStringLiteral("'s voice frequency.")},
    };
    for (const auto& [change, reason] : cases) {
        change();
        EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(), reason);
    }
    EXPECT_TRUE(model->settingsParts().settings->voiceResponsesEnabled());
}

} // namespace
} // namespace plumora::testing
