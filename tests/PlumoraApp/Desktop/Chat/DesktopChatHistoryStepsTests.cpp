#include "DesktopChatTurnFixture.h"

#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionConversationHistory.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatHistorySteps.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraLocalBackend/LocalHttp.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

namespace plumora {
namespace {

using testing::ChatStreamScript;
using testing::waitForTask;
using testing::waitForTaskResult;
using testing::waitUntil;
namespace ChatFrames = testing::ChatFrames;

// The backend the cloud copy goes to (it has the chat table), where the same user signs in.
struct CloudChatCopy
{
    static inline const QString table = QStringLiteral("companion_chat_messages");
    static inline const QString path = QStringLiteral("/rest/v1/companion_chat_messages");

    CloudChatCopy(VirtualClock& clock, QNetworkAccessManager& network, const QString& email,
                  const QString& password)
        : backend(&clock)
    {
        backend.addUser(email, password);
        factory = std::make_unique<PlumoraSupabaseClientFactory>(testing::configurationFor(backend), network,
                                                                 clock);
        const std::shared_ptr<BackendClient> client =
            factory->makeClient(BackendAdapter::cloudChat, SupabaseCompanionChatTable::requestTimeout);
        waitForTaskResult(client->signInWithPassword(email, password));
        copy =
            std::make_unique<CompanionChatCloudTable>(std::make_shared<SupabaseCompanionChatTable>(client));
    }

    testing::TestBackend backend;
    std::unique_ptr<PlumoraSupabaseClientFactory> factory;
    std::unique_ptr<CompanionChatCloudTable> copy;
};

class DesktopChatHistory : public testing::DesktopChatTurnTest
{
protected:
    DesktopChatHistorySteps steps{{.turns = controller,
                                   .chat = chat,
                                   .stage = stage,
                                   .settings = settings,
                                   .defaults = *defaults,
                                   .session = &session,
                                   .localStore = &store,
                                   .cloudStore = nullptr,
                                   .memory = &memory,
                                   .diagnostics = &diagnostics}};

    void chatOnce(const QString& message, const QString& reply)
    {
        backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta(reply), ChatFrames::done()}));
        submit(message);
        ASSERT_TRUE(waitForReplyEnd());
    }

    CloudChatCopy cloudCopy()
    {
        return CloudChatCopy(clock, network, QString::fromLatin1(email), QString::fromLatin1(password));
    }
};

TEST_F(DesktopChatHistory, SignOutEmptiesTheChatAndKeepsEveryLineStored)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    chat.setDesktopChatDraft(QStringLiteral("half typed"));

    steps.clearDesktopChatForSignOut();
    waitForTask(steps.cancelPendingMemoryWrites());

    EXPECT_TRUE(chat.desktopChatBubbles().empty());
    EXPECT_TRUE(chat.desktopChatDraft().isEmpty());
    EXPECT_TRUE(controller.transcript().conversationHistory().empty());
    EXPECT_TRUE(preview().isEmpty());
    EXPECT_EQ(session.sessionStateCode(), QStringLiteral("unloaded"));
    EXPECT_EQ(memory.cancels, 1);
    EXPECT_EQ(storedLines().size(), 2u);
}

TEST_F(DesktopChatHistory, LoadingAtSignInBringsBackHistoryAndBubblesWhileCurrent)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    steps.clearDesktopChatForSignOut();
    waitForTask(steps.cancelPendingMemoryWrites());
    EXPECT_FALSE(steps.hasReadySession(user, companion));

    waitForTask(steps.loadConversation(user, companion, [] { return false; }));
    EXPECT_TRUE(controller.transcript().conversationHistory().empty());

    waitForTask(steps.loadConversation(user, companion, [] { return true; }));
    EXPECT_TRUE(steps.hasReadySession(user, companion));
    EXPECT_EQ(controller.transcript().conversationHistory(),
              (std::vector<CompanionChatTurn>{{QStringLiteral("user"), QStringLiteral("hi")},
                                              {QStringLiteral("assistant"), QStringLiteral("Hello!")}}));
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("hi"), QStringLiteral("Hello!")}));
}

TEST_F(DesktopChatHistory, CompanionSwitchLoadsThatCompanionsTranscript)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    std::optional<CompanionLoadedTranscript> loaded =
        waitForTaskResult(steps.loadMessages(user, QStringLiteral("other")));
    ASSERT_TRUE(loaded) << "the history keeps conversations";
    steps.applyConversationHistory(loaded->history);
    EXPECT_TRUE(controller.transcript().conversationHistory().empty());
    EXPECT_TRUE(loaded->bubbles.empty());

    loaded = waitForTaskResult(steps.loadMessages(user, companion));
    ASSERT_TRUE(loaded);
    steps.applyConversationHistory(loaded->history);
    EXPECT_EQ(controller.transcript().conversationHistory().size(), 2u);
    EXPECT_EQ(loaded->bubbles.size(), 2u);
}

const QString migrationCompleted = QStringLiteral("plumora.chatMigration.completed.backend-1");

TEST_F(DesktopChatHistory, LocalHistoryIsCopiedToTheCloudOnceAndRetriedAfterAFailure)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    waitForTask(session.flushPendingAppends());
    CloudChatCopy cloud = cloudCopy();
    // At first the table is not provisioned: the upload fails.
    cloud.backend.answerNextWith(
        "POST", CloudChatCopy::path,
        testing::ScriptedReply::json(
            Json{
                {"code", "PGRST205"},
                {"message", "Could not find the table 'public.companion_chat_messages' in the schema cache"}},
            404));
    DesktopChatHistorySteps migrating{{.turns = controller,
                                       .chat = chat,
                                       .stage = stage,
                                       .settings = settings,
                                       .defaults = *defaults,
                                       .session = &session,
                                       .localStore = &store,
                                       .cloudStore = cloud.copy.get(),
                                       .memory = &memory,
                                       .diagnostics = &diagnostics}};

    EXPECT_FALSE(
        waitForTaskResult(migrating.migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1"))));
    EXPECT_FALSE(defaults->boolean(migrationCompleted));
    EXPECT_EQ(sink.events.back().message, QStringLiteral("chat_migration_failed"));

    EXPECT_TRUE(
        waitForTaskResult(migrating.migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1"))));
    EXPECT_EQ(cloud.backend.rows(CloudChatCopy::table).size(), 2u);
    EXPECT_EQ(defaults->boolean(migrationCompleted), true);
    EXPECT_FALSE(
        waitForTaskResult(migrating.migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1"))));
    EXPECT_EQ(cloud.backend.rows(CloudChatCopy::table).size(), 2u);
}

// How a copy awaited by a sign-in ended.
struct AwaitedCopy
{
    bool ended = false;
    bool cancelled = false;
};

QCoro::Task<> awaitCopy(QCoro::Task<bool> copy, AwaitedCopy& into)
{
    try {
        co_await std::move(copy);
    } catch (const TaskCancelled&) {
        into.cancelled = true;
    }
    into.ended = true;
}

struct UploadEnd
{
    const char* name;
    bool answered;
};

class DesktopChatHistoryGoneMidCopy : public DesktopChatHistory,
                                      public ::testing::WithParamInterface<UploadEnd>
{
};

// The model is torn down while a sign-in's copy is uploading. Whether the upload then succeeds
// or fails, the copy touches none of what the steps named, and the sign-in awaiting it unwinds
// as cancelled instead of going on with steps that are gone.
TEST_P(DesktopChatHistoryGoneMidCopy, StopsWithoutTouchingWhatTheStepsNamed)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    waitForTask(session.flushPendingAppends());
    CloudChatCopy cloud = cloudCopy();
    const auto upload = std::make_shared<LocalReplyStream>();
    cloud.backend.answerNextWith(
        "POST", CloudChatCopy::path,
        testing::ScriptedReply::live(upload, 201, {{"Content-Type", "application/json"}}));
    auto migrating = std::make_unique<DesktopChatHistorySteps>(
        DesktopChatHistorySteps::Parts{.turns = controller,
                                       .chat = chat,
                                       .stage = stage,
                                       .settings = settings,
                                       .defaults = *defaults,
                                       .session = &session,
                                       .localStore = &store,
                                       .cloudStore = cloud.copy.get(),
                                       .memory = &memory,
                                       .diagnostics = &diagnostics});
    AwaitedCopy signIn;
    QCoro::Task<> awaiting =
        awaitCopy(migrating->migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1")), signIn);
    ASSERT_TRUE(waitUntil([&] { return cloud.backend.requestsTo(CloudChatCopy::path).size() == 1; }));
    const std::size_t eventsBefore = sink.events.size();

    migrating.reset();
    if (GetParam().answered) {
        upload->write("[]");
        upload->finish();
    } else {
        upload->abort();
    }

    ASSERT_TRUE(waitUntil([&] { return signIn.ended; }));
    EXPECT_TRUE(signIn.cancelled);
    EXPECT_FALSE(defaults->boolean(migrationCompleted));
    EXPECT_EQ(sink.events.size(), eventsBefore);
}

INSTANTIATE_TEST_SUITE_P(Upload, DesktopChatHistoryGoneMidCopy,
                         ::testing::Values(UploadEnd{"Succeeds", true}, UploadEnd{"Fails", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
