#include "DesktopChatTurnFixture.h"

#include "PlumoraApp/Desktop/Chat/ChatBeatStaggerQueue.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::ChatStreamScript;
using testing::waitForTask;
using testing::waitForTaskResult;
using testing::waitUntil;
using Role = DesktopChatBubble::Role;
namespace ChatFrames = testing::ChatFrames;

class DesktopChatTurn : public testing::DesktopChatTurnTest
{
};

// A streamed reply: beats, a tool and the end.

TEST_F(DesktopChatTurn, ThreeBeatsAroundAToolCallAreStaggeredNotedAndStored)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Beat one.\n\n"),
                                                      ChatFrames::delta("Beat two is here.\n\nLet me check."),
                                                      ChatFrames::toolCall("call_1", "calendar_read", "{}")})
                                .pauseBefore(2, 1500ms));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Beat three."), ChatFrames::done()}));
    submit(QStringLiteral("  hello  "));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Vavad is thinking..."));
    EXPECT_TRUE(chat.desktopChatDraft().isEmpty());

    // Beat one at once; beat two waits 0.45 s plus 12 ms for each of its 17 characters.
    ASSERT_TRUE(waitUntil([&] { return preview() == QStringLiteral("Let me check."); }));
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("hello"), QStringLiteral("Beat one.")}));
    advanceSeconds(0.45 + 0.012 * 17 - 0.01);
    EXPECT_EQ(bubbleTexts().size(), 2);
    advanceSeconds(0.02);
    EXPECT_EQ(bubbleTexts().last(), QStringLiteral("Beat two is here."));

    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(bubbleTexts(),
              (QStringList{QStringLiteral("hello"), QStringLiteral("Beat one."),
                           QStringLiteral("Beat two is here."), QStringLiteral("Let me check."),
                           QStringLiteral("calendar_read done"), QStringLiteral("Beat three.")}));
    EXPECT_EQ(bubbleRoles(), (std::vector<Role>{Role::user, Role::companion, Role::companion, Role::companion,
                                                Role::toolNote, Role::companion}));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Beat three."));
    // Without speech the whole reply stands beside the companion.
    EXPECT_TRUE(preview().startsWith(QStringLiteral("Beat one."))) << preview().toStdString();
    EXPECT_FALSE(controller.toolActivity().activity());
    EXPECT_FALSE(chat.activeConversationRequestID());
    EXPECT_EQ(chatEvents(QStringLiteral("chat_stream_complete")).size(), 1u);

    std::vector<std::pair<QString, QString>> stored;
    for (const PersistedChatMessage& line : storedLines())
        stored.emplace_back(line.role, line.content);
    EXPECT_EQ(stored, (std::vector<std::pair<QString, QString>>{{"user", "hello"},
                                                                {"assistant", "Beat one."},
                                                                {"assistant", "Beat two is here."},
                                                                {"assistant", "Let me check."},
                                                                {"tool_note", "calendar_read done"},
                                                                {"assistant", "Beat three."}}));
    const Json body = backend.chatStreamBodies().front();
    EXPECT_EQ(body["companion_id"], "vavad");
}

// A companion whose speech stops at six words still shows and keeps every word it wrote.
TEST_F(DesktopChatTurn, AReplyLongerThanTheWordCeilingIsShownAndStoredWhole)
{
    scene.setSelectedPack(testing::desktopTestPack(companion, QStringLiteral("Vavad"),
                                                   {{"personality",
                                                     {{"tone", "warm"},
                                                      {"greetings", Json::array()},
                                                      {"jokes", Json::array()},
                                                      {"speechProfile",
                                                       {{"minWords", 1},
                                                        {"maxWords", 6},
                                                        {"style", "precise"},
                                                        {"repeatsWordsWhenExcited", false}}}}}}));
    host.speechPlays = true;
    const QString whole = QStringLiteral("Once upon a time a small fox found a lantern in the snow.");
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Once upon a time a small fox "),
                                  ChatFrames::delta("found a lantern in the snow."), ChatFrames::done()}));
    submit(QStringLiteral("a story"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("a story"), whole}));
    EXPECT_EQ(status.statusMessage(), whole);
    ASSERT_EQ(storedLines().size(), 2u);
    EXPECT_EQ(storedLines().back().content, whole);
    // What is spoken keeps to the ceiling.
    EXPECT_EQ(host.spokenTexts(), QStringList{QStringLiteral("Once upon a time a small\u2026")});
}

TEST_F(DesktopChatTurn, SentMessageIsCountedOnceWithItsCompanionAndLength)
{
    QSignalSpy flags(&analytics, &PostHogAnalyticsService::featureFlagsReceived);
    analytics.setup();
    ASSERT_TRUE(flags.wait(5000));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Hi."), ChatFrames::done()}));
    submit(QStringLiteral("  h\u00e9llo  "));
    ASSERT_TRUE(waitForReplyEnd());
    analytics.flush();
    ASSERT_TRUE(analyticsBackend.waitForEvents(1));
    const std::vector<Json> events = analyticsBackend.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("event"), "message_sent");
    EXPECT_EQ(events[0].at("properties").at("companion_id"), "vavad");
    // Characters of the trimmed message, not bytes.
    EXPECT_EQ(events[0].at("properties").at("message_length"), 5);
}

TEST_F(DesktopChatTurn, ToolShowsItsProgressUntilItFinishes)
{
    QStringList shown;
    QObject::connect(&controller.toolActivity(), &DesktopChatToolActivity::activityChanged,
                     [&] { shown << controller.toolActivity().activity().value_or(QString()); });
    catalog.answer = [&](const QString&, const Json&) {
        return MacAgentToolResult{false, QStringLiteral("failed"), QStringLiteral("No."), {}, {}};
    };
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::toolCall("call_1", "calendar_read", "{}")}));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Sorry."), ChatFrames::done()}));
    submit(QStringLiteral("what's on today"));
    ASSERT_TRUE(waitForReplyEnd());
    // The catalog's running label, then its failed label as the note.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("calendar_read running"), QString()}));
    EXPECT_EQ(bubbleRoles().at(1), Role::toolNote);
    EXPECT_EQ(bubbleTexts().at(1), QStringLiteral("calendar_read failed"));
}

TEST_F(DesktopChatTurn, CompletedTypedReplyIsSpokenBeatByBeat)
{
    host.speechPlays = true;
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("One.\n\nTwo.\n\nThree."), ChatFrames::done()}));
    submit(QStringLiteral("count"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(host.spokenTexts(), QStringList{QStringLiteral("One.")});
    EXPECT_EQ(preview(), QStringLiteral("One."));
    host.finishNextLine();
    EXPECT_EQ(host.spokenTexts(), (QStringList{QStringLiteral("One."), QStringLiteral("Two.")}));
    EXPECT_EQ(preview(), QStringLiteral("Two."));
    host.finishNextLine();
    host.finishNextLine();
    EXPECT_EQ(host.spokenTexts().size(), 3);
    // Five seconds after the last beat the preview is put away.
    advanceSeconds(5.1);
    EXPECT_TRUE(preview().isEmpty());
}

TEST_F(DesktopChatTurn, ReplyWithoutSpeechPlaysSilentlyAndFinishesAtOnce)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Just one line."), ChatFrames::done()}));
    submit(QStringLiteral("hi"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(host.silentBeats, QStringList{QStringLiteral("Just one line.")});
    // Finished at once: the preview goes five seconds later.
    EXPECT_EQ(preview(), QStringLiteral("Just one line."));
    advanceSeconds(5.1);
    EXPECT_TRUE(preview().isEmpty());
}

// The day's quest knock after a finished reply: a knock still due takes the preview's place
// at once; otherwise the preview stays its five seconds.
class RecordingQuestKnock final : public ChatTurnQuestKnock
{
public:
    bool canPresentToday() override { return due; }
    void noteInteraction() override { ++interactions; }
    bool due = false;
    int interactions = 0;
};

TEST_F(DesktopChatTurn, AFinishedReplyTellsTheKnockAndMakesWayForADueOne)
{
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "knock due" : "knock not due");
        RecordingQuestKnock knock;
        knock.due = due;
        const ChatTurnQuestKnockRelay::Joined joined{turnQuestKnock, knock};
        backend.queueChatStream(
            ChatStreamScript::frames({ChatFrames::delta("Just one line."), ChatFrames::done()}));
        submit(QStringLiteral("hi"));
        ASSERT_TRUE(waitForReplyEnd());

        EXPECT_EQ(knock.interactions, 1);
        EXPECT_EQ(preview().isEmpty(), due);
        advanceSeconds(5.1);
        EXPECT_TRUE(preview().isEmpty());
    }
}

// Ends other than completion.

TEST_F(DesktopChatTurn, StopMidStreamKeepsThePartialParagraph)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("First paragraph.\n\nSecond part"),
                                                      ChatFrames::delta(" never shown"), ChatFrames::done()})
                                .pauseBefore(1, 3000ms));
    submit(QStringLiteral("tell me"));
    ASSERT_TRUE(waitUntil([&] { return preview() == QStringLiteral("Second part"); }));
    const int stopsBefore = host.speechStops;
    controller.stopDesktopChatGeneration();
    EXPECT_EQ(host.speechStops, stopsBefore + 1);
    ASSERT_TRUE(waitForReplyEnd());

    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("tell me"), QStringLiteral("First paragraph."),
                                          QStringLiteral("Second part")}));
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_FALSE(controller.reply().stopRequested());
    const auto stopped = chatEvents(QStringLiteral("chat_stream_user_stopped"));
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].metadata.at(QStringLiteral("token_count")), QStringLiteral("1"));
    EXPECT_EQ(stopped[0].level, PlumoraDiagnosticsLogLevel::info);
    EXPECT_TRUE(chatEvents(QStringLiteral("chat_stream_complete")).empty());
    EXPECT_TRUE(chatEvents(QStringLiteral("chat_submit_failed")).empty());
}

TEST_F(DesktopChatTurn, StopWithoutAPendingReplyChangesNothing)
{
    controller.stopDesktopChatGeneration();
    EXPECT_FALSE(controller.reply().stopRequested());
    EXPECT_EQ(host.speechStops, 0);
}

// A typed message takes the companion out of autonomy's hands; a stopped reply winds a phased
// activity down unless an in-place activity tolerates the conversation.
TEST_F(DesktopChatTurn, ATypedMessageHoldsAutonomyAndAStopWindsItsActivityDownUnlessTolerated)
{
    for (const int depth : {0, 1}) {
        SCOPED_TRACE(depth);
        const int suspensions = turnAutonomy.notchSuspensions, settlings = turnAutonomy.settlings,
                  holds = turnAutonomy.restingPoseHolds, windDowns = turnAutonomy.windDowns;
        turnAutonomy.toleranceDepth = depth;
        backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Part one"), ChatFrames::done()})
                                    .pauseBefore(1, 3000ms));
        submit(QStringLiteral("hold on"));
        EXPECT_EQ(turnAutonomy.notchSuspensions, suspensions + 1);
        EXPECT_EQ(turnAutonomy.settlings, settlings + 1);
        EXPECT_EQ(turnAutonomy.restingPoseHolds, holds + 1);
        ASSERT_TRUE(waitUntil([&] { return preview() == QStringLiteral("Part one"); }));
        controller.stopDesktopChatGeneration();
        ASSERT_TRUE(waitForReplyEnd());
        EXPECT_EQ(turnAutonomy.windDowns, windDowns + (depth < 1 ? 1 : 0));
    }
}

TEST_F(DesktopChatTurn, RateLimitFrameShowsItsSentenceAndLeavesTheComposerEmpty)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::error(Json::parse(
        R"({"type":"error","error":"rate_limited","limit_type":"minute","retry_after_seconds":30})"))}));
    submit(QStringLiteral("again"));
    ASSERT_TRUE(waitForReplyEnd());
    const QString sentence = QStringLiteral("You're sending messages too quickly. Try again in a moment.");
    EXPECT_EQ(bubbleTexts().last(), sentence);
    EXPECT_EQ(bubbleRoles().back(), Role::status);
    EXPECT_EQ(status.statusMessage(), sentence);
    EXPECT_TRUE(chat.desktopChatDraft().isEmpty());
    const auto failed = chatEvents(QStringLiteral("chat_submit_failed"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].metadata.at(QStringLiteral("error_category")), QStringLiteral("rate_limited"));
    EXPECT_EQ(failed[0].level, PlumoraDiagnosticsLogLevel::info);
}

TEST_F(DesktopChatTurn, EmptyStreamLosesTheThreadAndGivesTheDraftBack)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::done()}));
    submit(QStringLiteral("hello there"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(preview(), QStringLiteral("I lost the thread for a second. Want to try that again?"));
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hello there"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("The companion response was empty."));
    const auto failed = chatEvents(QStringLiteral("chat_submit_failed"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].level, PlumoraDiagnosticsLogLevel::error);
    EXPECT_EQ(failed[0].metadata.at(QStringLiteral("error_category")), QStringLiteral("unknown"));
    // The sentence stands beside the companion, then joins the transcript.
    advanceSeconds(5.1);
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_EQ(bubbleTexts().last(),
              QStringLiteral("I lost the thread for a second. Want to try that again?"));
}

TEST_F(DesktopChatTurn, StreamCutAfterTextShowsWhatArrived)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Half a thought")}).cut());
    submit(QStringLiteral("go on"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("go on"), QStringLiteral("Half a thought"),
                                          QStringLiteral("Response interrupted. Showing what arrived.")}));
    EXPECT_EQ(chatEvents(QStringLiteral("chat_stream_partial_error")).size(), 1u);
    EXPECT_FALSE(chat.activeConversationRequestID());
}

// A reply overtaken by a newer conversation.

TEST_F(DesktopChatTurn, SupersededReplyLeavesTheNewTurnAlone)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Old reply."), ChatFrames::done()})
                                .pauseBefore(1, 3000ms));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("New reply."), ChatFrames::done()})
                                .pauseBefore(1, 300ms));
    submit(QStringLiteral("first"));
    ASSERT_TRUE(waitUntil([&] { return preview() == QStringLiteral("Old reply."); }));

    // The companion's conversation is replaced, and the user sends again at once.
    chat.beginNewConversationState();
    chat.setDesktopChatDraft(QStringLiteral("second"));
    auto second = controller.submitDesktopChat(std::nullopt);
    const std::optional<QUuid> secondRequest = chat.activeConversationRequestID();
    ASSERT_TRUE(secondRequest);

    ASSERT_TRUE(waitUntil([&] { return backend.chatStreamBodies().size() == 2; }));
    EXPECT_EQ(chat.activeConversationRequestID(), secondRequest);
    EXPECT_TRUE(chat.desktopConversationPending());
    EXPECT_NE(preview(), QStringLiteral("Old reply."));

    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("New reply."));
    EXPECT_FALSE(bubbleTexts().contains(QStringLiteral("Old reply.")));
    EXPECT_EQ(chatEvents(QStringLiteral("chat_stream_complete")).size(), 1u);
}

// The submission's gates.

TEST_F(DesktopChatTurn, SignedOutUserIsAskedToCreateAnAccount)
{
    signOut();
    submit(QStringLiteral("hi"));
    EXPECT_EQ(account.profileAuth()->statusMessage(),
              QStringLiteral("Create an account to chat with Vavad."));
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hi"));
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_TRUE(backend.chatStreamBodies().empty());
}

TEST_F(DesktopChatTurn, SubmitWhileAReplyIsPendingKeepsTheDraftButStopsSpeech)
{
    chat.setDesktopConversationPending(true);
    const QString statusBefore = status.statusMessage();
    submit(QStringLiteral("wait"));
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("wait"));
    EXPECT_TRUE(chat.desktopChatBubbles().empty());
    EXPECT_EQ(host.speechStops, 1);
    EXPECT_EQ(status.statusMessage(), statusBefore);
}

TEST_F(DesktopChatTurn, SessionNotReadyBlocksTheSendAndSaysWhy)
{
    session.clearRuntimeState();
    host.continuousListening = true;
    submit(QStringLiteral("hi"));
    const auto blocked = chatEvents(QStringLiteral("desktop_chat_send_blocked_session_not_ready"));
    ASSERT_EQ(blocked.size(), 1u);
    EXPECT_EQ(blocked[0].metadata.at(QStringLiteral("session_state")), QStringLiteral("unloaded"));
    EXPECT_EQ(blocked[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_FALSE(host.continuousListening);
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hi"));
}

TEST_F(DesktopChatTurn, EmptyTurnWithContinuousListeningListensAgain)
{
    host.continuousListening = true;
    submit(QStringLiteral("   "));
    EXPECT_EQ(listening.starts, std::vector<SpeechCaptureFocusSurface>{SpeechCaptureFocusSurface::overlay});
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_TRUE(chat.desktopChatBubbles().empty());
}

TEST_F(DesktopChatTurn, AttachmentsCountOnlyWhileTheFeatureIsOn)
{
    chat.setDesktopChatAttachments({{QUuid::createUuid(),
                                     QStringLiteral("photo.png"),
                                     {},
                                     QByteArray("png"),
                                     QStringLiteral("image/png")}});
    submit(QString());
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_EQ(chat.desktopChatAttachments().size(), 1u);

    setFlags([](PlumoraFeatureFlags& flags) { flags.chatAttachments = PlumoraFeatureAvailability::enabled; });
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Nice photo."), ChatFrames::done()}));
    submit(QString());
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(bubbleTexts().first(), QStringLiteral("[Attached file] photo.png"));
    EXPECT_TRUE(chat.desktopChatAttachments().empty());
    const Json body = backend.chatStreamBodies().front();
    EXPECT_EQ(body["attachments"][0]["image_base64"], QByteArray("png").toBase64().toStdString());
}

TEST_F(DesktopChatTurn, WithoutAPackTheTurnIsShownButNotStored)
{
    scene.setSelectedPack(std::nullopt);
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Hello."), ChatFrames::done()}));
    submit(QStringLiteral("anyone?"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(backend.chatStreamBodies().front()["companion_id"], "zuva");
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("anyone?"), QStringLiteral("Hello.")}));
    EXPECT_EQ(controller.transcript().conversationHistory().back(),
              (CompanionChatTurn{QStringLiteral("assistant"), QStringLiteral("Hello.")}));
    EXPECT_TRUE(storedLines().empty());
}

// Memory upkeep after a reply follows the memory setting.

TEST_F(DesktopChatTurn, MemoryUpkeepFollowsTheMemorySetting)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Noted."), ChatFrames::done()}));
    submit(QStringLiteral("remember this"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(memory.batches, 1);
    EXPECT_EQ(summary.summaries, 1);

    setFlags([](PlumoraFeatureFlags& flags) { flags.memory = PlumoraFeatureAvailability::off; });
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Forgotten."), ChatFrames::done()}));
    submit(QStringLiteral("forget this"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(memory.batches, 1);
    EXPECT_EQ(summary.summaries, 1);
    EXPECT_EQ(backend.chatStreamBodies().back()["memory_enabled"], false);
}

// The thinking pose.

TEST_F(DesktopChatTurn, SlowReplyGetsTheThinkingPoseAfterOneAndAHalfSeconds)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Hmm."), ChatFrames::done()}).pauseBefore(0, 500ms));
    submit(QStringLiteral("think"));
    advanceSeconds(1.49);
    EXPECT_EQ(host.thinkingAnimations, 0);
    advanceSeconds(0.02);
    EXPECT_EQ(host.thinkingAnimations, 1);
    EXPECT_TRUE(controller.thinking().thinkingAnimationStarted());
    ASSERT_TRUE(waitUntil([&] { return !controller.thinking().thinkingAnimationStarted(); }));
    ASSERT_TRUE(waitForReplyEnd());
}

TEST_F(DesktopChatTurn, QuickReplyNeverShowsTheThinkingPose)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Quick."), ChatFrames::done()}));
    submit(QStringLiteral("fast"));
    ASSERT_TRUE(waitForReplyEnd());
    advanceSeconds(2);
    EXPECT_EQ(host.thinkingAnimations, 0);
    EXPECT_FALSE(controller.thinking().thinkingAnimationStarted());
}

// A turn spoken without the composer.

TEST_F(DesktopChatTurn, ChatFreeTurnSpeaksItsFirstSentenceEarlyThenTheRest)
{
    host.speechPlays = true;
    controller.setVoiceSessionCapture(VoiceSessionCapture::live);
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("That is a great question. "),
                                                      ChatFrames::delta("Here is more."), ChatFrames::done()})
                                .pauseBefore(1, 300ms));
    submit(QStringLiteral("why"));
    ASSERT_TRUE(waitUntil([&] { return !host.spoken.empty(); }));
    EXPECT_EQ(host.spokenTexts(), QStringList{QStringLiteral("That is a great question.")});
    EXPECT_FALSE(chat.desktopChatExpanded());
    ASSERT_TRUE(waitForReplyEnd());
    // The rest waits for the first sentence to end.
    EXPECT_EQ(host.spokenTexts().size(), 1);
    host.finishNextLine();
    EXPECT_EQ(host.spokenTexts(),
              (QStringList{QStringLiteral("That is a great question."), QStringLiteral("Here is more.")}));
    host.finishNextLine();
    advanceSeconds(5.1);
    EXPECT_TRUE(preview().isEmpty());
}

TEST_F(DesktopChatTurn, ChatFreeFailureSpeaksInThePresenceBubble)
{
    controller.setVoiceSessionCapture(VoiceSessionCapture::live);
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::done()}));
    submit(QStringLiteral("hello"));
    ASSERT_TRUE(waitForReplyEnd());
    EXPECT_EQ(stage.presenceMessageText(), QStringLiteral("I didn't catch a reply that time."));
    EXPECT_TRUE(chat.desktopChatDraft().isEmpty());
    EXPECT_EQ(chatEvents(QStringLiteral("chat_free_voice_reply_failed")).size(), 1u);
}

} // namespace
} // namespace plumora
