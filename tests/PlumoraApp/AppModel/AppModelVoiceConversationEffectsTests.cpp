// What a running voice conversation does to the rest of the production composition: the meeting
// retreat, the agent told what the figure does, the gags, the walk and the speech it stops and the
// ember's greeting it keeps for later.

#include "PlumoraApp/AppModel/ProductionCompositionWithVoice.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Meeting/MeetingParts.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardsEngagementLifecycle.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/RealtimeVoiceActivityLine.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plumora::testing {
namespace {

// A meeting that begins while the person talks with the companion leaves it on the desktop.
TEST_F(ProductionCompositionWithVoice, AVoiceConversationKeepsTheCompanionOutOfTheMeetingRetreat)
{
    ASSERT_NE(model->meetingParts(), nullptr);
    MeetingRetreatSession& retreat = *model->meetingParts()->retreat;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    EXPECT_TRUE(retreat.conditions().noVoiceSession);
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_FALSE(retreat.conditions().noVoiceSession) << "the retreat does not see the conversation";
    controller.toggle();
    ASSERT_FALSE(controller.isActive());
    EXPECT_TRUE(retreat.conditions().noVoiceSession);
}

// The conversation's prompt named what the companion did when it started; it is told when the
// figure takes up an activity and when that activity ends. The agent is a scripted one on a
// loopback socket, which takes the conversation as the agent on this machine does.
TEST_F(ProductionCompositionWithVoice, AConversationIsToldWhatTheCompanionVisiblyDoesAsThatChanges)
{
    LoopbackServer agent;
    agent.onWebSocketMessage(
        [](const WebSocketMessage& message) {
            return message.payload.contains("conversation_initiation_client_data");
        },
        WebSocketActions{WebSocketAction::json(
            Json{{"type", "conversation_initiation_metadata"},
                 {"conversation_initiation_metadata_event",
                  {{"conversation_id", "local-zuva"}, {"agent_output_audio_format", "pcm_22050"}}}})});
    const std::string agentUrl =
        agent.webSocketUrl(QStringLiteral("/voice-agent/v1/conversation?token=t")).toString().toStdString();
    backend.addFunctionReply(
        QStringLiteral("realtime-voice"), [agentUrl](const QString&, const RecordedRequest&) {
            return ScriptedReply::json(
                Json{{"provider", "local"}, {"signed_url", agentUrl}, {"expires_in_seconds", 600}});
        });
    model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Zuva")));
    signInAda();
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    ASSERT_TRUE(waitUntil([&] { return model->voiceParts().descriptorBroker->holdsMint(); }));
    controller.toggle();
    ASSERT_TRUE(waitUntil([&] { return controller.isConnected(); })) << "the conversation never connected";
    const auto updates = [&] {
        std::vector<std::string> texts;
        for (const WebSocketMessage& message : agent.webSocketMessages()) {
            const Json frame = Json::parse(message.payload.toStdString(), nullptr, false);
            if (frame.is_object() && frame.value("type", std::string()) == "contextual_update")
                texts.push_back(frame.value("text", std::string()));
        }
        return texts;
    };
    EXPECT_TRUE(updates().empty()) << "nothing changed, yet the conversation was told";

    CompanionPlaybackModel& playback = *model->companionParts().companionPlayback;
    playback.setCompanionPlayback(QStringLiteral("zuva_napping_A_phase2_loop"), true);
    ASSERT_TRUE(waitUntil([&] { return updates().size() == 1; })) << "the nap was not told";
    EXPECT_NE(updates().back().find("Zuva curled up for a nap."), std::string::npos) << updates().back();

    playback.setCompanionPlayback(QStringLiteral("zuva_0_idle_A"), true);
    ASSERT_TRUE(waitUntil([&] { return updates().size() == 2; })) << "the waking was not told";
    EXPECT_EQ(updates().back(), RealtimeVoiceActivityLine::activityEnded);
    controller.toggle();
}

// A conversation that starts hangs up Doru's phone call.
TEST_F(ProductionCompositionWithVoice, AConversationThatStartsHangsUpDorusCall)
{
    signInAda();
    model->companionParts().companionSelection->setSelectedPack(bundledVoicePack(QStringLiteral("Doru")),
                                                                std::nullopt, true);
    ASSERT_TRUE(waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                          std::chrono::seconds(20)));
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    DoruCallSession& call = *model->gagsParts().doruCall;
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    call.begin(true);
    ASSERT_TRUE(call.calling());
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_FALSE(call.calling());
    controller.toggle();
}

// A conversation that starts ends the watch for a doomscroll swarm.
TEST_F(ProductionCompositionWithVoice, AConversationStartEndsTheSwarmsWatch)
{
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    DoomscrollSwarmSession& swarm = *model->gagsParts().doomscrollSwarm;
    ContextSnapshot feed;
    feed.capturedAt = QDateTime::currentDateTimeUtc();
    BrowserTabSnapshot tab;
    tab.urlString = QStringLiteral("https://www.tiktok.com/foryou");
    tab.isActive = true;
    feed.browserTabs = {tab};
    swarm.noteContext(feed, model->desktopAutonomyParts().autonomy->gates());
    ASSERT_EQ(swarm.phase().kind, DoomscrollSwarmSession::Phase::Kind::watching);
    model->voiceParts().controller->toggle();
    ASSERT_TRUE(model->voiceParts().controller->isActive());
    EXPECT_EQ(swarm.phase().kind, DoomscrollSwarmSession::Phase::Kind::idle);
}

// What the user says may start the party music, and the conversation's end stops it.
TEST_F(ProductionCompositionWithVoice, SpokenWordsMayStartThePartyMusicAndTheConversationsEndStopsIt)
{
    signInAda();
    model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Doru")));
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.brainrotMusic = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    BrainrotMusicSession& music = *model->gagsParts().brainrotMusic;
    Q_EMIT controller.sessionEvent(
        {RealtimeVoiceSessionEvent::UserTranscript{QStringLiteral("what a nice day"), 1}});
    EXPECT_FALSE(music.active());
    Q_EMIT controller.sessionEvent(
        {RealtimeVoiceSessionEvent::UserTranscript{QStringLiteral("bombardiro crocodilo!"), 2}});
    EXPECT_TRUE(music.active());
    controller.toggle();
    EXPECT_FALSE(controller.isActive());
    EXPECT_FALSE(music.active()) << "the conversation's end stops the music";
}

// A conversation that starts on the desktop stops the walking figure where it is, quiets what it
// was saying and clears the line over its head.
TEST_F(ProductionCompositionWithVoice, AConversationStopsTheWalkTheSpeechAndThePresenceLine)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    CompanionSpeechStateModel& speech = *model->speechParts().companionSpeech;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    stage.setDesktopIsWalking(true);
    stage.setDesktopPresenceMessage(QStringLiteral("off to the corner"));
    speech.setDesktopIsSpeaking(true);

    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_FALSE(stage.desktopIsWalking());
    EXPECT_EQ(stage.desktopPresenceMessage(), std::nullopt);
    EXPECT_FALSE(speech.desktopIsSpeaking());
    controller.end();
}

class ProductionCompositionWithVoiceAndEmber : public ProductionCompositionWithVoice
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.emberStreak = PlumoraFeatureAvailability::enabled;
        ProductionCompositionWithVoice::SetUp();
    }
};

// The ember's warm greeting waits while a voice conversation has the companion, and comes at the
// next reconcile after it.
TEST_F(ProductionCompositionWithVoiceAndEmber, AConversationKeepsTheWarmGreetingForLater)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    EmberSession& ember = *model->rewardLedgerParts().ember;
    RewardsEngagementLifecycle& engagement = *model->rewardsSubsystemParts().rewards->engagement;
    const std::optional<QString>& presence =
        model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage();
    const QString warm = QStringLiteral("I kept the ember warm while you were away.");
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    controller.toggle();
    ASSERT_TRUE(controller.isActive());

    ember.setPendingWarmLine(PlumoraEmberState::WarmLine::keptWarm);
    engagement.reconcileEngagementLifecycle(clock.now());
    EXPECT_NE(presence, warm);
    EXPECT_TRUE(ember.activeState().pendingWarmLine) << "kept while the conversation runs";

    controller.end();
    engagement.reconcileEngagementLifecycle(clock.now());
    EXPECT_EQ(presence, warm);
    EXPECT_FALSE(ember.activeState().pendingWarmLine);
}

} // namespace
} // namespace plumora::testing
