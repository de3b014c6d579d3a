#include "JobReminderFixture.h"

namespace plumora::testing {
namespace {

using Phase = JobReminderSession::Phase;
using JobReminderDelivery = JobReminderTest;

ChatStreamScript reply(const QString& text)
{
    return ChatStreamScript::frames({ChatFrames::delta(text), ChatFrames::done()});
}

QString sentUserMessage(const RecordedRequest& request)
{
    const Json messages = request.json()["messages"];
    return QString::fromStdString(messages.back()["content"].get<std::string>());
}

std::optional<JobReminder> findJob(const std::vector<JobReminder>& jobs, const QUuid& id)
{
    for (const JobReminder& job : jobs) {
        if (job.id == id)
            return job;
    }
    return std::nullopt;
}

TEST_F(JobReminderDelivery, TheEarliestDueReminderGoesFirstAndTiesKeepStoredOrder)
{
    clock.setWallTime(at("2026-12-28T09:10:00Z"));
    created(QStringLiteral("later"), at("2026-12-28T09:05:00Z"));
    created(QStringLiteral("first of two"), at("2026-12-28T09:01:00Z"));
    created(QStringLiteral("second of two"), at("2026-12-28T09:01:00Z"));
    created(QStringLiteral("not yet"), at("2026-12-28T09:10:01Z"));
    QStringList sent;
    for (int round = 0; round < 4; ++round) {
        backend.queueChatStream(reply(QStringLiteral("Hey, line %1!").arg(round)));
        reminders.tick(clock.now());
        if (reminders.phase() == Phase::idle)
            break;
        ASSERT_TRUE(waitForIdle());
        sent << sentUserMessage(chatRequests().back());
    }
    ASSERT_EQ(sent.size(), 3) << "the one due in a second is left for a later tick";
    EXPECT_TRUE(sent[0].contains(QStringLiteral("\"first of two\"")));
    EXPECT_TRUE(sent[1].contains(QStringLiteral("\"second of two\"")));
    EXPECT_TRUE(sent[2].contains(QStringLiteral("\"later\"")));
    ASSERT_EQ(reminders.jobs().size(), 1u);
    EXPECT_EQ(reminders.jobs().front().prompt, QStringLiteral("not yet"));
}

TEST_F(JobReminderDelivery, ADeliveredOneShotIsShownStoredSpokenAndRemoved)
{
    stage.setDesktopPresenceMessage(QStringLiteral("hmm?"));
    const JobReminder job = created(QStringLiteral("Call mum"), clock.now());
    backend.queueChatStream(reply(QStringLiteral("Time to call your mum! [smile]")));
    reminders.tick(clock.now());
    EXPECT_EQ(reminders.phase(), Phase::generating);
    EXPECT_TRUE(chat.desktopConversationPending());
    ASSERT_TRUE(waitForIdle());

    EXPECT_EQ(preview(), QStringLiteral("Time to call your mum!"));
    EXPECT_EQ(bubbleTexts().last(), QStringLiteral("Time to call your mum!"));
    EXPECT_EQ(bubbleRoles().back(), DesktopChatBubble::Role::companion);
    ASSERT_FALSE(session.canonicalMessages().empty());
    EXPECT_EQ(session.canonicalMessages().back().role, QStringLiteral("assistant"));
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_EQ(host.spokenTexts(), QStringList{QStringLiteral("Time to call your mum! [smile]")});
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), clock.now().addSecs(8));
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_FALSE(chat.activeConversationRequestID());

    EXPECT_FALSE(findJob(reminders.jobs(), job.id));
    const auto sentEvents = proactivityEvents(QStringLiteral("job_reminder_sent"));
    ASSERT_EQ(sentEvents.size(), 1u);
    EXPECT_EQ(sentEvents[0].metadata.at("repeating"), QStringLiteral("false"));
    EXPECT_EQ(sentEvents[0].metadata.at("job_count"), QStringLiteral("0"));

    // No speech finished it: the bubble joins the transcript 5 s later.
    advanceSeconds(5.1);
    EXPECT_TRUE(preview().isEmpty());
}

TEST_F(JobReminderDelivery, ASpokenLineIsArchivedAfterItsSpeechAndAtTheLatestAfterThirtySeconds)
{
    host.speechPlays = true;
    created(QStringLiteral("Call mum"), clock.now());
    backend.queueChatStream(reply(QStringLiteral("Time to call your mum!")));
    reminders.tick(clock.now());
    ASSERT_TRUE(waitForIdle());
    advanceSeconds(20);
    EXPECT_EQ(preview(), QStringLiteral("Time to call your mum!")) << "gone while still being said";
    // The speech never reports its end: the bubble still goes 30 s after the delivery.
    advanceSeconds(10.1);
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_EQ(bubbleTexts().last(), QStringLiteral("Time to call your mum!")) << "kept in the transcript";

    created(QStringLiteral("Stretch"), clock.now());
    backend.queueChatStream(reply(QStringLiteral("Stretch now!")));
    reminders.tick(clock.now());
    ASSERT_TRUE(waitForIdle());
    host.finishNextLine();
    host.finishNextLine();
    advanceSeconds(5.1);
    EXPECT_TRUE(preview().isEmpty()) << "5 s after the speech ended";
}

TEST_F(JobReminderDelivery, TheRequestIsACheckInWithTheFixedPromptAndTheRecentChatOnly)
{
    for (int index = 0; index < 10; ++index) {
        const bool note = index == 6 || index == 8;
        session.appendCanonicalMessage(QStringLiteral("line %1").arg(index),
                                       note ? QStringLiteral("tool_note") : QStringLiteral("assistant"), user,
                                       companion, *session.activeSessionToken());
    }
    created(QStringLiteral("Take the bins out"), clock.now());
    backend.queueChatStream(reply(QStringLiteral("Bins!")));
    reminders.tick(clock.now());
    ASSERT_TRUE(waitForIdle());

    ASSERT_EQ(chatRequests().size(), 1u);
    const Json body = chatRequests()[0].json();
    EXPECT_EQ(body["check_in"], true);
    EXPECT_FALSE(body.contains("client_tools"));
    EXPECT_FALSE(body.contains("system_prompt"));
    EXPECT_FALSE(body.contains("screen_context"));
    EXPECT_EQ(body["memory_enabled"], false);
    const QString expected =
        QStringLiteral("My scheduled reminder is due \u2014 the thing I asked you to remind me "
                       "about: \"Take the bins out\". Nudge me about it right now the way a "
                       "friend would, one short line in your own words. Never just repeat my "
                       "words back.");
    EXPECT_EQ(sentUserMessage(chatRequests()[0]), expected);
    QStringList history;
    for (const Json& message : body["messages"])
        history << QString::fromStdString(message["content"].get<std::string>());
    history.removeLast();
    EXPECT_EQ(history, (QStringList{"line 4", "line 5", "line 7", "line 9"}))
        << "the last six lines less the two tool notes";
}

struct GuardCase
{
    const char* name;
    std::function<void()> block;
};

TEST_F(JobReminderDelivery, EachGuardHoldsTheReminderBackWithoutATrace)
{
    const GuardCase cases[] = {
        {"in the notch",
         [this] {
             scene.updateState(
                 [](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::notch; });
         }},
        {"another reply pending", [this] { chat.setDesktopConversationPending(true); }},
        {"the chat session not ready", [this] { session.clearRuntimeState(); }},
        {"away for 300 s", [this] { inputIdle.setSecondsSinceLastInput(300); }},
        {"no companion selected", [this] { scene.setSelectedPack(std::nullopt); }},
    };
    const JobReminder job = created(QStringLiteral("Stretch"), clock.now());
    for (const GuardCase& row : cases) {
        SCOPED_TRACE(row.name);
        row.block();
        reminders.tick(clock.now());
        EXPECT_EQ(reminders.phase(), Phase::idle);
        EXPECT_TRUE(chatRequests().empty());
        EXPECT_TRUE(proactivityEvents().empty());
        EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{job});
        // Undo for the next row.
        scene.updateState([](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::desktop; });
        chat.setDesktopConversationPending(false);
        if (!session.isSendEnabled())
            waitForTaskResult(session.loadMessages(user, companion));
        inputIdle.simulateInput();
        selectVavad();
    }
    backend.queueChatStream(reply(QStringLiteral("Stretch now!")));
    inputIdle.setSecondsSinceLastInput(299.9);
    reminders.tick(clock.now());
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(proactivityEvents(QStringLiteral("job_reminder_sent")).size(), 1u) << "it fires once all hold";
}

TEST_F(JobReminderDelivery, AnEmptyOrFailedReplyTriesAgainFiveMinutesLater)
{
    struct Case
    {
        const char* name;
        ChatStreamScript script;
        const char* event;
    };
    const Case cases[] = {
        {"only display tags", reply(QStringLiteral("[wave] [smile]")), "job_reminder_skipped_empty"},
        {"the function fails", ChatStreamScript::failing(500), "job_reminder_skipped_error"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        sink.events.clear();
        QFile::remove(filePath());
        const JobReminder job = created(QStringLiteral("Stretch"), std::nullopt, 45);
        advanceSeconds(45 * 60);
        inputIdle.simulateInput();
        backend.queueChatStream(row.script);
        reminders.tick(clock.now());
        ASSERT_TRUE(waitForIdle());
        const std::optional<JobReminder> after = findJob(reminders.jobs(), job.id);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->nextFireAt, clock.now().addSecs(300));
        EXPECT_EQ(after->lastFiredAt, std::nullopt);
        EXPECT_FALSE(chat.desktopConversationPending());
        const auto events = proactivityEvents(QString::fromLatin1(row.event));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].metadata.at("repeating"), QStringLiteral("true"));
        EXPECT_EQ(events[0].metadata.at("job_count"), QStringLiteral("1"));
        if (events[0].message == QLatin1String("job_reminder_skipped_error")) {
            EXPECT_EQ(events[0].metadata.at("error_kind"),
                      QStringLiteral("CompanionConversationServiceError"));
            EXPECT_FALSE(events[0].metadata.at("error").contains(QStringLiteral("Stretch")));
        }
        EXPECT_TRUE(host.spokenTexts().isEmpty());
    }
}

// Nothing is scripted: the local backend answers for itself, with no chat model on this
// computer. That answer is a failure, not a line to say, so the reminder waits for the retry.
TEST_F(JobReminderDelivery, WithNoChatModelOnThisComputerADueOneShotIsKeptAndTriedAgainFiveMinutesLater)
{
    const JobReminder job = created(QStringLiteral("Call mum"), clock.now());
    reminders.tick(clock.now());
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(chatRequests().size(), 1u);

    const std::optional<JobReminder> after = findJob(reminders.jobs(), job.id);
    ASSERT_TRUE(after) << "the reminder was deleted as though it had been said";
    EXPECT_EQ(after->nextFireAt, clock.now().addSecs(300));
    EXPECT_TRUE(proactivityEvents(QStringLiteral("job_reminder_sent")).empty());
    const auto failed = proactivityEvents(QStringLiteral("job_reminder_skipped_error"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].metadata.at("error_kind"), QStringLiteral("CompanionConversationServiceError"));
    EXPECT_TRUE(host.spokenTexts().isEmpty());
    EXPECT_TRUE(preview().isEmpty());
    for (const PersistedChatMessage& message : session.canonicalMessages())
        EXPECT_NE(message.role, QStringLiteral("assistant")) << message.content.toStdString();
    EXPECT_FALSE(chat.desktopConversationPending());
}

TEST_F(JobReminderDelivery, ItsTaskCancelledWhileStillCurrentEndsTheStreamAtOnceAsAFailure)
{
    const JobReminder job = created(QStringLiteral("Stretch"), clock.now());
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Stret")),
                                  ChatFrames::delta(QStringLiteral("ch!")), ChatFrames::done()})
            .pauseBefore(1, std::chrono::seconds(20)));
    reminders.tick(clock.now());
    ASSERT_TRUE(waitUntil([&] { return !chatRequests().empty(); }));
    chat.activeConversationTask().cancel();
    ASSERT_TRUE(waitUntil([&] { return reminders.phase() == Phase::idle; }, std::chrono::seconds(5)))
        << "the stream was not left at once";
    const auto events = proactivityEvents(QStringLiteral("job_reminder_skipped_error"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].metadata.at("error_kind"), QStringLiteral("cancelled"));
    ASSERT_EQ(reminders.jobs().size(), 1u);
    EXPECT_EQ(reminders.jobs().front().nextFireAt, clock.now().addSecs(300));
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_TRUE(host.spokenTexts().isEmpty());
}

TEST_F(JobReminderDelivery, ARepeatingReminderMovesOnFromTheDeliveryNotFromWhenItWasDue)
{
    clock.setWallTime(at("2026-12-28T08:00:00Z"));
    const JobReminder job = created(QStringLiteral("Hourly water"), std::nullopt, 60);
    ASSERT_EQ(job.nextFireAt, at("2026-12-28T09:00:00Z"));
    clock.setWallTime(at("2026-12-28T10:07:00Z"));
    backend.queueChatStream(reply(QStringLiteral("Water time!")));
    reminders.tick(clock.now());
    ASSERT_TRUE(waitForIdle());
    const std::optional<JobReminder> after = findJob(reminders.jobs(), job.id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->nextFireAt, at("2026-12-28T11:07:00Z"));
    EXPECT_EQ(after->lastFiredAt, at("2026-12-28T10:07:00Z"));
    EXPECT_EQ(after->fireAt, std::nullopt) << "the first fire time is never moved";
    EXPECT_EQ(proactivityEvents(QStringLiteral("job_reminder_sent"))[0].metadata.at("repeating"),
              QStringLiteral("true"));
}

TEST_F(JobReminderDelivery, AnotherConversationTakingOverLeavesTheReminderDueAndTheInterlockAlone)
{
    struct Case
    {
        const char* name;
        std::function<void()> takeOver;
        bool otherHoldsTheInterlock;
    };
    const QUuid other = QUuid::createUuid();
    const Case cases[] = {
        {"a newer request", [this, other] { chat.setActiveConversation({}, other); }, true},
        {"the conversation invalidated", [this] { chat.invalidateActiveConversation(); }, false},
    };
    const JobReminder job = created(QStringLiteral("Stretch"), clock.now());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        backend.queueChatStream(
            ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Stret")),
                                      ChatFrames::delta(QStringLiteral("ch!")), ChatFrames::done()})
                .pauseBefore(1, std::chrono::milliseconds(300)));
        const std::size_t requestsBefore = chatRequests().size();
        reminders.tick(clock.now());
        ASSERT_TRUE(waitUntil([&] { return chatRequests().size() > requestsBefore; }));
        row.takeOver();
        ASSERT_TRUE(waitForIdle());
        EXPECT_TRUE(proactivityEvents().empty());
        EXPECT_TRUE(preview().isEmpty());
        EXPECT_TRUE(host.spokenTexts().isEmpty());
        EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{job}) << "still due";
        if (row.otherHoldsTheInterlock) {
            EXPECT_EQ(chat.activeConversationRequestID(), std::optional<QUuid>(other));
        }
        chat.setActiveConversation({}, std::nullopt);
        chat.setDesktopConversationPending(false);
    }
}

TEST_F(JobReminderDelivery, ReplyReadyButTheCompanionWentToTheNotchIsDroppedAndStaysDue)
{
    const JobReminder job = created(QStringLiteral("Stretch"), clock.now());
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Stretch!")), ChatFrames::done()})
            .pauseBefore(0, std::chrono::milliseconds(200)));
    reminders.tick(clock.now());
    scene.updateState([](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::notch; });
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(proactivityEvents(QStringLiteral("job_reminder_skipped_guard")).size(), 1u);
    EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{job});
    EXPECT_FALSE(chat.desktopConversationPending());
}

TEST_F(JobReminderDelivery, ARemindercancelledWhileItsLineIsProducedIsDeliveredOnceAndNotWrittenBack)
{
    const JobReminder job = created(QStringLiteral("Stretch"), std::nullopt, 1);
    advanceSeconds(61);
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Stretch!")), ChatFrames::done()})
            .pauseBefore(0, std::chrono::milliseconds(200)));
    reminders.tick(clock.now());
    EXPECT_EQ(reminders.cancel(job.id), JobReminderSession::CancelResult::removed);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(proactivityEvents(QStringLiteral("job_reminder_sent")).size(), 1u);
    EXPECT_TRUE(reminders.jobs().empty()) << "the cancelled reminder does not come back";
}

TEST_F(JobReminderDelivery, ALineForAUserWhoSignedOutMeanwhileWritesNothing)
{
    const JobReminder job = created(QStringLiteral("Stretch"), clock.now());
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Stretch!")), ChatFrames::done()})
            .pauseBefore(0, std::chrono::milliseconds(200)));
    reminders.tick(clock.now());
    userState.setStateUserKey(QStringLiteral("user-2"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(host.spokenTexts().isEmpty());
    EXPECT_FALSE(chat.desktopConversationPending()) << "the interlock is given back";
    userState.setStateUserKey(user);
    EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{job});
    userState.setStateUserKey(QStringLiteral("user-2"));
    EXPECT_TRUE(reminders.jobs().empty());
}

TEST_F(JobReminderDelivery, TheTimerTicksEveryThirtySeconds)
{
    created(QStringLiteral("Stretch"), clock.now().addSecs(10));
    backend.queueChatStream(reply(QStringLiteral("Stretch!")));
    reminders.startTimer();
    advanceSeconds(29.9);
    EXPECT_TRUE(chatRequests().empty());
    advanceSeconds(0.2);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(chatRequests().size(), 1u);
}

} // namespace
} // namespace plumora::testing
