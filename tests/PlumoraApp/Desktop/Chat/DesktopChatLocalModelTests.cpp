// Whole desktop chat turns answered by a chat model: the real client over real sockets to the
// local backend, whose "ai-chat" relays to an OpenAI-compatible model server (the model double),
// and back into the bubbles the person sees.

#include "DesktopChatTurnFixture.h"

#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ChatCompletionScript;
using testing::OpenAiCompatibleModelDouble;
using testing::TestBackend;
using testing::waitForTaskResult;
using Role = DesktopChatBubble::Role;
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

// The model server and the local backend in front of it, made before the turn's parts so the
// turn's client can sign in to this backend.
struct ChatModelBackend
{
    using Settings = std::function<LocalChatModelSettings(const QUrl& modelUrl)>;

    explicit ChatModelBackend(const Settings& settings)
        : chatBackend(TestBackend::Options{.chatModel = settings(modelServer.v1Url())})
    {
        chatBackend.addUser(QStringLiteral("wren@example.com"), QStringLiteral("correct horse"));
    }

    // Wren, signed in to the chat backend on the test's clock and network.
    std::shared_ptr<BackendClient> signInWren(QNetworkAccessManager& network, Clock& clock)
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{chatBackend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        configuration.redirectUrl = QUrl(QStringLiteral("fablewisp://auth-callback"));
        chatFactory = std::make_unique<PlumoraSupabaseClientFactory>(configuration, network, clock);
        auto signedIn = chatFactory->makeClient(BackendAdapter::profile, std::chrono::seconds(15));
        waitForTaskResult(signedIn->signInWithPassword(QStringLiteral("wren@example.com"),
                                                       QStringLiteral("correct horse")));
        return signedIn;
    }

    OpenAiCompatibleModelDouble modelServer;
    TestBackend chatBackend;
    std::unique_ptr<PlumoraSupabaseClientFactory> chatFactory;
};

class DesktopChatWithModel : protected ChatModelBackend, public testing::DesktopChatTurnTest
{
protected:
    explicit DesktopChatWithModel(const Settings& settings = modelDouble)
        : ChatModelBackend(settings),
          // The turn's base is built before this fixture is, so the client comes from the
          // backend base, which is whole by then.
          DesktopChatTurnTest(
              [backend = static_cast<ChatModelBackend*>(this)](QNetworkAccessManager& network, Clock& clock) {
                  return backend->signInWren(network, clock);
              })
    {
    }

    static LocalChatModelSettings modelDouble(const QUrl& modelUrl)
    {
        LocalChatModelSettings settings;
        settings.baseUrl = modelUrl;
        settings.model = QStringLiteral("local-model");
        settings.discoveryUrls = {};
        return settings;
    }

    void sendAndWait(const QString& text)
    {
        submit(text);
        ASSERT_TRUE(waitForReplyEnd());
    }
    std::vector<Json> modelMessages(std::size_t request) const
    {
        const std::vector<Json> bodies = modelServer.completionBodies();
        if (request >= bodies.size())
            return {};
        return bodies[request]["messages"].get<std::vector<Json>>();
    }
    // A model's answer: text, then a tool call whose name and arguments arrive in pieces.
    static ChatCompletionScript textThenToolCall(const QString& text)
    {
        return ChatCompletionScript::lines(
            {CompletionChunks::text(text),
             CompletionChunks::toolCallStart(0, QStringLiteral("call_7"), QStringLiteral("calendar_read")),
             CompletionChunks::toolCallArguments(0, QStringLiteral("{\"quest")),
             CompletionChunks::toolCallArguments(0, QStringLiteral("ion\": \"today\"}")),
             CompletionChunks::finish(QStringLiteral("tool_calls")), CompletionChunks::done()});
    }
    static Json message(const char* role, const QString& content)
    {
        return Json{{"role", role}, {"content", content}};
    }
};

// --- A reply ---

TEST_F(DesktopChatWithModel, TheModelIsSentThePromptAndTheConversationAndItsStreamBecomesTheReply)
{
    modelServer.queueCompletion(ChatCompletionScript::text({"Hel", "lo, Wren.\n\nNice to ", "see you."}));
    modelServer.queueCompletion(ChatCompletionScript::text({"Still here."}));
    const QString systemPrompt = prompt.companionConversationSystemPrompt();
    ASSERT_FALSE(systemPrompt.isEmpty());

    sendAndWait(QStringLiteral("hello"));
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("hello"), QStringLiteral("Hello, Wren."),
                                          QStringLiteral("Nice to see you.")}));
    EXPECT_EQ(bubbleRoles(), (std::vector<Role>{Role::user, Role::companion, Role::companion}));
    EXPECT_EQ(modelMessages(0),
              (std::vector<Json>{message("system", systemPrompt), message("user", QStringLiteral("hello"))}));
    EXPECT_EQ(modelServer.completionBodies().at(0)["model"], "local-model");

    // The next message goes with the exchange before it; the app sends the reply as the beats
    // it showed, and the model gets them back as one message, a paragraph each.
    sendAndWait(QStringLiteral("still there?"));
    EXPECT_EQ(bubbleTexts().last(), QStringLiteral("Still here."));
    EXPECT_EQ(modelMessages(1),
              (std::vector<Json>{message("system", prompt.companionConversationSystemPrompt()),
                                 message("user", QStringLiteral("hello")),
                                 message("assistant", QStringLiteral("Hello, Wren.\n\nNice to see you.")),
                                 message("user", QStringLiteral("still there?"))}));
    EXPECT_TRUE(chatBackend.violations().empty());
}

// --- A tool call round trip ---

// Without a catalog no client tools are declared: a tool the model calls anyway is answered as
// not available, and the model's next answer is the reply.
TEST_F(DesktopChatWithModel, AToolTheAppDoesNotOfferIsAnsweredAsUnavailableAndTheNextAnswerShows)
{
    catalogJoined.reset();
    modelServer.queueCompletion(textThenToolCall(QStringLiteral("Let me look.")));
    modelServer.queueCompletion(ChatCompletionScript::text({"I can't open your calendar."}));

    sendAndWait(QStringLiteral("what's on today"));
    EXPECT_EQ(bubbleTexts(),
              (QStringList{QStringLiteral("what's on today"), QStringLiteral("Let me look."),
                           QStringLiteral("calendar_read"), QStringLiteral("I can't open your calendar.")}));
    EXPECT_EQ(bubbleRoles(),
              (std::vector<Role>{Role::user, Role::companion, Role::toolNote, Role::companion}));

    const std::vector<Json> bodies = modelServer.completionBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_FALSE(bodies[0].contains("tools"));
    const std::vector<Json> followUp = modelMessages(1);
    ASSERT_EQ(followUp.size(), 4u);
    EXPECT_EQ(followUp[2], Json::parse(R"({"role": "assistant", "content": "Let me look.",
        "tool_calls": [{"id": "call_7", "type": "function",
                        "function": {"name": "calendar_read", "arguments": "{\"question\": \"today\"}"}}]})"));
    EXPECT_EQ(followUp[3]["role"], "tool");
    EXPECT_EQ(followUp[3]["tool_call_id"], "call_7");
    const Json result = Json::parse(followUp[3]["content"].get<std::string>());
    EXPECT_EQ(result["ok"], false);
    EXPECT_EQ(result["status"], "tool_not_declared");
}

// With a tool on offer (the catalog of the fixture, as the tools subsystem would give one) the
// model is told of it, the tool runs with the arguments the model wrote and its result goes
// back with the next request.
TEST_F(DesktopChatWithModel, AnOfferedToolRunsAndItsResultReachesTheModelsNextAnswer)
{
    catalog.answer = [](const QString&, const Json&) {
        return MacAgentToolResult{true,
                                  QStringLiteral("completed"),
                                  QStringLiteral("Two meetings."),
                                  {{QStringLiteral("count"), QStringLiteral("2")}},
                                  {}};
    };
    modelServer.queueCompletion(textThenToolCall(QStringLiteral("One moment.")));
    modelServer.queueCompletion(ChatCompletionScript::text({"You have two meetings."}));

    sendAndWait(QStringLiteral("what's on today"));
    EXPECT_EQ(bubbleTexts(),
              (QStringList{QStringLiteral("what's on today"), QStringLiteral("One moment."),
                           QStringLiteral("calendar_read done"), QStringLiteral("You have two meetings.")}));

    const std::vector<Json> bodies = modelServer.completionBodies();
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_EQ(bodies[0]["tools"].size(), 1u);
    EXPECT_EQ(bodies[0]["tools"][0]["function"]["name"], "calendar_read");
    ASSERT_EQ(catalog.runs.size(), 1u);
    EXPECT_EQ(catalog.runs[0].name, QStringLiteral("calendar_read"));
    EXPECT_EQ(catalog.runs[0].parameters, Json::parse(R"({"question": "today"})"));
    const std::vector<Json> followUp = modelMessages(1);
    ASSERT_EQ(followUp.size(), 4u);
    EXPECT_EQ(followUp[3]["tool_call_id"], "call_7");
    EXPECT_EQ(Json::parse(followUp[3]["content"].get<std::string>()),
              Json::parse(R"({"ok": true, "status": "completed", "spokenSummary": "Two meetings.",
                              "data": {"count": "2"}, "recovery": {}})"));
}

// The model reads a tool's parameters in the order they are declared: through the app's request
// and the local backend's, nothing sorts them by name.
TEST_F(DesktopChatWithModel, AToolsParametersReachTheModelInTheirDeclaredOrder)
{
    const auto text = [](const char* description) {
        return JSONSchemaProperty{QStringLiteral("string"), QString::fromLatin1(description), std::nullopt};
    };
    catalog.schemas = {MacAgentToolSchema{
        QStringLiteral("create_reminder"), QStringLiteral("Creates a reminder."),
        JSONSchemaObject{QStringLiteral("object"),
                         {{QStringLiteral("title"), text("The reminder text.")},
                          {QStringLiteral("dueAtISO"), text("When it is due.")},
                          {QStringLiteral("openRemindersWhenDone"), text("Open the list after.")}},
                         {QStringLiteral("title")}}}};
    modelServer.queueCompletion(ChatCompletionScript::text({"Noted."}));

    sendAndWait(QStringLiteral("remind me to water the basil"));
    ASSERT_EQ(modelServer.completionRequests().size(), 1u);
    const QByteArray sent = modelServer.completionRequests()[0].body;
    const qsizetype function = sent.indexOf(R"("function":{"name":"create_reminder","description":)");
    const qsizetype title = sent.indexOf(R"("title":{"type":"string","description":)");
    const qsizetype due = sent.indexOf(R"("dueAtISO":{)");
    const qsizetype open = sent.indexOf(R"("openRemindersWhenDone":{)");
    const qsizetype required = sent.indexOf(R"("required":["title"])");
    EXPECT_TRUE(0 <= function && function < title && title < due && due < open && open < required)
        << sent.toStdString();
}

// --- A model that fails ---

// The relay says why in its failure frame: the person gets the draft back and the reason in
// the status line, and the failed request is not sent to the model again.
TEST_F(DesktopChatWithModel, AModelFailingBeforeAnyTextGivesTheDraftBackAndSaysWhy)
{
    modelServer.queueCompletion(ChatCompletionScript::failing(500, Json{{"error", {{"message", "boom"}}}}));

    sendAndWait(QStringLiteral("hello"));
    EXPECT_EQ(preview(), QStringLiteral("I lost the thread for a second. Want to try that again?"));
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hello"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("The chat model answered with an error (HTTP 500)."));
    EXPECT_EQ(modelServer.completionRequests().size(), 1u);
}

TEST_F(DesktopChatWithModel, AModelFailingMidReplyKeepsWhatArrivedAndSaysItWasInterrupted)
{
    modelServer.queueCompletion(
        ChatCompletionScript::lines({CompletionChunks::text(QStringLiteral("Half a thought"))}).cut());

    sendAndWait(QStringLiteral("go on"));
    EXPECT_EQ(bubbleTexts(), (QStringList{QStringLiteral("go on"), QStringLiteral("Half a thought"),
                                          QStringLiteral("Response interrupted. Showing what arrived.")}));
    const auto interrupted = chatEvents(QStringLiteral("chat_stream_partial_error"));
    ASSERT_EQ(interrupted.size(), 1u);
    // The relay's frame, not a dropped connection.
    EXPECT_EQ(interrupted[0].metadata.at(QStringLiteral("error_category")), QStringLiteral("ServiceError"));
    EXPECT_EQ(modelServer.completionRequests().size(), 1u);
}

// --- No model ---

struct NoModelCase
{
    const char* name;
    ChatModelBackend::Settings settings;
};

class DesktopChatWithoutModel : public DesktopChatWithModel, public ::testing::WithParamInterface<NoModelCase>
{
protected:
    DesktopChatWithoutModel() : DesktopChatWithModel(GetParam().settings) {}
};

// The turn fails: the sentence is a status line of the transcript, not the companion's words,
// nothing is stored as its reply and the message waits in the composer.
TEST_P(DesktopChatWithoutModel, TheTurnFailsWithOneSentenceOnHowToSetOneUp)
{
    sendAndWait(QStringLiteral("hello"));
    EXPECT_EQ(bubbleTexts(),
              (QStringList{QStringLiteral("hello"), LocalChatStreamFrames::noModelSentence()}));
    EXPECT_EQ(bubbleRoles(), (std::vector<Role>{Role::user, Role::status}));
    EXPECT_TRUE(LocalChatStreamFrames::noModelSentence().contains(QStringLiteral("PLUMORA_CHAT_MODEL_URL")));
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hello"));
    for (const PersistedChatMessage& line : storedLines())
        EXPECT_NE(line.role, QStringLiteral("assistant")) << line.content.toStdString();
    const auto failed = chatEvents(QStringLiteral("chat_submit_failed"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].metadata.at(QStringLiteral("error_category")), QStringLiteral("model_unavailable"));
    EXPECT_TRUE(modelServer.completionRequests().empty());
}

// Discovery off and no address; an address where nothing answers the model list; an address
// and model name where nothing answers the chat request.
LocalChatModelSettings noModelConfigured(const QUrl&)
{
    LocalChatModelSettings settings;
    settings.discoveryUrls = {};
    return settings;
}

LocalChatModelSettings nothingToAskForModels(const QUrl&)
{
    LocalChatModelSettings settings = noModelConfigured({});
    settings.baseUrl = unansweredChatUrl();
    return settings;
}

LocalChatModelSettings nothingBehindTheNamedModel(const QUrl&)
{
    LocalChatModelSettings settings = nothingToAskForModels({});
    settings.model = QStringLiteral("local-model");
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DesktopChatWithoutModel,
    ::testing::Values(NoModelCase{"NoneConfigured", noModelConfigured},
                      NoModelCase{"NothingAtTheAddressToAskForModels", nothingToAskForModels},
                      NoModelCase{"NothingBehindTheNamedModel", nothingBehindTheNamedModel}),
    [](const ::testing::TestParamInfo<NoModelCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
