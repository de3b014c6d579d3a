#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"

#include "ChatStoreTestSupport.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace testing;

const QString user = QStringLiteral("user-1");
const QString companion = QStringLiteral("vavad");

// The local store as the controller sees it: scripted loads, recorded appends, and gates that
// hold a call until the test lets it go.
class FakeChatStore final : public CompanionChatStore
{
public:
    QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString, QString,
                                                                std::optional<qint64> limit) override
    {
        std::exception_ptr failure = loadFailure;
        std::vector<PersistedChatMessage> result = history;
        loadLimits.push_back(limit);
        if (limit && qint64(result.size()) > *limit)
            result.erase(result.begin(), result.end() - *limit);
        if (holdLoads) {
            auto wait = loadGate.wait();
            co_await wait;
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return result;
    }
    QCoro::Task<> appendMessage(PersistedChatMessage message, QString, QString) override
    {
        if (holdAppends) {
            auto wait = appendGate.wait();
            co_await wait;
        }
        if (appendFailures > 0) {
            --appendFailures;
            throw IoError(QStringLiteral("chunk"), QStringLiteral("disk full"));
        }
        appended.push_back(std::move(message));
    }

    std::vector<PersistedChatMessage> history;
    std::vector<std::optional<qint64>> loadLimits;
    std::exception_ptr loadFailure;
    std::vector<PersistedChatMessage> appended;
    int appendFailures = 0;
    bool holdLoads = false;
    bool holdAppends = false;
    ManualGate loadGate;
    ManualGate appendGate;
};

class FakeCloudChat final : public SupabaseCompanionChatService
{
public:
    QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString, QString,
                                                                CompanionChatCloudWindow window) override
    {
        windows.push_back(window);
        if (failLoad || (failLoadsAfter && windows.size() > *failLoadsAfter))
            throw CompanionChatCloudError(CompanionChatCloudError::Kind::networkUnavailable,
                                          QStringLiteral("Load chat messages"));
        const qint64 size = qint64(rows.size());
        qint64 begin = std::min(window.offset, size);
        qint64 end = window.limit ? std::min(size, begin + *window.limit) : size;
        if (window.newest) {
            end = size;
            begin = window.limit ? std::max<qint64>(0, size - *window.limit) : 0;
        }
        co_return std::vector<PersistedChatMessage>(rows.begin() + begin, rows.begin() + end);
    }
    QCoro::Task<> insertMessage(PersistedChatMessage message) override
    {
        inserted.push_back(std::move(message));
        co_return;
    }

    std::vector<PersistedChatMessage> rows;
    std::vector<CompanionChatCloudWindow> windows;
    bool failLoad = false;
    std::optional<std::size_t> failLoadsAfter;
    std::vector<PersistedChatMessage> inserted;
};

class CompanionChatSessionControllerTest : public VirtualClockTest
{
protected:
    CompanionChatSessionControllerTest() : diagnostics(AppPaths::underRoot(root.path()), &sink) {}

    std::unique_ptr<CompanionChatSessionController>
    makeController(SupabaseCompanionChatService* cloud = nullptr)
    {
        return std::make_unique<CompanionChatSessionController>(CompanionChatSessionController::Parts{
            .store = local, .cloudStore = cloud, .clock = clock, .diagnostics = &diagnostics});
    }
    ChatProjections load(CompanionChatSessionController& controller, const QString& userKey = user)
    {
        return waitForTaskResult(controller.loadMessages(userKey, companion));
    }
    static std::vector<QString> contents(const std::vector<PersistedChatMessage>& messages)
    {
        std::vector<QString> result;
        for (const auto& message : messages)
            result.push_back(message.content);
        return result;
    }

    QTemporaryDir root;
    ChatReportSink sink;
    PlumoraDiagnosticsStore diagnostics;
    FakeChatStore local;
};

TEST_F(CompanionChatSessionControllerTest, EmptyHistoryLoadsReadyWithNothingToShow)
{
    auto controller = makeController();
    const ChatProjections projections = load(*controller);
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("ready"));
    EXPECT_TRUE(controller->isSendEnabled());
    EXPECT_TRUE(controller->hasReadySession(user, companion));
    EXPECT_FALSE(controller->hasReadySession(user, QStringLiteral("doge")));
    EXPECT_EQ(controller->nextLocalSequence(), 0);
    EXPECT_EQ(projections, ChatProjections::empty());
}

TEST_F(CompanionChatSessionControllerTest, NumberingContinuesAfterTheHighestLoadedSequence)
{
    for (qint64 sequence : {0, 1, 2, 3, 4, 9})
        local.history.push_back(chatLine(sequence));
    auto controller = makeController();
    load(*controller);
    EXPECT_EQ(controller->nextLocalSequence(), 10);
    controller->acceptUserMessage(QStringLiteral("hello"), user, companion);
    EXPECT_EQ(controller->canonicalMessages().back().localSequence, 10);
    EXPECT_EQ(controller->canonicalMessages().back().createdAt, clock.now());
    EXPECT_EQ(controller->nextLocalSequence(), 11);
    ASSERT_EQ(local.appended.size(), 1u);
    EXPECT_EQ(local.appended[0], controller->canonicalMessages().back());
}

TEST_F(CompanionChatSessionControllerTest, ProjectionsLookAtTheLastTwentyAndTwelveLines)
{
    std::vector<PersistedChatMessage> lines;
    for (qint64 sequence = 0; sequence < 25; ++sequence)
        lines.push_back(chatLine(sequence, {},
                                 sequence >= 20      ? QStringLiteral("tool_note")
                                 : sequence % 2 == 0 ? QStringLiteral("user")
                                                     : QStringLiteral("assistant")));
    lines[19].content = QStringLiteral("📬 Your flight is booked");
    const ChatProjections projections = CompanionChatSessionController::project(lines);
    EXPECT_EQ(projections.modelHistory.size(), 15u);
    EXPECT_EQ(projections.modelHistory.front().content, QStringLiteral("line 5"));
    EXPECT_EQ(projections.modelHistory.front().role, QStringLiteral("assistant"));
    ASSERT_EQ(projections.displayBubbles.size(), 12u);
    EXPECT_EQ(projections.displayBubbles.front().id, lines[13].id);
    EXPECT_EQ(
        std::count_if(projections.displayBubbles.begin(), projections.displayBubbles.end(),
                      [](const auto& bubble) { return bubble.role == DesktopChatBubble::Role::toolNote; }),
        5);
    const DesktopChatBubble& report = projections.displayBubbles[6];
    EXPECT_EQ(report.role, DesktopChatBubble::Role::companion);
    EXPECT_EQ(report.kind, DesktopChatBubble::Kind::browserReport);

    // A role no writer uses shows nowhere.
    lines.back().role = QStringLiteral("system");
    EXPECT_EQ(CompanionChatSessionController::project(lines).displayBubbles.size(), 11u);
}

TEST_F(CompanionChatSessionControllerTest, OvertakenLoadChangesNothing)
{
    local.holdLoads = true;
    auto controller = makeController();
    local.history = {chatLine(0, QStringLiteral("first load"))};
    auto first = controller->loadMessages(user, companion);
    local.history = {chatLine(0, QStringLiteral("second load")), chatLine(1)};
    auto second = controller->loadMessages(user, companion);
    ASSERT_EQ(local.loadGate.waiting(), 2u);
    local.loadGate.releaseLast();
    EXPECT_EQ(waitForTaskResult(std::move(second)).modelHistory.size(), 2u);
    local.loadGate.releaseFirst();
    EXPECT_EQ(waitForTaskResult(std::move(first)), ChatProjections::empty());
    EXPECT_EQ(contents(controller->canonicalMessages()),
              (std::vector<QString>{QStringLiteral("second load"), QStringLiteral("line 1")}));
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("ready"));
}

TEST_F(CompanionChatSessionControllerTest, LinesUnderAStaleTokenOrForAnotherConversationAreDropped)
{
    auto controller = makeController();
    load(*controller);
    const QUuid beforeReset = *controller->activeSessionToken();
    EXPECT_FALSE(controller->appendCanonicalMessage(QStringLiteral("x"), QStringLiteral("assistant"), user,
                                                    QStringLiteral("doge"), beforeReset));
    EXPECT_FALSE(controller->appendBackgroundNote(QStringLiteral("x"), QStringLiteral("user-2"), companion));
    EXPECT_TRUE(controller->appendCanonicalMessage(QStringLiteral("kept"), QStringLiteral("assistant"), user,
                                                   companion, beforeReset));

    controller->clearRuntimeState();
    EXPECT_FALSE(controller->appendCanonicalMessage(QStringLiteral("late"), QStringLiteral("assistant"), user,
                                                    companion, beforeReset));
    load(*controller);
    EXPECT_FALSE(controller->appendCanonicalMessage(QStringLiteral("late"), QStringLiteral("assistant"), user,
                                                    companion, beforeReset));
    EXPECT_EQ(contents(local.appended), std::vector<QString>{QStringLiteral("kept")});
    EXPECT_EQ(controller->nextLocalSequence(), 0);
}

TEST_F(CompanionChatSessionControllerTest, UnreadableHistoryStartsAnEmptyConversationThatAcceptsLines)
{
    auto controller = makeController();
    local.history = {chatLine(0)};
    load(*controller);
    local.loadFailure = std::make_exception_ptr(DecodeError("bad chunk"));
    load(*controller);
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("failed_corrupt_data"));
    EXPECT_EQ(controller->sessionState().errorDescription, QStringLiteral("bad chunk"));
    EXPECT_TRUE(controller->isSendEnabled());
    EXPECT_TRUE(controller->canonicalMessages().empty());
    const QUuid token = *controller->activeSessionToken();
    EXPECT_TRUE(controller->appendCanonicalMessage(QStringLiteral("a"), QStringLiteral("assistant"),
                                                   QStringLiteral("other"), QStringLiteral("doge"), token));
    EXPECT_TRUE(controller->appendBackgroundNote(QStringLiteral("📬 b"), QStringLiteral("other"), companion));
    EXPECT_EQ(sink.count(QStringLiteral("local_chat_load_failed")), 1u);
}

TEST_F(CompanionChatSessionControllerTest, LockedHistoryKeepsTheConversationAndStillTakesLinesUnstored)
{
    auto controller = makeController();
    local.history = {chatLine(0), chatLine(1)};
    load(*controller);
    local.loadFailure =
        std::make_exception_ptr(LocalChatStoreError(LocalChatStoreError::Kind::keychainUnavailable));
    const ChatProjections projections = load(*controller);
    EXPECT_EQ(projections, ChatProjections::empty());
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("failed_key_unavailable"));
    EXPECT_TRUE(controller->isSendEnabled());
    EXPECT_EQ(controller->canonicalMessages().size(), 2u);
    EXPECT_EQ(controller->nextLocalSequence(), 2);
    const std::size_t appendedBefore = local.appended.size();
    controller->acceptUserMessage(QStringLiteral("q"), user, companion);
    EXPECT_TRUE(controller->appendCanonicalMessage(QStringLiteral("a"), QStringLiteral("assistant"), user,
                                                   companion, *controller->activeSessionToken()));
    EXPECT_EQ(controller->canonicalMessages().size(), 4u);
    waitForTask(controller->flushPendingAppends());
    EXPECT_EQ(local.appended.size(), appendedBefore) << "nothing goes to the locked store";
    EXPECT_EQ(sink.count(QStringLiteral("local_chat_load_key_unavailable")), 1u);
}

TEST_F(CompanionChatSessionControllerTest, CloudFailureFallsBackToTheLocalHistory)
{
    FakeCloudChat cloud;
    cloud.failLoad = true;
    local.history = {chatLine(0)};
    auto controller = makeController(&cloud);
    load(*controller);
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("ready"));
    EXPECT_FALSE(controller->readySessionIsCloudBacked());
    EXPECT_FALSE(controller->hasReadySession(user, companion));
    EXPECT_EQ(sink.count(QStringLiteral("cloud_chat_load_failed")), 1u);
}

TEST_F(CompanionChatSessionControllerTest, CloudAndLocalHistoriesMergeByIdAndLocalOnlyLinesGoUp)
{
    FakeCloudChat cloud;
    const PersistedChatMessage greeting = chatLine(0, QStringLiteral("hi"));
    const PersistedChatMessage answer = chatLine(1, QStringLiteral("hello"), QStringLiteral("assistant"));
    const PersistedChatMessage note = chatLine(2, QStringLiteral("ran a tool"), QStringLiteral("tool_note"));
    const PersistedChatMessage missed =
        chatLine(3, QStringLiteral("cloud write failed"), QStringLiteral("assistant"));
    cloud.rows = {greeting, answer};
    local.history = {greeting, answer, note, missed};
    auto controller = makeController(&cloud);
    load(*controller);

    EXPECT_EQ(contents(controller->canonicalMessages()),
              (std::vector<QString>{QStringLiteral("hi"), QStringLiteral("hello"),
                                    QStringLiteral("ran a tool"), QStringLiteral("cloud write failed")}));
    EXPECT_EQ(controller->nextLocalSequence(), 4);
    EXPECT_TRUE(controller->readySessionIsCloudBacked());
    EXPECT_TRUE(controller->hasReadySession(user, companion));
    EXPECT_EQ(contents(cloud.inserted), std::vector<QString>{QStringLiteral("cloud write failed")});

    // New lines go to both copies, tool notes to the local one only.
    const QUuid token = *controller->activeSessionToken();
    controller->acceptUserMessage(QStringLiteral("next"), user, companion);
    controller->appendCanonicalMessage(QStringLiteral("another tool"), QStringLiteral("tool_note"), user,
                                       companion, token);
    EXPECT_EQ(contents(cloud.inserted),
              (std::vector<QString>{QStringLiteral("cloud write failed"), QStringLiteral("next")}));
    EXPECT_EQ(contents(local.appended),
              (std::vector<QString>{QStringLiteral("next"), QStringLiteral("another tool")}));
    EXPECT_EQ(controller->canonicalMessages().back().localSequence, 5);
}

TEST_F(CompanionChatSessionControllerTest, ALongHistoryOpensOnItsNewestPageAndTheOlderLinesFollow)
{
    for (qint64 sequence = 0; sequence < 250; ++sequence)
        local.history.push_back(chatLine(sequence));
    local.holdLoads = true;
    auto controller = makeController();
    auto opening = controller->loadMessages(user, companion);
    local.loadGate.releaseFirst();
    EXPECT_EQ(waitForTaskResult(std::move(opening)), CompanionChatSessionController::project(local.history));
    EXPECT_EQ(controller->messageCount(), 100);
    EXPECT_EQ(controller->canonicalMessages().front().localSequence, 150);
    EXPECT_EQ(controller->nextLocalSequence(), 250);
    EXPECT_TRUE(controller->isLoadingOlderLines());

    // A line made meanwhile keeps its place after the whole history.
    controller->acceptUserMessage(QStringLiteral("meanwhile"), user, companion);
    ASSERT_EQ(local.loadGate.waiting(), 1u);
    local.loadGate.releaseFirst();
    EXPECT_FALSE(controller->isLoadingOlderLines());
    std::vector<QString> expected = contents(local.history);
    expected.push_back(QStringLiteral("meanwhile"));
    EXPECT_EQ(contents(controller->canonicalMessages()), expected);
    EXPECT_EQ(controller->nextLocalSequence(), 251);
    EXPECT_EQ(local.loadLimits, (std::vector<std::optional<qint64>>{100, std::nullopt}));
}

TEST_F(CompanionChatSessionControllerTest, OlderLinesArrivingAfterAResetChangeNothing)
{
    for (qint64 sequence = 0; sequence < 150; ++sequence)
        local.history.push_back(chatLine(sequence));
    local.holdLoads = true;
    auto controller = makeController();
    auto opening = controller->loadMessages(user, companion);
    local.loadGate.releaseFirst();
    waitForTaskResult(std::move(opening));
    controller->clearRuntimeState();
    EXPECT_FALSE(controller->isLoadingOlderLines());
    local.loadGate.releaseFirst();
    EXPECT_EQ(controller->messageCount(), 0);
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("unloaded"));
}

// 250 lines in both copies, but line 10 and a new last line never reached the cloud.
class LongCloudHistory : public CompanionChatSessionControllerTest
{
protected:
    LongCloudHistory()
    {
        for (qint64 sequence = 0; sequence < 250; ++sequence) {
            const PersistedChatMessage line = chatLine(sequence);
            local.history.push_back(line);
            if (sequence != 10)
                cloud.rows.push_back(line);
        }
        local.history.push_back(
            chatLine(250, QStringLiteral("cloud write failed"), QStringLiteral("assistant")));
        local.holdLoads = true;
    }
    std::unique_ptr<CompanionChatSessionController> openOnFirstPage()
    {
        auto controller = makeController(&cloud);
        auto opening = controller->loadMessages(user, companion);
        local.loadGate.releaseFirst();
        waitForTaskResult(std::move(opening));
        return controller;
    }

    FakeCloudChat cloud;
};

TEST_F(LongCloudHistory, OpensOnTheNewestPagesAndEachLineTheCloudLacksGoesUpOnce)
{
    auto controller = openOnFirstPage();
    EXPECT_EQ(controller->messageCount(), 101);
    EXPECT_TRUE(controller->hasReadySession(user, companion));
    // Line 10 is below the cloud's first page: whether the cloud has it is not known yet.
    EXPECT_EQ(contents(cloud.inserted), std::vector<QString>{QStringLiteral("cloud write failed")});

    local.loadGate.releaseFirst();
    EXPECT_FALSE(controller->isLoadingOlderLines());
    EXPECT_EQ(contents(controller->canonicalMessages()), contents(local.history));
    EXPECT_EQ(contents(cloud.inserted),
              (std::vector<QString>{QStringLiteral("cloud write failed"), QStringLiteral("line 10")}));
    ASSERT_EQ(cloud.windows.size(), 2u);
    EXPECT_TRUE(cloud.windows[0].newest);
    EXPECT_EQ(cloud.windows[0].limit, 100);
    EXPECT_FALSE(cloud.windows[1].newest);
    EXPECT_EQ(cloud.windows[1].offset, 0);
    EXPECT_EQ(cloud.windows[1].limit, 500);
}

TEST_F(LongCloudHistory, ACloudThatFailsPastItsFirstPageKeepsTheLocalLinesAndSendsNothingOnAGuess)
{
    cloud.failLoadsAfter = 1;
    auto controller = openOnFirstPage();
    local.loadGate.releaseFirst();
    EXPECT_FALSE(controller->isLoadingOlderLines());
    EXPECT_EQ(contents(controller->canonicalMessages()), contents(local.history));
    EXPECT_EQ(contents(cloud.inserted), std::vector<QString>{QStringLiteral("cloud write failed")});
    EXPECT_EQ(sink.count(QStringLiteral("cloud_chat_load_failed")), 1u);
}

TEST_F(CompanionChatSessionControllerTest, FailedLocalWriteIsRetriedBeforeTheNextLineAndAtFlush)
{
    auto controller = makeController();
    load(*controller);
    local.appendFailures = 1;
    controller->acceptUserMessage(QStringLiteral("first"), user, companion);
    EXPECT_EQ(controller->appends().failedLocalCount(), 1u);
    EXPECT_EQ(sink.count(QStringLiteral("chat_append_local_failed")), 1u);
    controller->acceptUserMessage(QStringLiteral("second"), user, companion);
    EXPECT_EQ(contents(local.appended),
              (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second")}));

    local.appendFailures = 1;
    controller->acceptUserMessage(QStringLiteral("third"), user, companion);
    waitForTask(controller->flushPendingAppends());
    EXPECT_EQ(controller->appends().failedLocalCount(), 0u);
    EXPECT_EQ(contents(local.appended).back(), QStringLiteral("third"));
}

TEST_F(CompanionChatSessionControllerTest, FlushWaitsForRunningAppendsAtMostThreeSeconds)
{
    auto controller = makeController();
    load(*controller);
    waitForTask(controller->flushPendingAppends()); // nothing pending: returns at once

    local.holdAppends = true;
    controller->acceptUserMessage(QStringLiteral("slow"), user, companion);
    EXPECT_EQ(controller->appends().pendingCount(), 1u);
    bool flushed = false;
    auto flush = [](CompanionChatSessionController& owner, bool& done) -> QCoro::Task<> {
        co_await owner.flushPendingAppends();
        done = true;
    }(*controller, flushed);
    advanceSeconds(2.9);
    EXPECT_FALSE(flushed);
    advanceSeconds(0.2);
    EXPECT_TRUE(flushed);
    // The append goes on after the flush gave up, and still lands.
    EXPECT_EQ(controller->appends().pendingCount(), 1u);
    local.appendGate.releaseAll();
    EXPECT_EQ(controller->appends().pendingCount(), 0u);
    EXPECT_EQ(contents(local.appended), std::vector<QString>{QStringLiteral("slow")});
    waitForTask(std::move(flush));

    // A flush ends as soon as its appends do.
    controller->acceptUserMessage(QStringLiteral("quick"), user, companion);
    flushed = false;
    auto second = [](CompanionChatSessionController& owner, bool& done) -> QCoro::Task<> {
        co_await owner.flushPendingAppends();
        done = true;
    }(*controller, flushed);
    local.appendGate.releaseAll();
    EXPECT_TRUE(flushed);
    waitForTask(std::move(second));
}

TEST_F(CompanionChatSessionControllerTest, SignOutFlushesBeforeItClosesAndResetKeepsLinesBeingWritten)
{
    auto controller = makeController();
    load(*controller);
    local.holdAppends = true;
    controller->acceptUserMessage(QStringLiteral("before sign-out"), user, companion);
    auto signOut = controller->flushThenClearRuntimeState();
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("ready"));
    local.appendGate.releaseAll();
    waitForTask(std::move(signOut));
    EXPECT_EQ(controller->sessionStateCode(), QStringLiteral("unloaded"));
    EXPECT_EQ(contents(local.appended), std::vector<QString>{QStringLiteral("before sign-out")});

    // A plain reset closes at once, and the line already started is still written.
    load(*controller);
    controller->acceptUserMessage(QStringLiteral("in flight"), user, companion);
    controller->clearRuntimeState();
    EXPECT_TRUE(controller->canonicalMessages().empty());
    EXPECT_EQ(controller->nextLocalSequence(), 0);
    local.appendGate.releaseAll();
    EXPECT_EQ(contents(local.appended).back(), QStringLiteral("in flight"));
    EXPECT_EQ(controller->appends().pendingCount(), 0u);
}

TEST_F(CompanionChatSessionControllerTest, PropertiesNotifyOnlyOnRealChanges)
{
    auto controller = makeController();
    QSignalSpy state(controller.get(), &CompanionChatSessionController::sessionStateChanged);
    QSignalSpy sequence(controller.get(), &CompanionChatSessionController::nextLocalSequenceChanged);
    load(*controller); // loading, then ready
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(sequence.count(), 0);
    controller->acceptUserMessage(QStringLiteral("a"), user, companion);
    EXPECT_EQ(sequence.count(), 1);
    EXPECT_EQ(state.count(), 2);
}

// The controller over the real encrypted history: what one launch writes, the next reads.
TEST(CompanionChatSessionOverLocalHistory, LinesWrittenInOneLaunchLoadInTheNext)
{
    ChatHistoryFixture history;
    {
        CompanionChatSessionController controller(
            {.store = history.store, .cloudStore = nullptr, .clock = history.clock, .diagnostics = nullptr});
        waitForTaskResult(controller.loadMessages(user, companion));
        controller.acceptUserMessage(QStringLiteral("hello"), user, companion);
        controller.appendCanonicalMessage(QStringLiteral("hi there"), QStringLiteral("assistant"), user,
                                          companion, *controller.activeSessionToken());
        controller.appendCanonicalMessage(QStringLiteral("ran a tool"), QStringLiteral("tool_note"), user,
                                          companion, *controller.activeSessionToken());
        waitForTask(controller.flushPendingAppends());
        EXPECT_EQ(controller.appends().pendingCount(), 0u);
    }
    ChatHistoryKeychain keychain({.secrets = history.secrets});
    LocalCompanionChatStore store(
        {.disk = std::make_shared<ChatHistoryDisk>(history.home.paths().applicationSupport()),
         .keychain = keychain,
         .clock = history.clock});
    CompanionChatSessionController next(
        {.store = store, .cloudStore = nullptr, .clock = history.clock, .diagnostics = nullptr});
    const ChatProjections projections = waitForTaskResult(next.loadMessages(user, companion));
    EXPECT_EQ(projections.modelHistory,
              (std::vector<CompanionChatTurn>{{QStringLiteral("user"), QStringLiteral("hello")},
                                              {QStringLiteral("assistant"), QStringLiteral("hi there")}}));
    EXPECT_EQ(projections.displayBubbles.size(), 3u);
    EXPECT_EQ(next.nextLocalSequence(), 3);
}

TEST(CompanionChatSessionOverLocalHistory, LockedSecretStoreLeavesTheConversationKeyUnavailable)
{
    ChatHistoryFixture history;
    history.secrets.setReachable(false);
    CompanionChatSessionController controller(
        {.store = history.store, .cloudStore = nullptr, .clock = history.clock, .diagnostics = nullptr});
    waitForTaskResult(controller.loadMessages(user, companion));
    EXPECT_EQ(controller.sessionStateCode(), QStringLiteral("failed_key_unavailable"));
    EXPECT_TRUE(controller.isSendEnabled());
    EXPECT_TRUE(history.allFiles().isEmpty());
}

// The history's key gone from the secret store while its chunks are on disk: the person still
// sends and gets the reply; the turn is shown, and no file changes.
TEST(CompanionChatSessionOverLocalHistory, ALockedHistoryStillSendsAndGetsTheReplyWithoutStoringIt)
{
    ChatHistoryFixture history;
    history.append(chatLine(0));
    const QStringList before = history.allFiles();
    SimSecretStore lostKey;
    const QString hmacAccount = QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount);
    lostKey.setRawEntry(hmacAccount, *history.secrets.rawEntry(hmacAccount));
    const auto disk = std::make_shared<ChatHistoryDisk>(history.home.paths().applicationSupport());
    ChatHistoryKeychain keychain({.secrets = lostKey, .disk = disk.get()});
    LocalCompanionChatStore store({.disk = disk, .keychain = keychain, .clock = history.clock});
    CompanionChatSessionController controller(
        {.store = store, .cloudStore = nullptr, .clock = history.clock, .diagnostics = nullptr});
    waitForTaskResult(controller.loadMessages(user, companion));
    ASSERT_EQ(controller.sessionStateCode(), QStringLiteral("failed_key_unavailable"));

    ASSERT_TRUE(controller.isSendEnabled());
    controller.acceptUserMessage(QStringLiteral("are you there?"), user, companion);
    const std::optional<ChatProjections> reply =
        controller.appendCanonicalMessage(QStringLiteral("right here"), QStringLiteral("assistant"), user,
                                          companion, *controller.activeSessionToken());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->modelHistory,
              (std::vector<CompanionChatTurn>{{QStringLiteral("user"), QStringLiteral("are you there?")},
                                              {QStringLiteral("assistant"), QStringLiteral("right here")}}));
    waitForTask(controller.flushPendingAppends());
    EXPECT_EQ(history.allFiles(), before);
    EXPECT_EQ(lostKey.rawEntry(QString::fromLatin1(ChatHistoryKeychain::encryptionKeyAccount)), std::nullopt);
}

} // namespace
} // namespace plumora
