#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using AppModelAmbientCommentary = AppModelTestEnvironment;

TEST_F(AppModelAmbientCommentary, TheSpeechGatesFollowTheModelsParts)
{
    AppModel model(environment());
    model.settingsParts().settings->setVoiceOutputVolume(0.25);
    auto facts = (*model.desktopAutonomyParts().ambientCommentaryFacts).ambientSpeechFacts();
    EXPECT_EQ(facts.voiceOutputVolume, 0.25);
    EXPECT_FALSE(facts.hostedVoiceProfile) << "no pack, no voice";
    EXPECT_FALSE(facts.conversationPending);
    EXPECT_EQ(facts.activePlacement, CompanionPlacement::desktop);

    model.companionParts().desktopChat->setDesktopConversationPending(true);
    model.companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    facts = (*model.desktopAutonomyParts().ambientCommentaryFacts).ambientSpeechFacts();
    EXPECT_TRUE(facts.conversationPending);
    EXPECT_EQ(facts.activePlacement, CompanionPlacement::notch);
    // Without a voice nothing is said, wherever the companion is.
    EXPECT_FALSE(
        (*model.desktopAutonomyParts().ambientCommentary).canStartAmbientNotchSpeech(QStringLiteral("hi")));
}

TEST_F(AppModelAmbientCommentary, TheVoiceFrequencySettingReachesTheGates)
{
    AppModel model(environment());
    model.settingsParts().settings->setCompanionVoiceFrequency(0.9);
    EXPECT_EQ((*model.desktopAutonomyParts().ambientCommentaryFacts).companionVoiceFrequency(), 0.9);
    model.settingsParts().settings->setCompanionVoiceFrequency(0);
    // Silent: never spoken, whatever the draw.
    EXPECT_FALSE((*model.desktopAutonomyParts().ambientCommentary)
                     .shouldSpeakAmbientCommentary(QStringLiteral("hi"),
                                                   CompanionAmbientCommentaryKind::notchGreeting));
}

} // namespace
} // namespace plumora::testing
