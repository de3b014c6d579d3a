#include "LocalChatTestStreams.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatFunction.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"
#include "TestSupport/TaskWait.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ChatCompletionScript;
using testing::ChatReplyReceiver;
using testing::OpenAiCompatibleModelDouble;
using testing::textFrame;
using testing::waitForTaskResult;
namespace CompletionChunks = testing::CompletionChunks;

// An address on which nothing listens.
QUrl unansweredChatUrl()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
}

const Json chatTurnBody = Json::parse(R"({
  "companion_id": "pip", "system_prompt": "You are Pip.",
  "messages": [{"role": "user", "content": "Hi"}, {"role": "assistant", "content": "Hello!"},
               {"role": "user", "content": "What's up?"}],
  "stream": true, "memory_enabled": false, "timezone": "UTC",
  "client_tools": [{"type": "function", "function": {"name": "open_app", "description": "Opens an app",
    "parameters": {"type": "object", "properties": {}, "required": []}}}]
})");

LocalRequest chatRequest(const Json& body = chatTurnBody)
{
    LocalRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/functions/v1/ai-chat");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

LocalCaller signedInCaller()
{
    LocalCaller caller;
    caller.userId = QStringLiteral("0b6f1c8e-7d3a-4e52-9a41-2f0c5d8b7e19");
    return caller;
}

class LocalChatFunctionTest : public ::testing::Test
{
protected:
    LocalChatModelSettings settingsFor(QUrl baseUrl)
    {
        LocalChatModelSettings settings;
        settings.baseUrl = std::move(baseUrl);
        settings.apiKey = QStringLiteral("sk-local-secret");
        settings.discoveryUrls = {};
        return settings;
    }

    LocalReply ask(LocalChatFunction& function, const Json& body = chatTurnBody)
    {
        return waitForTaskResult(function.handle(chatRequest(body), signedInCaller()));
    }

    VirtualClock clock;
    QNetworkAccessManager network;
    OpenAiCompatibleModelDouble server;
};

TEST_F(LocalChatFunctionTest, StreamsTheModelsTextInOrderAndEndsWithTheEndMarker)
{
    server.queueCompletion(ChatCompletionScript::text({"Hel", "lo", " there"}));
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);

    const LocalReply reply = ask(function);
    ChatReplyReceiver receiver(reply);

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "text/event-stream");
    ASSERT_TRUE(receiver.waitForEnd());
    EXPECT_FALSE(receiver.aborted());
    EXPECT_EQ(receiver.frames(),
              (std::vector<Json>{textFrame("Hel"), textFrame("lo"), textFrame(" there"), Json("[DONE]")}));
}

// Some servers ignore "stream": true and send the whole answer at once: it is still the answer.
TEST_F(LocalChatFunctionTest, AModelThatAnswersWholeInsteadOfStreamingIsRelayedAsText)
{
    server.queueCompletion(ChatCompletionScript::whole(QStringLiteral("Hello there.")));
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);

    const LocalReply reply = ask(function);
    ChatReplyReceiver receiver(reply);

    ASSERT_TRUE(receiver.waitForEnd());
    EXPECT_FALSE(receiver.aborted());
    EXPECT_EQ(receiver.frames(), (std::vector<Json>{textFrame("Hello there."), Json("[DONE]")}));
}

TEST_F(LocalChatFunctionTest, SendsThePromptTheConversationTheToolsAndTheKeyToTheModel)
{
    server.setModels({QStringLiteral("qwen"), QStringLiteral("llama")});
    server.queueCompletion(ChatCompletionScript::text({"ok"}));
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);

    ChatReplyReceiver receiver(ask(function));
    ASSERT_TRUE(receiver.waitForEnd());

    ASSERT_EQ(server.completionRequests().size(), 1u);
    const testing::RecordedRequest sent = server.completionRequests()[0];
    EXPECT_EQ(sent.header("Authorization"), "Bearer sk-local-secret");
    // Asked for a stream of events, which some servers send only when the request says so.
    EXPECT_EQ(sent.header("Accept"), "text/event-stream");
    const Json body = sent.json();
    EXPECT_EQ(body["model"], "qwen");
    EXPECT_EQ(body["stream"], true);
    EXPECT_EQ(body["messages"], Json::parse(R"([{"role": "system", "content": "You are Pip."},
        {"role": "user", "content": "Hi"}, {"role": "assistant", "content": "Hello!"},
        {"role": "user", "content": "What's up?"}])"));
    EXPECT_EQ(body["tools"], chatTurnBody["client_tools"]);
}

TEST_F(LocalChatFunctionTest, HandsOnAToolCallSplitAcrossDeltasAsOneWholeCall)
{
    server.queueCompletion(ChatCompletionScript::lines(
        {CompletionChunks::text(QStringLiteral("Opening it.")),
         CompletionChunks::toolCallStart(0, QStringLiteral("call_42"), QStringLiteral("open_app")),
         CompletionChunks::toolCallArguments(0, QStringLiteral("{\"name\":")),
         CompletionChunks::toolCallArguments(0, QStringLiteral("\"notes\"}")),
         CompletionChunks::finish(QStringLiteral("tool_calls")), CompletionChunks::done()}));
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);

    ChatReplyReceiver receiver(ask(function));
    ASSERT_TRUE(receiver.waitForEnd());

    EXPECT_EQ(receiver.frames(),
              (std::vector<Json>{textFrame("Opening it."),
                                 Json::parse(R"({"type": "client_tool_call", "tool_call_id": "call_42",
                                     "name": "open_app", "arguments": "{\"name\":\"notes\"}"})")}));
}

struct UpstreamFailureCase
{
    const char* name;
    ChatCompletionScript script;
    std::size_t textFramesBefore;
    const char* failure;
};

Json failureFrame(const char* sentence)
{
    return Json{{"type", "error"}, {"error", "chat_model_failed"}, {"message", sentence}};
}

class LocalChatUpstreamFailures : public LocalChatFunctionTest,
                                  public ::testing::WithParamInterface<UpstreamFailureCase>
{
};

TEST_P(LocalChatUpstreamFailures, EndTheBodyWithTheFailureFrameAfterWhatCameBefore)
{
    server.queueCompletion(GetParam().script);
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);

    ChatReplyReceiver receiver(ask(function));
    ASSERT_TRUE(receiver.waitForEnd());

    const std::vector<Json> frames = receiver.frames();
    ASSERT_EQ(frames.size(), GetParam().textFramesBefore + 1);
    for (std::size_t index = 0; index < GetParam().textFramesBefore; ++index)
        EXPECT_EQ(frames[index], textFrame("Hi"));
    EXPECT_EQ(frames.back(), failureFrame(GetParam().failure));
    EXPECT_FALSE(receiver.aborted());
}

INSTANTIATE_TEST_SUITE_P(
    Upstream, LocalChatUpstreamFailures,
    ::testing::Values(
        UpstreamFailureCase{"AnInternalError",
                            ChatCompletionScript::failing(500, Json{{"error", {{"message", "boom"}}}}), 0,
                            "The chat model answered with an error (HTTP 500)."},
        UpstreamFailureCase{"AnUnknownModel", ChatCompletionScript::failing(404), 0,
                            "The chat model answered with an error (HTTP 404)."},
        UpstreamFailureCase{"ACutConnection",
                            ChatCompletionScript::lines({CompletionChunks::text(QStringLiteral("Hi"))}).cut(),
                            1, "The chat model's reply broke off."},
        UpstreamFailureCase{"ABodyEndingEarly",
                            ChatCompletionScript::lines({CompletionChunks::text(QStringLiteral("Hi"))}), 1,
                            "The chat model's reply broke off."},
        UpstreamFailureCase{"AMalformedLine",
                            ChatCompletionScript::lines({CompletionChunks::text(QStringLiteral("Hi")),
                                                         "{\"choices\": [", CompletionChunks::done()}),
                            1, "The chat model sent a line that could not be read."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalChatFunctionTest, ACallerWhoLeavesAbortsTheRequestToTheModel)
{
    server.queueCompletion(
        ChatCompletionScript::text({"first", "never sent"}).pauseBefore(1, std::chrono::minutes(1)));
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);
    ChatReplyReceiver receiver(ask(function));
    ASSERT_TRUE(receiver.waitForFrames(1));
    const int closedBefore = server.closedConnections();

    receiver.stream()->cancel();

    EXPECT_TRUE(testing::waitUntil([&] { return server.closedConnections() > closedBefore; }));
    EXPECT_EQ(receiver.frames(), std::vector<Json>{textFrame("first")});
}

TEST_F(LocalChatFunctionTest, AModelThatNeverFinishesIsCutOffAtTheTimeBound)
{
    server.queueCompletion(
        ChatCompletionScript::text({"first", "never sent"}).pauseBefore(1, std::chrono::minutes(1)));
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);
    ChatReplyReceiver receiver(ask(function));
    ASSERT_TRUE(receiver.waitForFrames(1));
    const int closedBefore = server.closedConnections();

    clock.advance(LocalChatRelayBounds().maximumDuration);

    ASSERT_TRUE(receiver.waitForEnd());
    EXPECT_EQ(
        receiver.frames(),
        (std::vector<Json>{textFrame("first"), failureFrame("The chat model took too long to answer.")}));
    EXPECT_FALSE(receiver.aborted());
    EXPECT_TRUE(testing::waitUntil([&] { return server.closedConnections() > closedBefore; }));
}

// The sentence is the error's message, never a text frame a caller could take for the model's words.
Json noModelFrame()
{
    return Json{{"type", "error"},
                {"error", "chat_model_unavailable"},
                {"message", LocalChatStreamFrames::noModelSentence().toStdString()}};
}

TEST_F(LocalChatFunctionTest, WithNoModelAnywhereTheReplyIsAnErrorWhoseSentenceNamesTheSetting)
{
    LocalChatModelSettings settings = settingsFor(QUrl());
    settings.discoveryUrls = {unansweredChatUrl()};
    LocalChatFunction function(settings, clock, network);

    const LocalReply reply = ask(function);
    ChatReplyReceiver receiver(reply);

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "text/event-stream");
    const QByteArray sentence = LocalChatStreamFrames::noModelSentence().toUtf8();
    EXPECT_TRUE(sentence.contains("PLUMORA_CHAT_MODEL_URL"));
    EXPECT_EQ(receiver.frames(), std::vector<Json>{noModelFrame()});
}

TEST_F(LocalChatFunctionTest, AConfiguredServerThatIsGoneGetsTheSameError)
{
    LocalChatModelSettings settings = settingsFor(unansweredChatUrl());
    settings.model = QStringLiteral("llama3");
    LocalChatFunction function(settings, clock, network);

    ChatReplyReceiver receiver(ask(function));
    ASSERT_TRUE(receiver.waitForEnd());

    EXPECT_EQ(receiver.frames(), std::vector<Json>{noModelFrame()});
}

TEST_F(LocalChatFunctionTest, RefusesAnAnonymousCallerAndABodyWithoutMessages)
{
    LocalChatFunction function(settingsFor(server.v1Url()), clock, network);

    const LocalReply anonymous = waitForTaskResult(function.handle(chatRequest(), LocalCaller()));
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(Json::parse(anonymous.body.toStdString()),
              Json::parse(R"({"code":"UNAUTHORIZED","message":"Missing user session"})"));

    const LocalReply malformed = ask(function, Json{{"companion_id", "pip"}});
    EXPECT_EQ(malformed.status, 400);
    EXPECT_TRUE(server.completionRequests().empty());
}

} // namespace
} // namespace plumora
