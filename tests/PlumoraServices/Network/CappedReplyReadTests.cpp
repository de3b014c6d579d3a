#include "PlumoraServices/Network/CappedReplyRead.h"

#include "TestSupport/HostileReplyBodies.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::DripBody;
using testing::EndlessBody;
using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::waitUntil;

class CappedReplyRead : public testing::VirtualClockTest
{
protected:
    // Starts a GET of `path` and its capped read; the read is done when `done` holds.
    void start(const QString& path, ReplyLimits limits)
    {
        reply.reset(network->get(QNetworkRequest(server.url(path))));
        running = read(limits);
    }
    QCoro::Task<> read(ReplyLimits limits)
    {
        result = co_await readCappedReply(clock, *reply, limits);
        done = true;
    }
    bool waitForRead()
    {
        return waitUntil([this] { return done; }, 60s);
    }

    LoopbackServer server;
    std::unique_ptr<QNetworkAccessManager> network = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<QNetworkReply> reply;
    QCoro::Task<> running;
    std::optional<CappedReply> result;
    bool done = false;
};

TEST_F(CappedReplyRead, AnEndlessBodyEndsAtTheCapWithMemoryBoundedByIt)
{
    constexpr std::int64_t cap = 8 << 20;
    EndlessBody body;
    server.on("GET", "/endless", body.reply());
    start("/endless", {.maxBodyBytes = cap, .deadline = 30s});

    ASSERT_TRUE(waitForRead());
    EXPECT_EQ(result->end, CappedReplyEnd::tooLarge);
    EXPECT_EQ(result->limitFailure(), QStringLiteral("the reply is larger than 8 MiB"));
    EXPECT_EQ(result->body.size(), cap);
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft()) << "the connection stays open";
    EXPECT_LT(body.peakMemoryGrowth(), cap + testing::readerMemorySlack);
}

TEST_F(CappedReplyRead, ABodyAtTheCapIsWhole)
{
    server.on("GET", "/exact", ScriptedReply::text(QByteArray(1024, 'x')));
    start("/exact", {.maxBodyBytes = 1024, .deadline = 30s});
    ASSERT_TRUE(waitForRead());
    EXPECT_EQ(result->end, CappedReplyEnd::finished);
    EXPECT_TRUE(result->limitFailure().isEmpty());
    EXPECT_EQ(result->body, QByteArray(1024, 'x'));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
}

// Bytes keep coming, each well within any idle limit: only the overall deadline ends it.
TEST_F(CappedReplyRead, ADripEndsAtTheDeadlineThoughBytesKeepArriving)
{
    DripBody body;
    server.on("GET", "/drip", body.reply());
    start("/drip", {.maxBodyBytes = 1 << 20, .deadline = 15s});
    for (int second = 0; second < 15 && !done; ++second) {
        ASSERT_TRUE(body.waitForAnotherByte());
        advance(1s);
    }
    ASSERT_TRUE(waitForRead());
    EXPECT_EQ(result->end, CappedReplyEnd::timedOut);
    EXPECT_EQ(result->limitFailure(), QStringLiteral("no answer within 15 s"));
    EXPECT_TRUE(waitUntil([&] { return body.clientLeft(); }));
}

// At quit the manager goes first: the connection closes then, not at the deadline.
TEST_F(CappedReplyRead, QuittingClosesTheConnectionWithoutWaitingForTheDeadline)
{
    DripBody body;
    server.on("GET", "/drip", body.reply());
    start("/drip", {.maxBodyBytes = 1 << 20, .deadline = 15s});
    ASSERT_TRUE(body.waitForAnotherByte());
    (void)reply.release(); // the manager owns and deletes it
    network.reset();
    EXPECT_TRUE(waitUntil([&] { return body.clientLeft(); }));
    advance(15s); // the deadline finds nothing left to abort
    EXPECT_FALSE(done);
}

} // namespace
} // namespace plumora
