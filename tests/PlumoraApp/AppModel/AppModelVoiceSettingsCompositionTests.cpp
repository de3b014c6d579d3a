// The voice's settings in the production composition: a guest's change asks the account, the
// wake word's switch and what schedules its sync, and the wake word heard.

#include "PlumoraApp/AppModel/ProductionCompositionWithVoice.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The settings, the feeding and the voice are built before the account and ask it through one
// gate: a guest's change opens the account's create-account sheet with each part's reason.
TEST_F(ProductionComposition, TheSettingsAndTheVoiceAskTheAccountWhetherAGuestMayChangeThem)
{
    const ProfileAuthController& sheet = *model->accountParts().account->profileAuth();
    model->settingsParts().settingsController->setCloudContextSharing(true);
    EXPECT_EQ(sheet.statusMessage(), QStringLiteral("Create an account to change context-aware replies."));
    model->speechParts().voiceOutput->setVoiceResponsesEnabled(false);
    EXPECT_EQ(sheet.statusMessage(), QStringLiteral("Create an account to change voice reply settings."));
}

class ProductionCompositionWithWakeWord : public ProductionComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.wakeWord = PlumoraFeatureAvailability::enabled;
        ProductionComposition::SetUp();
    }
};

// The switch reaches the account's registration gate for a guest and the stored setting otherwise.
TEST_F(ProductionCompositionWithWakeWord, AGuestTurningTheWakeWordOnIsAskedToCreateAnAccount)
{
    WakeWordListening& wakeWord = *model->voiceParts().wakeWord;
    wakeWord.setWakeWordEnabled(true);
    EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(),
              QStringLiteral("Create an account to enable wake word."));
    EXPECT_FALSE(model->settingsParts().settings->wakeWordEnabled());
}

TEST_F(ProductionCompositionWithWakeWord, AnotherCompanionAndEachChangeOfTheWindowScheduleASync)
{
    WakeWordListening& wakeWord = *model->voiceParts().wakeWord;
    int thresholdChanges = 0;
    QObject::connect(&wakeWord, &WakeWordListening::thresholdChanged, [&] { ++thresholdChanges; });
    std::uint64_t generation = wakeWord.lifecycleGeneration();
    model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Tansy")));
    EXPECT_EQ(thresholdChanges, 1);
    EXPECT_GT(wakeWord.lifecycleGeneration(), generation);

    generation = wakeWord.lifecycleGeneration();
    model->speechParts().speechCapture->setDesktopContinuousListening(true);
    EXPECT_GT(wakeWord.lifecycleGeneration(), generation) << "hands-free listening takes the microphone";
}

// The companion's name heard by whichever spotter is held starts the voice chord's conversation;
// said again during it, it is part of the conversation.
TEST_F(ProductionCompositionWithVoice, TheWakeWordHeardStartsAConversationOnce)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));

    Q_EMIT model->voiceParts().wakeWordSpotters->wakeWordHeard();
    ASSERT_TRUE(waitUntil([&] { return controller.isActive(); }));
    Q_EMIT model->voiceParts().wakeWordSpotters->wakeWordHeard();
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.isActive()) << "the name said during the conversation does not end it";
}

} // namespace
} // namespace plumora::testing
