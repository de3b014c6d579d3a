#include "ChatStreamTestSupport.h"

#include "PlumoraApp/Chat/MacAgentToolCallGate.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/BackendChatStreamScript.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/FixedUserCalendar.h"
#include "TestSupport/TemporaryHome.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::BackendTest;
using testing::ChatStreamScript;
using testing::FakeToolCatalog;
using testing::readTurn;
using testing::screenQuestionsOff;
using testing::ScriptedReply;
namespace ChatFrames = testing::ChatFrames;
using Error = CompanionConversationServiceError;
using Event = CompanionStreamEvent;

class ConversationServiceTest : public BackendTest
{
protected:
    ConversationServiceTest()
    {
        catalog.schemas = {FakeToolCatalog::actionTool(QStringLiteral("music_control")),
                           FakeToolCatalog::tool(QStringLiteral("read_screen")),
                           FakeToolCatalog::tool(QStringLiteral("use_integration"))};
        catalog.integrations = {QStringLiteral("use_integration")};
    }

    CompanionChatTurnRequest turn(bool tools = true) const
    {
        CompanionChatTurnRequest request;
        request.companionID = QStringLiteral("vavad");
        request.systemPrompt = QStringLiteral("You are Vavad.");
        request.history = {{QStringLiteral("user"), QStringLiteral("hi")},
                           {QStringLiteral("assistant"), QStringLiteral("hello!")}};
        request.userMessage = QStringLiteral("play something");
        request.memoryEnabled = true;
        request.clientToolsEnabled = tools;
        return request;
    }

    testing::TurnRecord run(CompanionChatTurnRequest request)
    {
        auto events = service.streamCompanionMessage(std::move(request));
        return readTurn(*events);
    }

    std::vector<QString> declaredNames(const Json& body) const
    {
        std::vector<QString> names;
        for (const Json& tool : body.at("client_tools"))
            names.push_back(QString::fromStdString(tool.at("function").at("name").get<std::string>()));
        return names;
    }

    std::vector<testing::RecordedDiagnostic> retryReports() const
    {
        std::vector<testing::RecordedDiagnostic> found;
        for (const auto& event : sink.events) {
            if (event.message == QLatin1String("chat_stream_retried_stale_connection"))
                found.push_back(event);
        }
        return found;
    }

    testing::TemporaryHome home;
    testing::RecordingReportSink sink;
    PlumoraDiagnosticsStore diagnostics{home.paths(), &sink};
    FakeToolCatalog catalog;
    PlumoraFeatureFlags flags = screenQuestionsOff();
    testing::FixedUserCalendar calendar{QTimeZone("Europe/Berlin")};
    std::shared_ptr<BackendClient> client = signedInClient();
    CompanionConversationService service{{.client = client,
                                          .clock = clock,
                                          .calendar = calendar,
                                          .featureFlags = flags,
                                          .toolCatalog = catalog,
                                          .diagnostics = &diagnostics}};
};

// A turn with a tool round trip.

TEST_F(ConversationServiceTest, ATextThenToolThenTextTurnSendsTheCallAndItsResult)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Let me "), ChatFrames::delta("look."),
                                  ChatFrames::toolCall("call_1", "music_control", R"({"action":"play"})")}));
    // The follow-up's frames arrive cut into pieces of five bytes.
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Playing ünd 🎵."), ChatFrames::done()}).splitEvery(5));
    catalog.answer = [this](const QString&, const Json&) {
        calendar.zone = QTimeZone("America/Denver");
        return MacAgentToolResult{true, "completed", "Playing.", {{"track", "Song"}}, {}};
    };
    CompanionChatTurnRequest request = turn();
    request.checkIn = true;
    request.screenContext = ScreenContextPayload{"AAAA", "image/jpeg", 640, 400, {}, {}};
    request.attachments = {ChatImageAttachment{"BBBB", "image/png"}};

    const auto record = run(request);
    EXPECT_FALSE(record.error);
    EXPECT_EQ(record.events, (std::vector<Event>{Event::token("Let me "), Event::token("look."),
                                                 Event::toolStarted("music_control"),
                                                 Event::toolFinished("music_control", true),
                                                 Event::token(QStringLiteral("Playing ünd 🎵."))}));

    const std::vector<Json> bodies = backend.chatStreamBodies();
    ASSERT_EQ(bodies.size(), 2u);
    Json expectedMessages = bodies[0]["messages"];
    expectedMessages.push_back(Json::parse(R"({"role":"assistant","content":"Let me look.",
        "tool_calls":[{"id":"call_1","type":"function",
                       "function":{"name":"music_control","arguments":"{\"action\":\"play\"}"}}]})"));
    Json toolMessage = Json::object();
    toolMessage["role"] = "tool";
    toolMessage["tool_call_id"] = "call_1";
    toolMessage["content"] =
        R"({"data":{"track":"Song"},"ok":true,"recovery":{},"spokenSummary":"Playing.","status":"completed"})";
    expectedMessages.push_back(toolMessage);
    EXPECT_EQ(bodies[1]["messages"], expectedMessages);
    for (const char* key : {"companion_id", "system_prompt", "client_tools", "screen_context", "attachments",
                            "check_in", "memory_enabled", "stream"})
        EXPECT_EQ(bodies[1][key], bodies[0][key]) << key;
    EXPECT_EQ(bodies[0]["timezone"], "Europe/Berlin");
    EXPECT_EQ(bodies[1]["timezone"], "America/Denver");

    ASSERT_EQ(catalog.runs.size(), 1u);
    EXPECT_EQ(catalog.runs[0].parameters, Json::parse(R"({"action":"play"})"));
    ASSERT_EQ(catalog.contexts.size(), 1u);
    EXPECT_EQ(catalog.contexts[0],
              (MacAgentToolExecutionContext{"vavad", "You are Vavad.", request.history, true}));
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(ConversationServiceTest, EveryToolThatRanWellReachesTheMissionRecorder)
{
    struct RecordedTools
    {
        std::vector<std::pair<QString, std::map<QString, QString>>> succeeded;
    } recorder;
    QObject::connect(&service, &CompanionConversationService::toolSucceeded,
                     [&recorder](const QString& toolName, const MacAgentToolResult& result) {
                         recorder.succeeded.emplace_back(toolName, result.data);
                     });
    for (const char* call : {"call_1", "call_2"})
        backend.queueChatStream(
            ChatStreamScript::frames({ChatFrames::toolCall(call, "music_control", R"({"action":"play"})")}));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Done."), ChatFrames::done()}));
    int runs = 0;
    catalog.answer = [&runs](const QString&, const Json&) {
        // The first run fails, the second plays.
        return ++runs == 1 ? MacAgentToolResult{false, "failed", "No player.", {}, {}}
                           : MacAgentToolResult{true, "completed", "Playing.", {{"track", "Song"}}, {}};
    };

    EXPECT_FALSE(run(turn()).error);

    ASSERT_EQ(recorder.succeeded.size(), 1u);
    EXPECT_EQ(recorder.succeeded[0].first, QStringLiteral("music_control"));
    EXPECT_EQ(recorder.succeeded[0].second, (std::map<QString, QString>{{"track", "Song"}}));
}

TEST_F(ConversationServiceTest, DeclaresOnlyTheAllowedTools)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::done()}));
    run(turn());
    CompanionChatTurnRequest allowed = turn();
    allowed.composioToolNames = {QStringLiteral("use_integration")};
    allowed.excludedToolNames = {QStringLiteral("music_control")};
    flags.screenAwareQA = PlumoraFeatureAvailability::enabled;
    run(allowed);
    run(turn(false));

    const auto bodies = backend.chatStreamBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(declaredNames(bodies[0]), (std::vector<QString>{"music_control"}));
    EXPECT_EQ(declaredNames(bodies[1]), (std::vector<QString>{"read_screen", "use_integration"}));
    EXPECT_FALSE(bodies[2].contains("client_tools"));
}

// Tool calls that must not run.

struct RefusedCallCase
{
    const char* name;
    const char* tool;
    const char* arguments;
    const char* status;
};

class RefusedToolCalls : public ConversationServiceTest, public ::testing::WithParamInterface<RefusedCallCase>
{
};

TEST_P(RefusedToolCalls, NeverRunAndTellTheModelWhy)
{
    const RefusedCallCase& row = GetParam();
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::toolCall("call_9", row.tool, row.arguments)}));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Sorry."), ChatFrames::done()}));
    const auto record = run(turn());
    EXPECT_TRUE(catalog.runs.empty());
    EXPECT_THAT(record.events, ::testing::Contains(Event::toolFinished(row.tool, false)));
    const auto bodies = backend.chatStreamBodies();
    ASSERT_EQ(bodies.size(), 2u);
    const Json result = Json::parse(bodies[1]["messages"].back()["content"].get<std::string>());
    EXPECT_EQ(result["ok"], false);
    EXPECT_EQ(result["status"], row.status);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedToolCalls,
    ::testing::Values(
        RefusedCallCase{"ANameNotInTheCatalog", "delete_files", "{}", "tool_not_declared"},
        RefusedCallCase{"AnIntegrationNotAllowed", "use_integration", "{}", "tool_not_declared"},
        RefusedCallCase{"ScreenReadingWhileItIsOff", "read_screen", "{}", "tool_not_declared"},
        RefusedCallCase{"ArgumentsThatAreNotJson", "music_control", "{action: play", "invalid_parameters"},
        RefusedCallCase{"ArgumentsThatAreAnArray", "music_control", R"(["play"])", "invalid_parameters"},
        RefusedCallCase{"ANameInOtherCapitals", "Music_Control", R"({"action":"play"})", "tool_not_declared"},
        RefusedCallCase{"ARequiredArgumentMissing", "music_control", "{}", "invalid_parameters"},
        RefusedCallCase{"AValueOutsideTheEnum", "music_control", R"({"action":"rm -rf"})",
                        "invalid_parameters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversationServiceTest, ATurnWithToolsOffEndsAtAToolFrame)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Sure."),
                                  ChatFrames::toolCall("call_1", "music_control", R"({"action":"play"})")}));
    const auto record = run(turn(false));
    EXPECT_FALSE(record.error);
    EXPECT_EQ(record.events, (std::vector<Event>{Event::token("Sure.")}));
    EXPECT_TRUE(catalog.runs.empty());
    EXPECT_EQ(backend.chatStreamBodies().size(), 1u);
}

TEST_F(ConversationServiceTest, ACallIdSeenBeforeInTheTurnEndsItWithoutRunningAgain)
{
    const auto call = ChatFrames::toolCall("call_1", "music_control", R"({"action":"pause"})");
    backend.queueChatStream(ChatStreamScript::frames({call}));
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Again:"), call}));
    const auto record = run(turn());
    EXPECT_FALSE(record.error);
    EXPECT_EQ(catalog.runs.size(), 1u);
    EXPECT_EQ(record.events.back(), Event::toolFinished("music_control", true));
    EXPECT_EQ(backend.chatStreamBodies().size(), 2u);
}

TEST_F(ConversationServiceTest, AtMostTwentyFiveToolsRunAndTwentySixFollowUpsGoOut)
{
    for (int call = 1; call <= 30; ++call)
        backend.queueChatStream(ChatStreamScript::frames({ChatFrames::toolCall(
            QStringLiteral("call_%1").arg(call), "music_control", R"({"action":"play"})")}));
    const auto record = run(turn());
    EXPECT_FALSE(record.error);
    EXPECT_EQ(catalog.runs.size(), 25u);
    const auto bodies = backend.chatStreamBodies();
    ASSERT_EQ(bodies.size(), 27u);
    const Json refusal = Json::parse(bodies[26]["messages"].back()["content"].get<std::string>());
    EXPECT_EQ(refusal["status"], "tool_round_cap");
    EXPECT_EQ(refusal["spokenSummary"], "Reached the limit of 25 tool actions for this request.");
    EXPECT_EQ(record.events.back(), Event::toolFinished("music_control", false));
}

// Lost connections.

TEST_F(ConversationServiceTest, AConnectionLostBeforeAnyTextIsRetriedOnceAndReported)
{
    backend.queueChatStream(ChatStreamScript::frames({": warming up"}).cut());
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Hi!"), ChatFrames::done()}));
    const auto record = run(turn());
    EXPECT_FALSE(record.error);
    EXPECT_EQ(record.text(), "Hi!");
    EXPECT_EQ(backend.chatStreamBodies().size(), 2u);
    const auto reports = retryReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].level, PlumoraDiagnosticsLogLevel::info);
    EXPECT_EQ(reports[0].category, "chat");
    EXPECT_EQ(reports[0].metadata,
              (DiagnosticsMetadata{{"retry_succeeded", "true"}, {"companion_id", "vavad"}}));
}

TEST_F(ConversationServiceTest, AConnectionLostAfterTextEndsTheTurnWithoutRepeatingIt)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Half a"), ": more soon"}).cut());
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Half a sentence."), ChatFrames::done()}));
    const auto record = run(turn());
    EXPECT_EQ(record.tokens(), (std::vector<QString>{"Half a"}));
    ASSERT_TRUE(record.error);
    EXPECT_THROW(std::rethrow_exception(record.error), BackendError);
    EXPECT_EQ(backend.chatStreamBodies().size(), 1u);
    EXPECT_TRUE(retryReports().empty());
}

TEST_F(ConversationServiceTest, TwoLostConnectionsEndTheTurnWithOneFailedReport)
{
    backend.queueChatStream(ChatStreamScript::frames({": warming up"}).cut());
    const auto record = run(turn());
    ASSERT_TRUE(record.error);
    try {
        std::rethrow_exception(record.error);
    } catch (const BackendError& error) {
        EXPECT_EQ(error.kind(), BackendErrorKind::connectionLost);
    }
    EXPECT_EQ(backend.chatStreamBodies().size(), 2u);
    const auto reports = retryReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].metadata.at("retry_succeeded"), "false");
}

// A body that ends without the end marker: after a line feed the reply is over; inside a line
// it was cut, even when the answer arrived whole (as Qt can report a cut chunked body).

TEST_F(ConversationServiceTest, ABodyEndingAfterALineWithoutTheEndMarkerEndsTheReply)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("Hi "), ChatFrames::delta("there.")}));
    const auto record = run(turn());
    EXPECT_FALSE(record.error);
    EXPECT_EQ(record.text(), "Hi there.");
    EXPECT_EQ(backend.chatStreamBodies().size(), 1u);
    EXPECT_TRUE(retryReports().empty());
}

TEST_F(ConversationServiceTest, ABodyEndingInsideALineIsALostConnectionThoughItArrivedWhole)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Half a")}).endingInsideALine());
    const auto record = run(turn());
    EXPECT_EQ(record.tokens(), (std::vector<QString>{"Half a"}));
    ASSERT_TRUE(record.error);
    try {
        std::rethrow_exception(record.error);
    } catch (const BackendError& error) {
        EXPECT_EQ(error.kind(), BackendErrorKind::connectionLost);
    }
    EXPECT_EQ(backend.chatStreamBodies().size(), 1u);
}

// Failures.

TEST_F(ConversationServiceTest, FailuresBecomeServiceErrors)
{
    backend.queueChatStream(ChatStreamScript::failing(500, Json::parse(R"({"message":"model overloaded"})")));
    EXPECT_EQ(run(turn()).serviceError(), Error::requestFailed("model overloaded"));

    backend.queueChatStream(ChatStreamScript::frames(
        {ChatFrames::delta("One"),
         ChatFrames::error(Json::parse(R"({"type":"error","error":"credit_limit_exceeded"})"))}));
    const auto limited = run(turn());
    EXPECT_EQ(limited.tokens(), (std::vector<QString>{"One"}));
    EXPECT_EQ(limited.serviceError(),
              Error::creditLimitExceeded(3600, Error::CreditLimitType::daily, "free"));

    backend.queueChatStream(ChatStreamScript::failing(401));
    EXPECT_EQ(run(turn()).serviceError(), Error::missingAuthenticatedSession());
}

TEST_F(ConversationServiceTest, SignedOutTheBackendRefusesAndTheTurnAsksToSignIn)
{
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::done()}));
    testing::waitForTask(client->signOut(BackendSignOutScope::local));
    EXPECT_EQ(run(turn()).serviceError(), Error::missingAuthenticatedSession());
    const auto requests = backend.requestsTo(QStringLiteral("/functions/v1/ai-chat"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"),
              QByteArray("Bearer ") + testing::TestBackend::publishableKey);
}

TEST_F(ConversationServiceTest, ASessionThatCannotBeReadSendsNothing)
{
    backend.setAccessTokenLifetime(std::chrono::seconds(30));
    CompanionConversationService expiring({.client = signedInClient(),
                                           .clock = clock,
                                           .calendar = calendar,
                                           .featureFlags = flags,
                                           .toolCatalog = catalog});
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/token"),
                           ScriptedReply::json(Json::parse(R"({"message":"down"})"), 503),
                           testing::Repeat::always);
    advance(std::chrono::minutes(2));
    auto events = expiring.streamCompanionMessage(turn());
    EXPECT_EQ(readTurn(*events).serviceError(), Error::missingAuthenticatedSession());
    EXPECT_TRUE(backend.chatStreamBodies().empty());
}

TEST_F(ConversationServiceTest, WithoutABackendEveryTurnEndsAtOnce)
{
    CompanionConversationService unconfigured({.client = nullptr,
                                               .clock = clock,
                                               .calendar = calendar,
                                               .featureFlags = flags,
                                               .toolCatalog = catalog});
    auto events = unconfigured.streamCompanionMessage(turn());
    EXPECT_TRUE(events->isFinished());
    EXPECT_EQ(readTurn(*events).serviceError(), Error::missingAuthenticatedSession());
}

// The reader going away.

TEST_F(ConversationServiceTest, AReaderThatStopsCancelsTheTurn)
{
    using std::chrono::milliseconds;
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta("First"),
                                  ChatFrames::toolCall("call_1", "music_control", R"({"action":"play"})")})
            .pauseBefore(1, milliseconds(150)));
    auto events = service.streamCompanionMessage(turn());
    const auto first = testing::waitForTaskResult(events->next());
    EXPECT_EQ(first, Event::token("First"));
    events.reset();

    // A later turn that outlasts the pause shows the first one sent nothing more.
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("later"), ChatFrames::done()})
                                .pauseBefore(0, milliseconds(400)));
    EXPECT_EQ(run(turn(false)).text(), "later");
    EXPECT_TRUE(catalog.runs.empty());
    EXPECT_EQ(backend.chatStreamBodies().size(), 2u);
}

} // namespace
} // namespace plumora
