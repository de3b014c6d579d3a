#include "PlumoraLocalBackend/Functions/Chat/LocalChatSummary.h"
#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

using testing::ChatCompletionScript;
using testing::OpenAiCompatibleModelDouble;
using testing::waitForTaskResult;

const QString conversation = QStringLiteral("User: I adopted a cat named Miso. She hides a lot.\n"
                                            "Assistant: Give her time and a quiet corner.");

const QString modelSummary =
    QStringLiteral("Ada adopted a shy cat named Miso and was told to give her time.");

LocalRequest functionRequest(const QString& name, const Json& body)
{
    LocalRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/functions/v1/") + name;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

LocalRequest summaryRequest()
{
    return functionRequest(QStringLiteral("ai-summarize"), Json{{"messages_text", conversation}});
}

LocalCaller summarisingCaller()
{
    LocalCaller caller;
    caller.userId = QStringLiteral("6f1c2d3e-4b5a-4c6d-8e7f-9a0b1c2d3e4f");
    return caller;
}

QString summaryOf(const LocalReply& reply)
{
    const Json body = Json::parse(reply.body.toStdString());
    return QString::fromStdString(body.at("summary").get<std::string>());
}

QCoro::Task<> keepReply(QCoro::Task<LocalReply> task, std::optional<LocalReply>* into)
{
    into->emplace(co_await std::move(task));
}

// The production backend whose chat model is the double (or an address nobody answers).
class LocalChatSummaryTest : public testing::VirtualClockTest
{
protected:
    LocalBackend& backendWith(QUrl chatUrl, QString model = QStringLiteral("local-model"))
    {
        LocalBackendOptions options;
        options.apiKey = "local-install-key";
        options.jwtSecret = "local-install-secret";
        options.chatModel.baseUrl = std::move(chatUrl);
        options.chatModel.model = std::move(model);
        options.chatModel.apiKey = QStringLiteral("sk-local-secret");
        options.chatModel.discoveryUrls = {};
        m_backend = std::make_unique<LocalBackend>(options, clock, network);
        return *m_backend;
    }

    LocalReply summarise()
    {
        return waitForTaskResult(m_backend->functions().handle(summaryRequest(), summarisingCaller()));
    }

    QNetworkAccessManager network;
    OpenAiCompatibleModelDouble server;

private:
    std::unique_ptr<LocalBackend> m_backend;
};

TEST_F(LocalChatSummaryTest, TheModelsAnswerIsTheSummaryAndTheRequestCarriedTheConversation)
{
    server.queueCompletion(ChatCompletionScript::whole(QStringLiteral("  ") + modelSummary + u'\n'));
    backendWith(server.v1Url());

    const LocalReply reply = summarise();

    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(summaryOf(reply), modelSummary);
    ASSERT_EQ(server.completionRequests().size(), 1u);
    const testing::RecordedRequest sent = server.completionRequests()[0];
    EXPECT_EQ(sent.header("Authorization"), "Bearer sk-local-secret");
    const Json body = sent.json();
    EXPECT_EQ(body["model"], "local-model");
    EXPECT_EQ(body["stream"], false);
    EXPECT_GT(body["max_tokens"].get<int>(), 0);
    ASSERT_EQ(body["messages"].size(), 2u);
    EXPECT_EQ(body["messages"][0]["role"], "system");
    EXPECT_EQ(body["messages"][1], (Json{{"role", "user"}, {"content", conversation}}));
}

struct FailedSummaryCase
{
    const char* name;
    ChatCompletionScript script;
};

class LocalChatSummaryFailures : public LocalChatSummaryTest,
                                 public ::testing::WithParamInterface<FailedSummaryCase>
{
};

TEST_P(LocalChatSummaryFailures, FallBackToTheSummaryBuiltWithoutAModel)
{
    server.queueCompletion(GetParam().script);
    backendWith(server.v1Url());

    const LocalReply reply = summarise();

    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(summaryOf(reply), localConversationSummary(conversation));
    EXPECT_EQ(server.completionRequests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Model, LocalChatSummaryFailures,
    ::testing::Values(
        FailedSummaryCase{"AnInternalError",
                          ChatCompletionScript::failing(500, Json{{"error", {{"message", "boom"}}}})},
        FailedSummaryCase{"ACutConnection", ChatCompletionScript::whole(modelSummary).cut()},
        FailedSummaryCase{"ABodyThatIsNotJson", ChatCompletionScript::wholeBody("<html>busy</html>")},
        FailedSummaryCase{"AnAnswerWithoutText", ChatCompletionScript::whole(QStringLiteral(" \n "))},
        FailedSummaryCase{
            "AnAnswerPastTheSizeBound",
            ChatCompletionScript::whole(QString(LocalChatSummaryBounds().maximumBytes, QLatin1Char('a')))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalChatSummaryTest, AModelThatTakesTooLongIsGivenUpOnAtTheTimeBound)
{
    server.queueCompletion(ChatCompletionScript::whole(modelSummary).pauseBefore(0, std::chrono::minutes(1)));
    LocalBackend& backend = backendWith(server.v1Url());
    std::optional<LocalReply> reply;
    const QCoro::Task<> pending =
        keepReply(backend.functions().handle(summaryRequest(), summarisingCaller()), &reply);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(reply);

    advance(LocalChatSummaryBounds().maximumDuration);

    ASSERT_TRUE(testing::waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(summaryOf(*reply), localConversationSummary(conversation));
}

TEST_F(LocalChatSummaryTest, WithNoModelServerTheSummaryIsBuiltWithoutOne)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl nobody(QStringLiteral("http://127.0.0.1:%1/v1").arg(closed.serverPort()));
    closed.close();
    backendWith(nobody, QString());

    const LocalReply reply = summarise();

    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(summaryOf(reply), localConversationSummary(conversation));
}

TEST_F(LocalChatSummaryTest, ChatAndSummaryShareOneModelDiscovery)
{
    server.queueCompletion(ChatCompletionScript::text({"Hi!"}));
    server.queueCompletion(ChatCompletionScript::whole(modelSummary));
    LocalBackend& backend = backendWith(server.v1Url(), QString());

    const Json chatBody = {{"messages", Json::array({{{"role", "user"}, {"content", "Hi"}}})}};
    const LocalReply chat = waitForTaskResult(backend.functions().handle(
        functionRequest(QStringLiteral("ai-chat"), chatBody), summarisingCaller()));
    ASSERT_EQ(chat.status, 200);
    if (chat.stream)
        chat.stream->attach();
    ASSERT_TRUE(testing::waitUntil([&] { return server.completionRequests().size() == 1; }));
    EXPECT_EQ(summaryOf(summarise()), modelSummary);

    EXPECT_EQ(server.requestsTo(QStringLiteral("/v1/models")).size(), 1u);
    EXPECT_EQ(server.completionBodies().back()["model"], "local-model");
}

} // namespace
} // namespace plumora
