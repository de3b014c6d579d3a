// The production composition's realtime voice conversation from its start to its end: the start
// the broker mints ahead, who may start one and from where, and what ends it.

#include "PlumoraApp/AppModel/ProductionCompositionWithVoice.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperConversationGesturesCardModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// With the voice agent on, the broker mints ahead for the signed-in user over the voice client,
// on the panel appearing and on another companion, and forgets it when the user leaves.
TEST_F(ProductionCompositionWithVoice, TheBrokerFollowsTheAccountThePanelAndTheCompanion)
{
    RealtimeVoiceDescriptorBroker& broker = *model->voiceParts().descriptorBroker;
    model->menuParts().menu->setMenuPresented(true);
    model->menuParts().menu->setMenuPresented(false);
    EXPECT_FALSE(broker.holdsMint()) << "nothing is minted for a guest";

    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1 && broker.refreshPending(); }));
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_EQ(mints(), 1u) << "the held descriptor is still fresh";

    const CompanionPack other = bundledVoicePack(QStringLiteral("Tansy"));
    ASSERT_NE(other.id(), model->voiceParts().prewarm->companionID());
    model->companionParts().companionScene->setSelectedPack(other);
    ASSERT_TRUE(waitUntil([&] { return mints() == 2; }));
    EXPECT_EQ(
        backend.requestsTo(QStringLiteral("/functions/v1/realtime-voice")).back().json().at("companion_id"),
        other.id().toStdString());

    model->stateParts().access->setUserProfile(PlumoraUserProfile{});
    EXPECT_FALSE(broker.holdsMint());
    EXPECT_FALSE(broker.refreshPending());
}

// The voice chord's conversation starts on the held descriptor and keeps the next one warm after.
TEST_F(ProductionCompositionWithVoice, AConversationTakesTheHeldStartAndTheNextIsMintedWhenItEnds)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    controller.toggle();
    EXPECT_FALSE(controller.isActive()) << "a guest starts nothing";

    signInAda();
    ASSERT_TRUE(
        waitUntil([&] { return mints() == 1 && model->voiceParts().descriptorBroker->refreshPending(); }));
    int reports = 0;
    QObject::connect(&controller, &RealtimeVoiceController::sessionEvent, [&] { ++reports; });
    controller.toggle();
    EXPECT_TRUE(controller.isActive());
    ASSERT_TRUE(waitUntil([&] { return reports > 0; })) << "the session reports it is connecting";
    EXPECT_EQ(mints(), 1u) << "the start took the prewarmed descriptor";

    controller.toggle();
    EXPECT_FALSE(controller.isActive());
    EXPECT_TRUE(waitUntil([&] { return mints() == 2; }));

    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Tansy")));
    EXPECT_FALSE(controller.isActive()) << "choosing another companion ends the conversation";
}

// Starts that cannot be the selected companion's conversation are refused without a word.
TEST_F(ProductionCompositionWithVoice, AStartForAnotherCompanionOrASecondStartLeavesNoTrace)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    AppStatusModel& status = *model->settingsParts().status;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    const QString selected = model->voiceParts().prewarm->companionID();
    ASSERT_TRUE(controller.selectedPackSupportsRealtimeVoice());

    controller.start(QStringLiteral("someone-else"));
    EXPECT_FALSE(controller.isActive());
    controller.start(selected);
    ASSERT_TRUE(controller.isActive());
    const int bubbles = model->companionParts().desktopChat->bubbleCount();
    const QString line = status.statusMessage();
    controller.start(selected);
    EXPECT_TRUE(controller.isActive());
    EXPECT_EQ(model->companionParts().desktopChat->bubbleCount(), bubbles);
    EXPECT_EQ(status.statusMessage(), line);
    EXPECT_TRUE(model->chatTurnParts().turn->realtimeVoiceSessionActive())
        << "the desktop chat knows the companion is in a conversation";
    controller.end();
    EXPECT_FALSE(model->chatTurnParts().turn->realtimeVoiceSessionActive());
}

// The developer card's "Realtime" tile opens a conversation with the selected companion.
TEST_F(ProductionCompositionWithVoice, TheDeveloperRealtimeTileStartsAConversationWithTheSelectedCompanion)
{
    DeveloperConversationGesturesCardModel& card =
        *model->menuPagesSubsystemParts().developer->conversationGesturesCard;
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    ASSERT_TRUE(card.realtimeVoiceAvailable());
    card.startRealtimeSession();
    EXPECT_FALSE(controller.isActive()) << "a guest starts nothing";

    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    card.startRealtimeSession();
    EXPECT_TRUE(controller.isActive());
    EXPECT_EQ(mints(), 1u) << "the tile's start took the prewarmed descriptor";
    card.startRealtimeSession();
    EXPECT_TRUE(controller.isActive()) << "a second press leaves the conversation on";
    controller.end();
}

TEST_F(ProductionComposition, WithoutTheVoiceAgentTheDeveloperCardOffersNoRealtimeConversation)
{
    EXPECT_FALSE(
        model->menuPagesSubsystemParts().developer->conversationGesturesCard->realtimeVoiceAvailable());
}

TEST_F(ProductionCompositionWithVoice, MovingTheCompanionIntoTheNotchEndsTheConversation)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    EXPECT_FALSE(controller.isActive());

    controller.toggle();
    EXPECT_TRUE(controller.isActive()) << "a conversation may start in the notch";
    scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("happy"); });
    EXPECT_TRUE(controller.isActive());
    controller.end();
}

// While the session connects the status line names the companion. A session the agent closes
// (this test backend relays no agent socket) ends without a chat bubble, and the next start is
// minted ahead.
TEST_F(ProductionCompositionWithVoice, TheStatusNamesTheCompanionAndASessionThatEndsLeavesNoBubble)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    AppStatusModel& status = *model->settingsParts().status;
    QStringList statusLines;
    QObject::connect(&status, &AppStatusModel::statusMessageChanged,
                     [&] { statusLines.append(status.statusMessage()); });
    signInAda();
    ASSERT_TRUE(
        waitUntil([&] { return mints() == 1 && model->voiceParts().descriptorBroker->refreshPending(); }));
    const int bubbles = model->companionParts().desktopChat->bubbleCount();

    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    ASSERT_TRUE(waitUntil([&] { return !controller.isActive(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(statusLines.contains(QStringLiteral("Connecting to Mochi...")))
        << statusLines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(model->companionParts().desktopChat->bubbleCount(), bubbles) << "an ended session says nothing";
    EXPECT_FALSE(controller.isConnected());
    EXPECT_TRUE(waitUntil([&] { return mints() == 2; })) << "the next start is kept warm";
}

// A microphone the desktop refuses is said in the status and the chat, and nothing starts; one
// refused when the start asks for it ends the start the same way.
TEST_F(ProductionCompositionWithVoice, AMicrophoneThatCannotBeUsedIsSaidAndNoConversationStarts)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    AppStatusModel& status = *model->settingsParts().status;
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));

    permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::denied);
    int bubbles = chat.bubbleCount();
    controller.toggle();
    EXPECT_FALSE(controller.isActive());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("I can't hear you right now."));
    ASSERT_EQ(chat.bubbleCount(), bubbles + 1);
    EXPECT_EQ(chat.desktopChatBubbles().back().text, QStringLiteral("I can't hear you right now."));
    EXPECT_EQ(permissions().prompts(), 0) << "a refusal is not asked again";

    permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::notDetermined);
    permissions().setPromptAnswer(PlumoraPrivacyPermission::microphone, false);
    bubbles = chat.bubbleCount();
    controller.toggle();
    EXPECT_TRUE(controller.isActive()) << "an undetermined microphone is asked for by the start";
    ASSERT_TRUE(waitUntil([&] { return !controller.isActive(); }));
    EXPECT_EQ(permissions().prompts(), 1);
    EXPECT_EQ(controller.service(), nullptr);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("I can't hear you right now."));
    EXPECT_EQ(chat.bubbleCount(), bubbles + 1);
    EXPECT_EQ(mints(), 1u) << "the held descriptor is still held";
}

TEST_F(ProductionComposition, WithTheVoiceAgentOffNothingIsMintedAhead)
{
    EXPECT_EQ(model->voiceParts().prewarm, nullptr);
    EXPECT_EQ(model->voiceParts().controller, nullptr);
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_FALSE(model->voiceParts().descriptorBroker->holdsMint());
}

// A conversation ended while its start still waits for the descriptor being minted opens nothing
// once the descriptor comes.
TEST_F(ProductionCompositionWithVoice, EndingWhileTheStartAwaitsItsDescriptorOpensNoSession)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    RealtimeVoiceDescriptorBroker& broker = *model->voiceParts().descriptorBroker;
    int reports = 0;
    QObject::connect(&controller, &RealtimeVoiceController::sessionEvent, &controller, [&] { ++reports; });
    signInAda();
    ASSERT_TRUE(broker.holdsMint());
    ASSERT_FALSE(broker.refreshPending()) << "the mint is still in flight";

    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_EQ(controller.service(), nullptr) << "the start waits for the descriptor";
    controller.end();
    ASSERT_TRUE(waitUntil([&] { return broker.refreshPending(); })) << "the next start is held";
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(controller.isActive());
    EXPECT_EQ(controller.service(), nullptr);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace plumora::testing
