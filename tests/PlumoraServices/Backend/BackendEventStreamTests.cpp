#include "BackendTestSupport.h"

#include "PlumoraServices/Backend/BackendEventStream.h"

namespace plumora {
namespace {

using testing::backendFailureOf;
using testing::BackendTest;
using testing::Repeat;
using testing::ScriptedReply;
using testing::ServerSentEvent;
using testing::StreamEnd;
using testing::waitForTask;

BackendServerSentEvent sse(const char* event, const char* data, const char* id = "")
{
    return BackendServerSentEvent{event, data, id};
}

TEST(BackendEventStreamParser, GivesTheSameEventsWhereverTheBytesAreSplit)
{
    const QByteArray stream = ": keep-alive\r\n"
                              "event: delta\r\ndata: Hel\r\ndata: lo\r\nid: 7\r\n\r\n"
                              "data:{\"done\":true}\n\n"
                              "retry: 10\nevent: ignored-without-data\n\n"
                              "data: cut off at the end";
    const std::vector<BackendServerSentEvent> expected = {sse("delta", "Hel\nlo", "7"),
                                                          sse("message", "{\"done\":true}")};
    for (qsizetype split = 0; split <= stream.size(); ++split) {
        BackendEventStreamParser parser;
        std::vector<BackendServerSentEvent> events = parser.feed(stream.left(split));
        for (const BackendServerSentEvent& event : parser.feed(stream.mid(split)))
            events.push_back(event);
        EXPECT_EQ(events, expected) << "split at " << split;
    }
}

class BackendFunctionStream : public BackendTest
{
};

TEST_F(BackendFunctionStream, HandsOverEachEventWithTheBearer)
{
    auto client = signedInClient();
    backend.answerNextWith("POST", QStringLiteral("/functions/v1/chat"),
                           ScriptedReply::eventStream({ServerSentEvent{"one", "", "", {}, {}},
                                                       ServerSentEvent{"two", "delta", "", {}, {}}}));
    std::vector<BackendServerSentEvent> events;
    Json body = Json::object();
    body["prompt"] = "hi";
    waitForTask(client->streamFunction(
        QStringLiteral("chat"), body, [&](const BackendServerSentEvent& event) { events.push_back(event); }));
    EXPECT_EQ(events, (std::vector<BackendServerSentEvent>{sse("message", "one"), sse("delta", "two")}));
    const auto request = backend.requestsTo(QStringLiteral("/functions/v1/chat")).at(0);
    EXPECT_EQ(request.header("Authorization"), "Bearer " + client->session().tokens()->accessToken.toUtf8());
    EXPECT_EQ(request.header("Accept"), "text/event-stream");
}

// Qt 6.4 does not always report a chunked answer cut before its last chunk: what the client
// promises is that what arrived is kept, nothing crashes, and a reported cut is a network error.
TEST_F(BackendFunctionStream, ABrokenStreamKeepsWhatArrived)
{
    auto client = signedInClient();
    backend.answerNextWith(
        "POST", QStringLiteral("/functions/v1/chat"),
        ScriptedReply::eventStream({ServerSentEvent{"one", "", "", {}, {}},
                                    ServerSentEvent::rawBytes("", std::chrono::milliseconds(20))},
                                   StreamEnd::dropConnection),
        Repeat::always);
    std::vector<BackendServerSentEvent> events;
    try {
        waitForTask(
            client->streamFunction(QStringLiteral("chat"), Json::object(),
                                   [&](const BackendServerSentEvent& event) { events.push_back(event); }));
    } catch (const BackendError& error) {
        EXPECT_TRUE(error.kind() == BackendErrorKind::network ||
                    error.kind() == BackendErrorKind::connectionLost)
            << error.what();
    }
    EXPECT_EQ(events, (std::vector<BackendServerSentEvent>{sse("message", "one")}));
    EXPECT_TRUE(client->session().isSignedIn());
}

TEST_F(BackendFunctionStream, AnErrorAnswerAndASilentStreamFail)
{
    auto client = signedInClient();
    backend.answerNextWith("POST", QStringLiteral("/functions/v1/chat"),
                           ScriptedReply::json(Json::parse(R"({"code":"rate","message":"too many"})"), 429));
    backend.answerNextWith("POST", QStringLiteral("/functions/v1/quiet"), ScriptedReply::noAnswer());
    const auto refused = backendFailureOf(client->streamFunction(QStringLiteral("chat"), Json::object(), {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), BackendErrorKind::rateLimited);
    EXPECT_EQ(refused->serverMessage(), QStringLiteral("too many"));

    auto quiet = client->streamFunction(QStringLiteral("quiet"), Json::object(), {});
    ASSERT_TRUE(testing::waitUntil(
        [&] { return !backend.requestsTo(QStringLiteral("/functions/v1/quiet")).empty(); }));
    advance(std::chrono::seconds(15));
    const auto silent = backendFailureOf(std::move(quiet));
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->kind(), BackendErrorKind::timedOut);
}

} // namespace
} // namespace plumora
