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

class BackendFunctionStream : public BackendTest
{
};

TEST_F(BackendFunctionStream, HandsOverTheBodyWithTheBearer)
{
    auto client = signedInClient();
    backend.answerNextWith("POST", QStringLiteral("/functions/v1/chat"),
                           ScriptedReply::eventStream({ServerSentEvent{"one", "", "", {}, {}},
                                                       ServerSentEvent{"two", "delta", "", {}, {}}}));
    QByteArray received;
    Json body = Json::object();
    body["prompt"] = "hi";
    const QString token = client->session().tokens()->accessToken;
    waitForTask(
        client->streamFunctionBytes(QStringLiteral("chat"), body, token, [&](const QByteArray& bytes) {
            received += bytes;
            return true;
        }));
    EXPECT_EQ(received, "data: one\n\nevent: delta\ndata: two\n\n");
    const auto request = backend.requestsTo(QStringLiteral("/functions/v1/chat")).at(0);
    EXPECT_EQ(request.header("Authorization"), "Bearer " + token.toUtf8());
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
    QByteArray received;
    try {
        waitForTask(client->streamFunctionBytes(QStringLiteral("chat"), Json::object(), std::nullopt,
                                                [&](const QByteArray& bytes) {
                                                    received += bytes;
                                                    return true;
                                                }));
    } catch (const BackendError& error) {
        EXPECT_TRUE(error.kind() == BackendErrorKind::network ||
                    error.kind() == BackendErrorKind::connectionLost)
            << error.what();
    }
    EXPECT_TRUE(received.startsWith("data: one\n\n")) << received.constData();
    EXPECT_TRUE(client->session().isSignedIn());
}

TEST_F(BackendFunctionStream, AnErrorAnswerAndASilentStreamFail)
{
    auto client = signedInClient();
    backend.answerNextWith("POST", QStringLiteral("/functions/v1/chat"),
                           ScriptedReply::json(Json::parse(R"({"code":"rate","message":"too many"})"), 429));
    backend.answerNextWith("POST", QStringLiteral("/functions/v1/quiet"), ScriptedReply::noAnswer());
    const auto refused = backendFailureOf(
        client->streamFunctionBytes(QStringLiteral("chat"), Json::object(), std::nullopt, {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), BackendErrorKind::rateLimited);
    EXPECT_EQ(refused->serverMessage(), QStringLiteral("too many"));

    auto quiet = client->streamFunctionBytes(QStringLiteral("quiet"), Json::object(), std::nullopt, {});
    ASSERT_TRUE(testing::waitUntil(
        [&] { return !backend.requestsTo(QStringLiteral("/functions/v1/quiet")).empty(); }));
    advance(std::chrono::seconds(15));
    const auto silent = backendFailureOf(std::move(quiet));
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->kind(), BackendErrorKind::timedOut);
}

} // namespace
} // namespace plumora
