#include "DesktopChatTurnFixture.h"

#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionConversationHistory.h"
#include "PlumoraApp/Chat/Turn/DesktopChatHistorySteps.h"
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
};

TEST_F(DesktopChatHistory, SignOutEmptiesTheChatAndKeepsEveryLineStored)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    chat.setDesktopChatDraft(QStringLiteral("half typed"));

    steps.clearDesktopChatForSignOut();
    waitForTask(steps.cancelPendingMemoryWrites());

    EXPECT_TRUE(chat.desktopChatBubbles().empty());
    EXPECT_TRUE(chat.desktopChatDraft().isEmpty());
    EXPECT_TRUE(controller.conversationHistory().empty());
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
    EXPECT_TRUE(controller.conversationHistory().empty());

    waitForTask(steps.loadConversation(user, companion, [] { return true; }));
    EXPECT_TRUE(steps.hasReadySession(user, companion));
    EXPECT_EQ(controller.conversationHistory(),
              (std::vector<CompanionChatTurn>{{QStringLiteral("user"), QStringLiteral("hi")},
                                              {QStringLiteral("assistant"), QStringLiteral("Hello!")}}));
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("hi"), QStringLiteral("Hello!")}));
}

TEST_F(DesktopChatHistory, CompanionSwitchLoadsThatCompanionsTranscript)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    CompanionLoadedTranscript loaded = waitForTaskResult(steps.loadMessages(user, QStringLiteral("other")));
    steps.applyConversationHistory(loaded.history);
    EXPECT_TRUE(controller.conversationHistory().empty());
    EXPECT_TRUE(loaded.bubbles.empty());

    loaded = waitForTaskResult(steps.loadMessages(user, companion));
    steps.applyConversationHistory(loaded.history);
    EXPECT_EQ(controller.conversationHistory().size(), 2u);
    EXPECT_EQ(loaded.bubbles.size(), 2u);
}

TEST_F(DesktopChatHistory, LocalHistoryIsCopiedToTheCloudOnceAndRetriedAfterAFailure)
{
    chatOnce(QStringLiteral("hi"), QStringLiteral("Hello!"));
    waitForTask(session.flushPendingAppends());
    const QString table = QStringLiteral("companion_chat_messages");
    // The cloud copy goes to a backend with the chat table, where the same user signs in.
    testing::TestBackend cloudBackend(&clock);
    cloudBackend.addUser(QString::fromLatin1(email), QString::fromLatin1(password));
    PlumoraSupabaseClientFactory cloudFactory(testing::configurationFor(cloudBackend), network, clock);
    const std::shared_ptr<BackendClient> cloudClient =
        cloudFactory.makeClient(BackendAdapter::cloudChat, SupabaseCompanionChatTable::requestTimeout);
    waitForTaskResult(
        cloudClient->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
    CompanionChatCloudTable cloud(std::make_shared<SupabaseCompanionChatTable>(cloudClient));
    // At first the table is not provisioned: the upload fails.
    cloudBackend.answerNextWith(
        "POST", QStringLiteral("/rest/v1/") + table,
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
                                       .cloudStore = &cloud,
                                       .memory = &memory,
                                       .diagnostics = &diagnostics}};
    const QString completed = QStringLiteral("plumora.chatMigration.completed.backend-1");

    EXPECT_FALSE(
        waitForTaskResult(migrating.migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1"))));
    EXPECT_FALSE(defaults->boolean(completed));
    EXPECT_EQ(sink.events.back().message, QStringLiteral("chat_migration_failed"));

    EXPECT_TRUE(
        waitForTaskResult(migrating.migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1"))));
    EXPECT_EQ(cloudBackend.rows(table).size(), 2u);
    EXPECT_EQ(defaults->boolean(completed), true);
    EXPECT_FALSE(
        waitForTaskResult(migrating.migrateLocalChatHistoryIfNeeded(user, QStringLiteral("backend-1"))));
    EXPECT_EQ(cloudBackend.rows(table).size(), 2u);
}

} // namespace
} // namespace plumora
