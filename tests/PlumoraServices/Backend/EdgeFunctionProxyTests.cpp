#include "BackendTestSupport.h"
#include "ServiceCallSupport.h"

#include "PlumoraServices/Backend/SupabaseAgentLLMService.h"
#include "PlumoraServices/Backend/SupabaseComposioService.h"

namespace plumora::testing {
namespace {

Json jsonOf(const char* text)
{
    return parseJson(std::string_view(text));
}

const QString llmPath = QStringLiteral("/functions/v1/llm-proxy");
const QString composioPath = QStringLiteral("/functions/v1/composio");

class LanguageModelProxy : public BackendTest
{
protected:
    SupabaseAgentLLMService service(bool signIn = true)
    {
        return SupabaseAgentLLMService(adapterClient(SupabaseAgentLLMService::requestTimeout, signIn));
    }

    std::optional<AgentLLMServiceError> failureOf(const SupabaseAgentLLMService& llm, QByteArray body = "{}")
    {
        return call<QByteArray>([&llm, body] { return llm.send(body); }).failure<AgentLLMServiceError>();
    }
};

TEST_F(LanguageModelProxy, TheRequestAndTheAnswerPassUnchanged)
{
    const QByteArray answer = "not json \x01\xff at all";
    backend.addFunctionReply(QStringLiteral("llm-proxy"), [&](const QString& userId, const RecordedRequest&) {
        EXPECT_EQ(userId, adaId);
        return ScriptedReply::text(answer, 200, "application/octet-stream");
    });
    const QByteArray request = R"({"messages":[{"role":"user","content":"hi"}],"tools":[]})";
    const auto llm = service();
    EXPECT_EQ(call<QByteArray>([&] { return llm.send(request); }).result(), answer);
    const RecordedRequest sent = backend.requestsTo(llmPath).at(0);
    EXPECT_EQ(sent.body, request);
    EXPECT_EQ(sent.header("Content-Type"), "application/octet-stream");
}

TEST_F(LanguageModelProxy, AnExpiredTokenIsRefreshedOnceAndTheCallRepeated)
{
    backend.addFunctionReply(QStringLiteral("llm-proxy"), [](const QString&, const RecordedRequest&) {
        return ScriptedReply::text("ok");
    });
    const auto llm = service();
    backend.expireAccessTokens();
    EXPECT_EQ(call<QByteArray>([&] { return llm.send("{}"); }).result(), QByteArray("ok"));
    const auto requests = backend.requestsTo(llmPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].header("Authorization"), requests[1].header("Authorization"));
    EXPECT_EQ(backend.refreshRequests().size(), 1u);
}

TEST_F(LanguageModelProxy, ARefusalAfterTheRefreshOrAFailedRefreshMeansSigningIn)
{
    backend.addFunctionReply(QStringLiteral("llm-proxy"), [](const QString&, const RecordedRequest&) {
        return ScriptedReply::json(Json::object(), 401);
    });
    const auto llm = service();
    EXPECT_EQ(failureOf(llm), AgentLLMServiceError::notSignedIn());
    EXPECT_EQ(backend.requestsTo(llmPath).size(), 2u);

    backend.expireAccessTokens();
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/token"), ScriptedReply::text("down", 503));
    EXPECT_EQ(failureOf(llm), AgentLLMServiceError::notSignedIn());
    EXPECT_EQ(backend.requestsTo(llmPath).size(), 3u) << "no second request after the failed refresh";
}

TEST_F(LanguageModelProxy, WithoutBackendOrSessionNothingIsSent)
{
    EXPECT_EQ(failureOf(SupabaseAgentLLMService(nullptr)), AgentLLMServiceError::notSignedIn());
    EXPECT_EQ(failureOf(service(false)), AgentLLMServiceError::notSignedIn());
    EXPECT_TRUE(backend.requestsTo(llmPath).empty());
}

TEST_F(LanguageModelProxy, AnyStatusButTwoHundredIsAServerFailureWithThatStatus)
{
    const auto llm = service();
    for (const int status : {429, 500, 202}) {
        SCOPED_TRACE(status);
        backend.addFunctionReply(QStringLiteral("llm-proxy"),
                                 [status](const QString&, const RecordedRequest&) {
                                     return ScriptedReply::text(R"({"error":"whatever"})", status);
                                 });
        EXPECT_EQ(failureOf(llm), AgentLLMServiceError::server(status));
    }
}

TEST_F(LanguageModelProxy, TheClientsTimeOutIsANetworkFailure)
{
    backend.addFunctionReply(QStringLiteral("llm-proxy"), [](const QString&, const RecordedRequest&) {
        return ScriptedReply::noAnswer();
    });
    const auto llm = service();
    auto pending = call<QByteArray>([&] { return llm.send("{}"); });
    ASSERT_TRUE(waitUntil([&] { return !backend.requestsTo(llmPath).empty(); }));
    advance(SupabaseAgentLLMService::requestTimeout);
    EXPECT_EQ(pending.failure<AgentLLMServiceError>(), AgentLLMServiceError::network());
}

class IntegrationsProxy : public BackendTest
{
protected:
    IntegrationsProxy()
    {
        backend.addFunctionReply(QStringLiteral("composio"),
                                 [this](const QString&, const RecordedRequest& request) {
                                     received.push_back(request.json());
                                     return nextReply;
                                 });
    }

    SupabaseComposioService service(bool signIn = true)
    {
        return SupabaseComposioService(adapterClient(SupabaseComposioService::requestTimeout, signIn));
    }

    template <typename T> std::optional<ComposioServiceError> failureOf(std::function<QCoro::Task<T>()> body)
    {
        return call<T>(std::move(body)).template failure<ComposioServiceError>();
    }

    ScriptedReply nextReply = ScriptedReply::json(Json::object());
    std::vector<Json> received;
};

TEST_F(IntegrationsProxy, TheListKeepsTheBackendsOrderAndReadsEachConnection)
{
    nextReply = ScriptedReply::json(jsonOf(R"({"integrations":[
        {"slug":"gmail","name":"Gmail","description":"Mail","logoUrl":"https://logos.example/gmail.svg",
         "connection":{"id":"ca_1","status":"active"}},
        {"slug":"notion","name":"Notion","logoUrl":"not a url at all ::"},
        {"slug":"slack","name":"Slack","connection":{"id":"ca_2","status":"INITIATED"}},
        {"slug":"drive","name":"Drive","connection":{"id":"ca_3","status":"EXPIRED"}},
        {"slug":"todo","name":"Todo","connection":{"id":"ca_4","status":"SOMETHING_NEW"}}]})"));
    const auto integrations =
        call<std::vector<ComposioIntegration>>([s = service()] { return s.listIntegrations(); }).result();
    ASSERT_EQ(integrations.size(), 5u);
    EXPECT_EQ(integrations[0].status, ComposioIntegrationStatus::connected);
    EXPECT_EQ(integrations[0].connectedAccountID, QStringLiteral("ca_1"));
    EXPECT_EQ(integrations[0].logoURL, QUrl(QStringLiteral("https://logos.example/gmail.svg")));
    EXPECT_EQ(integrations[1].status, ComposioIntegrationStatus::notConnected);
    EXPECT_EQ(integrations[1].description, QString());
    EXPECT_FALSE(integrations[1].logoURL);
    EXPECT_FALSE(integrations[1].connectedAccountID);
    EXPECT_EQ(integrations[2].status, ComposioIntegrationStatus::pending);
    EXPECT_EQ(integrations[3].status, ComposioIntegrationStatus::needsReconnect);
    EXPECT_EQ(integrations[4].status, ComposioIntegrationStatus::needsReconnect);
    EXPECT_EQ(received.at(0), jsonOf(R"({"action":"list"})"));
    EXPECT_EQ(backend.requestsTo(composioPath).at(0).header("Content-Type"), "application/json");
}

TEST_F(IntegrationsProxy, RefusalsCarryTheFunctionsCodeOnlyWhenItGivesOne)
{
    const auto composio = service();
    const auto list = [&] { return composio.listIntegrations(); };
    for (const int status : {500, 403}) {
        nextReply = ScriptedReply::json(jsonOf(R"({"error":"unknown_tool"})"), status);
        EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>(list),
                  ComposioServiceError::server("unknown_tool"));
    }
    nextReply = ScriptedReply::text("<html>bad gateway</html>", 502);
    EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>(list), ComposioServiceError::network());
    nextReply = ScriptedReply::json(jsonOf(R"({"integrations":[]})"), 204);
    EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>(list), ComposioServiceError::network());
    nextReply = ScriptedReply::json(jsonOf(R"({"integrations":"none"})"));
    EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>(list), ComposioServiceError::network());
}

TEST_F(IntegrationsProxy, AFunctionWithoutItsVendorSaysUnavailableAsAKindOfItsOwn)
{
    const auto composio = service();
    const auto list = [&] { return composio.listIntegrations(); };
    nextReply = ScriptedReply::json(jsonOf(R"({"error":"unavailable","message":"No vendor key."})"), 503);
    const std::optional<ComposioServiceError> unavailable = failureOf<std::vector<ComposioIntegration>>(list);
    EXPECT_EQ(unavailable, ComposioServiceError::unavailable());
    EXPECT_EQ(unavailable->errorKind(), QStringLiteral("unavailable"));
    // Only the pair names the missing service; the same code under another status is the server's.
    nextReply = ScriptedReply::json(jsonOf(R"({"error":"unavailable"})"), 500);
    EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>(list), ComposioServiceError::server("unavailable"));
    nextReply = ScriptedReply::json(jsonOf(R"({"error":"overloaded"})"), 503);
    EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>(list), ComposioServiceError::server("overloaded"));
    EXPECT_EQ(ComposioServiceError::notSignedIn().errorKind(), QStringLiteral("not_signed_in"));
    EXPECT_EQ(ComposioServiceError::network().errorKind(), QStringLiteral("network"));
    EXPECT_EQ(ComposioServiceError::server("tool_timeout").errorKind(), QStringLiteral("tool_timeout"));
}

TEST_F(IntegrationsProxy, MalformedArgumentsAreRefusedHereAndNothingIsSent)
{
    const auto composio = service();
    for (const char* arguments : {"{not json", "[1, 2]", "\"text\"", "42"}) {
        SCOPED_TRACE(arguments);
        const auto result = call<ComposioToolExecutionResult>([&] {
                                return composio.execute(QStringLiteral("gmail"), QStringLiteral("GMAIL_SEND"),
                                                        QString::fromLatin1(arguments));
                            }).result();
        EXPECT_EQ(result,
                  (ComposioToolExecutionResult{false, std::nullopt, QStringLiteral("bad_arguments")}));
    }
    EXPECT_TRUE(received.empty());

    nextReply = ScriptedReply::json(jsonOf(R"({"successful":true})"));
    call<ComposioToolExecutionResult>([&] {
        return composio.execute(QStringLiteral("gmail"), QStringLiteral("GMAIL_SEND"), QStringLiteral("  "));
    }).result();
    EXPECT_EQ(received.at(0),
              jsonOf(R"({"action":"execute","toolkit":"gmail","toolSlug":"GMAIL_SEND","arguments":{}})"));
}

struct ExecuteCase
{
    const char* name;
    const char* reply;
    ComposioToolExecutionResult expected;
};

class ExecuteReplies : public IntegrationsProxy, public ::testing::WithParamInterface<ExecuteCase>
{
};

TEST_P(ExecuteReplies, BecomeResults)
{
    nextReply = ScriptedReply::json(jsonOf(GetParam().reply));
    const auto composio = service();
    const auto result = call<ComposioToolExecutionResult>([&] {
                            return composio.execute(QStringLiteral("gmail"), QStringLiteral("GMAIL_SEND"),
                                                    QStringLiteral(R"({"to":"bea@example.com"})"));
                        }).result();
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(received.at(0)["arguments"], jsonOf(R"({"to":"bea@example.com"})"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteReplies,
    ::testing::Values(ExecuteCase{"truncatedText",
                                  R"({"successful":true,"data":{"truncated":true,"text":"first part"}})",
                                  {true, QStringLiteral("[truncated] first part"), std::nullopt}},
                      ExecuteCase{
                          "notTruncated",
                          R"({"successful":true,"data":{"truncated":false,"text":"all"}})",
                          {true, QStringLiteral(R"({"text":"all","truncated":false})"), std::nullopt}},
                      ExecuteCase{"aStringKeepsItsQuotes",
                                  R"({"successful":true,"data":"sent"})",
                                  {true, QStringLiteral("\"sent\""), std::nullopt}},
                      ExecuteCase{"nullData",
                                  R"({"successful":true,"data":null,"error":"odd"})",
                                  {true, std::nullopt, QStringLiteral("odd")}},
                      ExecuteCase{"aFailedActionIsAResult",
                                  R"({"successful":false,"error":"needs_reconnect"})",
                                  {false, std::nullopt, QStringLiteral("needs_reconnect")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntegrationsProxy, ConnectAndDisconnectCheckWhatTheyGetBack)
{
    const auto composio = service();
    nextReply = ScriptedReply::json(
        jsonOf(R"({"redirectUrl":"https://auth.example/start?x=1","connectedAccountId":"ca_9"})"));
    const auto connection = call<SupabaseComposioService::Connection>([&] {
                                return composio.connect(QStringLiteral("gmail"));
                            }).result();
    EXPECT_EQ(connection.redirectURL, QUrl(QStringLiteral("https://auth.example/start?x=1")));
    EXPECT_EQ(connection.connectedAccountID, QStringLiteral("ca_9"));
    EXPECT_EQ(received.back(), jsonOf(R"({"action":"connect","toolkit":"gmail"})"));

    nextReply = ScriptedReply::json(jsonOf(R"({"redirectUrl":"::::","connectedAccountId":"ca_9"})"));
    EXPECT_EQ(failureOf<SupabaseComposioService::Connection>(
                  [&] { return composio.connect(QStringLiteral("gmail")); }),
              ComposioServiceError::network());

    nextReply = ScriptedReply::json(jsonOf(R"({"ok":false})"));
    EXPECT_EQ(failureOf<void>([&] { return composio.disconnect(QStringLiteral("ca_9")); }),
              ComposioServiceError::network());
    EXPECT_EQ(received.back(), jsonOf(R"({"action":"disconnect","connectedAccountId":"ca_9"})"));

    nextReply = ScriptedReply::json(jsonOf(R"({"status":"ACTIVE"})"));
    EXPECT_EQ(call<QString>([&] { return composio.connectionStatus(QStringLiteral("ca_9")); }).result(),
              QStringLiteral("ACTIVE"));
    nextReply = ScriptedReply::json(jsonOf(R"({"actions":[{"slug":"GMAIL_SEND"}]})"));
    EXPECT_EQ(call<Json>([&] { return composio.listActions(QStringLiteral("gmail")); }).result(),
              jsonOf(R"([{"slug":"GMAIL_SEND"}])"));
}

TEST_F(IntegrationsProxy, SignedOutCallsAreNotSent)
{
    const auto composio = service(false);
    EXPECT_EQ(failureOf<std::vector<ComposioIntegration>>([&] { return composio.listIntegrations(); }),
              ComposioServiceError::notSignedIn());
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace plumora::testing
