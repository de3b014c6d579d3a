#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Meeting/MeetingParts.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperConversationGesturesCardModel.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardsEngagementLifecycle.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/RealtimeVoiceActivityLine.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraApp/Voice/VoiceStageLayers.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace plumora::testing {
namespace {

// With the voice agent on, the broker mints ahead for the signed-in user over the voice client,
// on the panel appearing and on another companion, and forgets it when the user leaves.
CompanionPack bundledVoicePack(const QString& name)
{
    const QString folder = buildPath(QStringLiteral("resources/CompanionPacks/") + name);
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    manifest.open(QIODevice::ReadOnly);
    return CompanionPack(CompanionPackManifest::decode(manifest.readAll()), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(folder));
}

class ProductionCompositionWithVoice : public ProductionComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.voiceAgent = PlumoraFeatureAvailability::enabled;
        ProductionComposition::SetUp();
        // The companion a person has chosen, with the voice the agent speaks in.
        model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Mochi")));
        permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::granted);
    }

    SimPrivacyPermissionBackend& permissions()
    {
        return static_cast<SimPrivacyPermissionBackend&>(platform.permissions->backend());
    }

    void signInAda()
    {
        const QString id =
            backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
        const auto client = model->stateParts().backendClients.client(BackendAdapter::realtimeVoice);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->requestTimeout(), std::chrono::seconds(30));
        waitForTaskResult(
            client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = id;
        model->stateParts().access->setUserProfile(profile);
    }

    std::size_t mints() const
    {
        return backend.requestsTo(QStringLiteral("/functions/v1/realtime-voice")).size();
    }
};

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

// The onboarding parked on the voice hint (the tour has reached its end, which counts as finished):
// a microphone the desktop refuses takes the hint away and leaves the onboarding parked, as does
// a start that never connected; a conversation that connected and ended closes the hand-off.
TEST_F(ProductionCompositionWithVoice,
       TheVoiceHintGoesWithAnUnusableMicrophoneAndOnlyAConversationEndsTheHandOff)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    OnboardingSession& session = *model->onboardingParts().session;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    const auto park = [&] {
        session.setPresentation(
            {.phase = PlumoraOnboardingPhase::chatHandoff,
             .body = QStringLiteral("anyway, this is our little corner now."),
             .instruction = QStringLiteral("Press Ctrl + Alt once so Mochi can hear you")});
        session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
        session.hasUsedRealtimeVoiceHotkey = false;
    };

    park();
    permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::denied);
    controller.toggle();
    EXPECT_EQ(session.presentation().instruction, std::nullopt);
    EXPECT_EQ(session.presentation().body, QStringLiteral("anyway, this is our little corner now."));
    EXPECT_EQ(session.highlightTarget(), std::nullopt);
    EXPECT_TRUE(session.hasUsedRealtimeVoiceHotkey);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("I can't hear you right now."))
        << "the voice's own message follows the clearing";

    park();
    permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::notDetermined);
    permissions().setPromptAnswer(PlumoraPrivacyPermission::microphone, false);
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_EQ(session.presentation().instruction, std::nullopt) << "the start itself clears the hint";
    ASSERT_TRUE(waitUntil([&] { return !controller.isActive(); }));
    EXPECT_EQ(session.presentation().phase, PlumoraOnboardingPhase::chatHandoff)
        << "a start refused the microphone leaves the onboarding parked";
    EXPECT_TRUE(session.currentUserCompleted()) << "the tour reached its hand-off";

    Q_EMIT controller.sessionEnded(QStringLiteral("mochi"), true);
    EXPECT_TRUE(session.currentUserCompleted());
    EXPECT_NE(session.presentation().phase, PlumoraOnboardingPhase::chatHandoff);
}

TEST_F(ProductionComposition, WithTheVoiceAgentOffNothingIsMintedAhead)
{
    EXPECT_EQ(model->voiceParts().prewarm, nullptr);
    EXPECT_EQ(model->voiceParts().controller, nullptr);
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_FALSE(model->voiceParts().descriptorBroker->holdsMint());
}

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

// The first conversation after the onboarding's hand-off answers the question the companion
// asked: its start is minted for the onboarding prompt, the agent's prompt carries the hand-off
// and the question goes with that one conversation. The onboarding's debug summary says how the
// prompt went out. Once the onboarding is done the next conversation is an ordinary one.
TEST_F(ProductionCompositionWithVoice, TheFirstConversationAfterTheHandOffAnswersTheCompanionsQuestion)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    RealtimeVoiceOnboardingHandoff& handoff = *model->voiceParts().onboardingHandoff;
    OnboardingSession& session = *model->onboardingParts().session;
    const auto lastMintIsForOnboarding = [&] {
        return backend.requestsTo(QStringLiteral("/functions/v1/realtime-voice"))
                   .back()
                   .json()
                   .at("is_onboarding") == true;
    };
    // The prompt the agent is sent, read while the session reports (it may close soon after).
    QString sent;
    QObject::connect(&controller, &RealtimeVoiceController::sessionEvent, &controller, [&] {
        if (controller.service() && sent.isEmpty())
            sent = controller.service()->conversationOverrides().prompt.value_or(QString());
    });
    EXPECT_FALSE(handoff.standing().usesOnboardingPrompt) << "a guest with no onboarding showing";
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff});
    EXPECT_TRUE(handoff.standing().usesOnboardingPrompt) << "a guest while an onboarding shows";
    session.setPresentation({});

    signInAda();
    ASSERT_TRUE(
        waitUntil([&] { return mints() == 1 && model->voiceParts().descriptorBroker->refreshPending(); }));
    EXPECT_TRUE(handoff.standing().usesOnboardingPrompt) << "Ada has not finished onboarding";
    EXPECT_TRUE(lastMintIsForOnboarding()) << "the start held for her is the onboarding prompt's";

    QStringList summaries;
    QObject::connect(&session, &OnboardingSession::realtimeVoicePromptDebugSummaryChanged, &session,
                     [&] { summaries.append(session.realtimeVoicePromptDebugSummary()); });
    handoff.setQuestion(QStringLiteral("  what should we do first?  "));
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }));
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries.front(),
              QStringLiteral("voice prompt: onboarding (start requested)\n"
                             "completed flag: false \u00b7 selected matches: yes\n"
                             "final prompt has onboarding: pending\nfinal prompt chars: pending"));
    EXPECT_EQ(mints(), 1u) << "the start took the held descriptor";
    const QString prompt = sent;
    // The local backend mints no base prompt: the companion speaks as it chats, by its name.
    const QString companionPrompt = model->speechParts().systemPrompt->companionVoiceBasePrompt();
    EXPECT_TRUE(
        companionPrompt.startsWith(QStringLiteral("You are Mochi, a lovable persistent Linux companion")))
        << companionPrompt.toStdString();
    EXPECT_TRUE(
        prompt.startsWith(companionPrompt + QStringLiteral("\n\nCurrent onboarding handoff context:\n")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Mochi asked: \"what should we do first?\"\n"
                                               "- The user's first voice reply is answering that question.")))
        << prompt.toStdString();
    EXPECT_EQ(handoff.question(), std::nullopt) << "the question goes with one conversation";
    EXPECT_EQ(session.realtimeVoicePromptDebugSummary(),
              QStringLiteral("voice prompt: onboarding (sent to provider)\n"
                             "completed flag: false \u00b7 selected matches: yes\n"
                             "final prompt has onboarding: no\nfinal prompt chars: ") +
                  QString::number(prompt.size()));
    EXPECT_TRUE(session.onboardingDebugStateSummary().endsWith(session.realtimeVoicePromptDebugSummary()));
    controller.end();

    session.markCompanionOnboardingComplete(QStringLiteral("mochi"));
    EXPECT_FALSE(handoff.standing().usesOnboardingPrompt);
    ASSERT_TRUE(waitUntil([&] {
        return !lastMintIsForOnboarding() && model->voiceParts().descriptorBroker->refreshPending();
    })) << "the next start is held for the ordinary prompt";
    const std::size_t held = mints();
    sent.clear();
    controller.toggle();
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }));
    EXPECT_EQ(mints(), held);
    EXPECT_FALSE(sent.contains(QStringLiteral("onboarding handoff"))) << sent.toStdString();
    EXPECT_TRUE(session.realtimeVoicePromptDebugSummary().startsWith(
        QStringLiteral("voice prompt: normal (sent to provider)\ncompleted flag: true")));
    controller.end();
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

// The production composition with the analytics service, sending to its loopback double.
class ProductionCompositionWithAnalytics : public ProductionComposition
{
protected:
    void SetUp() override
    {
        analytics = std::make_unique<PostHogAnalyticsService>(
            AnalyticsSettings{QStringLiteral("phc_project"), analyticsBackend.host() + "/"}, analyticsNetwork,
            clock, TelemetryScrubber(TelemetryScrubber::Identity{"/home/ada", "ada"}));
        QSignalSpy flags(analytics.get(), &PostHogAnalyticsService::featureFlagsReceived);
        analytics->setup();
        ASSERT_TRUE(flags.wait(5000));
        analyticsService = analytics.get();
        ProductionComposition::SetUp();
    }
    // The model is built over the service: it goes first.
    void TearDown() override { model.reset(); }

    QNetworkAccessManager analyticsNetwork;
    AnalyticsServiceDouble analyticsBackend;
    std::unique_ptr<PostHogAnalyticsService> analytics;
};

TEST_F(ProductionCompositionWithAnalytics, AQuestClaimReachesTheAnalyticsAsQuestClaimed)
{
    Q_EMIT model->progressionParts().progression->questClaimed(
        QStringLiteral("pip"), QStringLiteral("daily-pat"), QStringLiteral("daily"));
    analytics->flush();
    const auto claimed = [this]() -> std::optional<Json> {
        for (const Json& event : analyticsBackend.events())
            if (event.at("event") == "quest_claimed")
                return std::optional<Json>(std::in_place, event);
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return claimed().has_value(); }));
    const Json event = *claimed();
    EXPECT_EQ(event.at("properties").at("quest_id"), "daily-pat");
    EXPECT_EQ(event.at("properties").at("cadence"), "daily");
}

} // namespace
} // namespace plumora::testing
