#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString table = QStringLiteral("companion_chat_messages");

QCoro::Task<bool> finished(QCoro::Task<> inner)
{
    co_await std::move(inner);
    co_return true;
}

class ChatCloudCopy : public VirtualClockTest
{
protected:
    ChatCloudCopy()
        : adaId(backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")))
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        factory = std::make_unique<PlumoraSupabaseClientFactory>(configuration, network, clock);
        client = factory->makeClient(BackendAdapter::cloudChat, SupabaseCompanionChatTable::requestTimeout);
        cloud =
            std::make_unique<CompanionChatCloudTable>(std::make_shared<SupabaseCompanionChatTable>(client));
    }

    void signIn()
    {
        waitForTaskResult(
            client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
    }

    static PersistedChatMessage line(qint64 sequence, const char* role)
    {
        PersistedChatMessage message;
        message.id = QUuid::createUuid();
        message.companionID = QStringLiteral("wisp");
        message.userKey = QStringLiteral("local-key-of-ada");
        message.localSequence = sequence;
        message.role = QString::fromLatin1(role);
        message.content = QStringLiteral("line %1").arg(sequence);
        message.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, int(sequence)), Qt::UTC);
        return message;
    }

    TestBackend backend{&clock};
    QString adaId;
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> factory;
    std::shared_ptr<BackendClient> client;
    std::unique_ptr<CompanionChatCloudTable> cloud;
};

TEST_F(ChatCloudCopy, LinesGoUpWithoutTheUserKeyAndComeBackWithTheCallersKey)
{
    signIn();
    const PersistedChatMessage said = line(0, PersistedChatRole::user);
    const PersistedChatMessage answered = line(1, PersistedChatRole::assistant);
    waitForTaskResult(finished(cloud->insertMessage(said)));
    waitForTaskResult(finished(cloud->insertMessages({answered, line(2, PersistedChatRole::toolNote)})));

    ASSERT_EQ(backend.rows(table).size(), 2u) << "the tool note stays local";
    for (const Json& row : backend.rows(table)) {
        EXPECT_FALSE(row.dump().find("local-key-of-ada") != std::string::npos) << row.dump();
        EXPECT_EQ(row["user_id"], adaId.toStdString());
    }

    const auto loaded =
        waitForTaskResult(cloud->loadMessages(QStringLiteral("wisp"), QStringLiteral("key-now"), {}));
    ASSERT_EQ(loaded.size(), 2u);
    PersistedChatMessage expected = said;
    expected.userKey = QStringLiteral("key-now");
    EXPECT_EQ(loaded[0], expected);
    EXPECT_EQ(loaded[1].role, QStringLiteral("assistant"));
    EXPECT_EQ(loaded[1].version, 1);
}

TEST_F(ChatCloudCopy, FailuresArriveAsCloudErrorsWithTheirActionLabel)
{
    try {
        waitForTaskResult(finished(cloud->insertMessage(line(0, PersistedChatRole::user))));
        ADD_FAILURE() << "a signed-out insert succeeded";
    } catch (const CompanionChatCloudError& error) {
        EXPECT_EQ(error.kind(), CompanionChatCloudError::Kind::notAuthenticated);
    }

    signIn();
    Json body = Json::object();
    body["code"] = "42P01";
    body["message"] = "relation \"public.companion_chat_messages\" does not exist";
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/") + table, ScriptedReply::json(body, 404));
    try {
        waitForTaskResult(cloud->loadMessages(QStringLiteral("wisp"), QStringLiteral("key"), {}));
        ADD_FAILURE() << "the load succeeded";
    } catch (const CompanionChatCloudError& error) {
        EXPECT_EQ(error.kind(), CompanionChatCloudError::Kind::schemaMissing);
        EXPECT_EQ(error.actionLabel(), QStringLiteral("Load chat messages"));
    }
}

} // namespace
} // namespace plumora::testing
