#include "BackendTestSupport.h"

#include "TestSupport/HostileReplyBodies.h"

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::backendFailureOf;
using testing::BackendTest;
using testing::DripBody;
using testing::EndlessBody;

class BackendReplyBounds : public BackendTest
{
};

// An answer or an error page without end: the call fails at the cap, the connection closes and
// memory never holds much more than the cap.
TEST_F(BackendReplyBounds, AnEndlessBodyFailsAtTheCap)
{
    for (const int status : {200, 503}) {
        SCOPED_TRACE(status);
        auto client = signedInClient();
        EndlessBody body;
        backend.server().on("POST", "/rest/v1/rpc/endless", body.reply(status), testing::Repeat::once);
        const auto error = backendFailureOf(client->rpc(QStringLiteral("endless"), Json()));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), BackendErrorKind::malformedReply);
        EXPECT_TRUE(error->description().endsWith(QStringLiteral("the reply is larger than 8 MiB")))
            << error->description().toStdString();
        ASSERT_TRUE(body.waitForEnd());
        EXPECT_TRUE(body.clientLeft());
        EXPECT_LT(body.peakMemoryGrowth(), BackendHttpRequest{}.maxReplyBytes + testing::readerMemorySlack);
        EXPECT_TRUE(client->session().isSignedIn()) << "a hostile answer is not a refused session";
    }
}

TEST_F(BackendReplyBounds, AFunctionsAudioMayBeLargerButNotEndless)
{
    auto client = signedInClient();
    EndlessBody body;
    backend.server().on("POST", "/functions/v1/ai-tts", body.reply(200, "audio/mpeg"));
    const auto error =
        backendFailureOf(client->invokeFunctionForBytes(QStringLiteral("ai-tts"), Json::object()));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description().endsWith(QStringLiteral("the reply is larger than 16 MiB")));
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft());
    EXPECT_LT(body.peakMemoryGrowth(), BackendClient::maxFunctionReplyBytes + testing::readerMemorySlack);
}

// The refresh that grew without end: a token answer that never finishes ends at the client's
// time-out although bytes keep arriving, and the session survives it.
TEST_F(BackendReplyBounds, ADrippingRefreshEndsAtTheTimeOut)
{
    auto client = signedInClient();
    advance(3600s);
    backend.expireAccessTokens();
    DripBody body;
    backend.server().on("POST", "/auth/v1/token", body.reply(), testing::Repeat::once);
    auto call = client->select(QStringLiteral("notes"), {});
    for (int second = 0; second < 120 && !call.isReady(); ++second) {
        ASSERT_TRUE(body.waitForAnotherByte());
        advance(1s);
    }
    const auto error = backendFailureOf(std::move(call));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::timedOut);
    EXPECT_TRUE(testing::waitUntil([&] { return body.clientLeft(); }));
    EXPECT_TRUE(client->session().isSignedIn());
}

// The error page of a stream is read to name the error, never further than the cap.
TEST_F(BackendReplyBounds, AStreamsEndlessErrorPageFailsAtTheCap)
{
    auto client = signedInClient();
    EndlessBody body;
    backend.server().on("POST", "/functions/v1/endless-stream", body.reply(500));
    const auto error = backendFailureOf(client->streamFunctionBytes(
        QStringLiteral("endless-stream"), Json::object(), client->session().tokens()->accessToken, {}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::malformedReply);
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft());
}

} // namespace
} // namespace plumora
