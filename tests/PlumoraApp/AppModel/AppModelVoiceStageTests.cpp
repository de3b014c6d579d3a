// The voice on the production composition's stage and overlay: hands-free listening's surface and
// pill, a conversation's pill, and a partner companion's conversation with the partners' voice
// and the trumpet.

#include "PlumoraApp/AppModel/ProductionCompositionWithVoice.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraApp/Voice/VoiceStageLayers.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

// Hands-free listening in the desktop chat is a voice session the stage shows and the surface ends.
TEST_F(ProductionComposition, TheSurfaceShowsAndEndsAHandsFreeVoiceSession)
{
    VoiceSessionSurface& surface = *model->voiceParts().surface;
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    DesktopChatTurnController& turn = *model->chatTurnParts().turn;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    DesktopChatModel& chat = *model->companionParts().desktopChat;

    turn.setVoiceSessionCapture(VoiceSessionCapture::connecting);
    EXPECT_FALSE(surface.speechCaptureVoiceSessionActive()) << "a capture without hands-free listening";
    capture.setDesktopContinuousListening(true);
    EXPECT_TRUE(surface.speechCaptureVoiceSessionActive());
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
    EXPECT_FALSE(surface.voiceSessionSurfaceConnected()) << "still connecting";
    turn.setVoiceSessionCapture(VoiceSessionCapture::live);
    EXPECT_TRUE(surface.voiceSessionSurfaceConnected());

    chat.setDesktopChatDraft(QStringLiteral("half a sentence"));
    const std::uint64_t generation = model->voiceParts().wakeWord->lifecycleGeneration();
    surface.end();
    ASSERT_TRUE(waitUntil([&] { return !capture.desktopContinuousListening(); }));
    EXPECT_EQ(chat.desktopChatDraft(), QString());
    EXPECT_GT(model->voiceParts().wakeWord->lifecycleGeneration(), generation) << "the wake word resyncs";
    // The capture itself ends when the speech input winds down; the stage follows the switch.
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
}

// The voice pill's layer follows hands-free listening, and its buttons end it through the surface.
TEST_F(ProductionComposition, TheVoicePillShowsAHandsFreeSessionAndItsButtonsEndIt)
{
    VoiceOverlayModel& voice = *model->voiceParts().overlay;
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    DesktopChatTurnController& turn = *model->chatTurnParts().turn;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;

    EXPECT_FALSE(voice.surfaceActive());
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
    turn.setVoiceSessionCapture(VoiceSessionCapture::connecting);
    capture.setDesktopContinuousListening(true);
    EXPECT_TRUE(voice.surfaceActive());
    EXPECT_FALSE(voice.surfaceConnected());
    EXPECT_FALSE(voice.realtimeActive()) << "hands-free listening is not the realtime conversation";
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voiceTrumpet")));
    turn.setVoiceSessionCapture(VoiceSessionCapture::live);
    EXPECT_TRUE(voice.surfaceConnected());
    capture.setDesktopSpeechInputLevel(0.4);
    EXPECT_DOUBLE_EQ(voice.inputLevel(), 0.4) << "the pill's bars move with the capture's level";

    voice.endVoiceSessionSurface();
    ASSERT_TRUE(waitUntil([&] { return !capture.desktopContinuousListening(); }));
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
}

TEST_F(ProductionComposition, EndingTheSurfaceWithNoVoiceSessionChangesNothing)
{
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    chat.setDesktopChatDraft(QStringLiteral("keep me"));
    const std::uint64_t generation = model->voiceParts().wakeWord->lifecycleGeneration();
    model->voiceParts().surface->end();
    QCoreApplication::processEvents();
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("keep me"));
    EXPECT_EQ(model->voiceParts().wakeWord->lifecycleGeneration(), generation);
}

// A conversation shows on the stage while it runs.
TEST_F(ProductionCompositionWithVoice, ARunningConversationIsAVoiceSessionOnTheStage)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    const std::uint64_t generation = model->voiceParts().wakeWord->lifecycleGeneration();
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_TRUE(stage.facts().liveConversationHoldsCompanion);
    EXPECT_TRUE(model->voiceParts().surface->active());
    EXPECT_GT(model->voiceParts().wakeWord->lifecycleGeneration(), generation)
        << "the start stops the wake word";

    model->voiceParts().surface->end();
    ASSERT_TRUE(waitUntil([&] { return !controller.isActive(); }));
    EXPECT_FALSE(stage.facts().liveConversationHoldsCompanion);
}

// The overlay follows the conversation; the waveform's and trumpet's buttons end it.
TEST_F(ProductionCompositionWithVoice, TheVoiceViewsFollowAConversationAndEndIt)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    VoiceOverlayModel& voice = *model->voiceParts().overlay;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_TRUE(voice.realtimeActive());
    EXPECT_TRUE(voice.surfaceActive());
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
    EXPECT_FALSE(model->voiceParts().stageLayers->trumpetStandsIn()) << "Mochi is no partner companion";
    EXPECT_FALSE(stage.facts().headBubbleHangsFromCorner);

    voice.endRealtimeVoiceSession();
    ASSERT_TRUE(waitUntil([&] { return !controller.isActive(); }));
    EXPECT_FALSE(voice.realtimeActive());
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voicePill")));
}

class ProductionCompositionWithPartners : public ProductionCompositionWithVoice
{
protected:
    void SetUp() override
    {
        configuration.runtimeConfig.partnerPackIDs =
            std::vector<QString>{QStringLiteral("tansy"), QStringLiteral("pebble")};
        configuration.runtimeConfig.partnerVoiceID = QString::fromLatin1(partnerVoice);
        ProductionCompositionWithVoice::SetUp();
    }

    static constexpr const char* partnerVoice = "PartnerVoice00000001";
};

// A partner companion holds a conversation even without a voice of its own, and speaks with the
// partner family's voice in place of its own.
TEST_F(ProductionCompositionWithPartners, APartnerCompanionSpeaksWithThePartnersVoice)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    EXPECT_FALSE(controller.isPartnerPack(QStringLiteral("mochi")));
    scene.setSelectedPack(pebblePack());
    EXPECT_TRUE(controller.selectedPackSupportsRealtimeVoice()) << "Pebble has no voice, but is a partner";

    scene.setSelectedPack(bundledVoicePack(QStringLiteral("Tansy")));
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return model->voiceParts().descriptorBroker->holdsMint(); }));
    controller.toggle();
    ASSERT_TRUE(waitUntil([&] { return controller.service() != nullptr; }));
    EXPECT_EQ(controller.service()->conversationOverrides().voiceID, QString::fromLatin1(partnerVoice))
        << "not Tansy's own tansy-soft-01";
    controller.end();
}

// A partner companion's conversation raises the trumpet in the pill's place.
TEST_F(ProductionCompositionWithPartners, APartnerCompanionsConversationShowsTheTrumpet)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    VoiceStageLayers& layers = *model->voiceParts().stageLayers;
    EXPECT_FALSE(layers.session().packUsesTrumpet) << "Mochi";
    model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Tansy")));
    EXPECT_TRUE(layers.session().packUsesTrumpet);
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() >= 1 && model->voiceParts().descriptorBroker->holdsMint(); }));
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_TRUE(layers.trumpetStandsIn());
    EXPECT_TRUE(stage.facts().headBubbleHangsFromCorner) << "the bubble hangs from the trumpet";
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("voiceTrumpet")));
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voicePill")));

    // The trumpet has shown; it stays after the end until it reports its retract.
    layers.setTrumpetVisible(true);
    controller.end();
    EXPECT_FALSE(layers.trumpetStandsIn());
    EXPECT_FALSE(stage.facts().headBubbleHangsFromCorner);
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("voiceTrumpet")));
    layers.setTrumpetVisible(false);
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("voiceTrumpet")));
}

} // namespace
} // namespace plumora::testing
