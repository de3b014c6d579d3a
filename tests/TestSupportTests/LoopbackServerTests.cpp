#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/QtPrinters.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A real client, as the services use, with one finished reply per call.
class LoopbackServerTest : public ::testing::Test
{
protected:
    std::unique_ptr<QNetworkReply> send(const QByteArray& method, const QString& pathAndQuery,
                                        const QByteArray& body = {}, const HeaderList& headers = {})
    {
        QNetworkRequest request(server.url(pathAndQuery));
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); })) << "no reply to " << method.toStdString();
        return reply;
    }

    static int status(QNetworkReply& reply)
    {
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    LoopbackServer server;
    QNetworkAccessManager network;
};

TEST_F(LoopbackServerTest, ListensOnAnEphemeralLoopbackPort)
{
    ASSERT_TRUE(server.isListening());
    EXPECT_NE(server.port(), 0);
    EXPECT_EQ(server.baseUrl().host(), "127.0.0.1");
    EXPECT_EQ(server.webSocketUrl("/socket").toString(),
              QStringLiteral("ws://127.0.0.1:%1/socket").arg(server.port()));

    LoopbackServer second;
    EXPECT_NE(second.port(), server.port());
}

TEST_F(LoopbackServerTest, AnswersAGetWithScriptedJsonAndRecordsTheRequest)
{
    server.on("GET", "/rest/v1/items",
              ScriptedReply::json({{{"id", 1}, {"name", "acorn"}}}).withHeader("X-Request-Id", "r-1"));

    auto reply = send("GET", "/rest/v1/items?select=*&limit=5", {}, {{"apikey", "public-key"}});

    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(status(*reply), 200);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader), QVariant("application/json"));
    EXPECT_EQ(reply->rawHeader("X-Request-Id"), "r-1");
    EXPECT_EQ(parseJson(reply->readAll()), Json::parse(R"([{"id": 1, "name": "acorn"}])"));

    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/rest/v1/items");
    EXPECT_EQ(request.query.queryItemValue("select"), "*");
    EXPECT_EQ(request.query.queryItemValue("limit"), "5");
    EXPECT_EQ(request.header("APIKEY"), "public-key");
    EXPECT_TRUE(request.receivedAt.isValid());
}

TEST_F(LoopbackServerTest, RepliesWithARecordedFile)
{
    server.on("GET", "/rest/v1/items", ScriptedReply::file(fixturePath("http/items.json"), 206));

    auto reply = send("GET", "/rest/v1/items");

    EXPECT_EQ(status(*reply), 206);
    EXPECT_EQ(parseJson(reply->readAll())[0]["name"], "pinecone");
    EXPECT_NONFATAL_FAILURE(ScriptedReply::file(fixturePath("http/none.json")), "none.json");
}

TEST_F(LoopbackServerTest, RecordsAPostBody)
{
    server.on("POST", "/auth/v1/token", ScriptedReply::json({{"access_token", "t"}}, 201));
    const QByteArray body = R"({"email":"a@example.com","password":"pw"})";

    auto reply =
        send("POST", "/auth/v1/token?grant_type=password", body, {{"Content-Type", "application/json"}});

    EXPECT_EQ(status(*reply), 201);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, body);
    EXPECT_EQ(server.requests()[0].json()["email"], "a@example.com");
    EXPECT_EQ(server.requests()[0].header("content-type"), "application/json");
}

TEST_F(LoopbackServerTest, RecordsALargeBodyThatArrivesInPieces)
{
    server.on("PUT", "/storage/v1/object/blob", ScriptedReply::empty(200));
    QByteArray body(600 * 1024, 'x');
    body[0] = 'a';
    body[body.size() - 1] = 'z';

    auto reply = send("PUT", "/storage/v1/object/blob", body);

    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body.size(), body.size());
    EXPECT_EQ(server.requests()[0].body, body);
}

TEST_F(LoopbackServerTest, FirstMatchingScriptWinsAndOnceScriptsAreUsedUp)
{
    server.on("GET", PathPattern::prefix("/functions/v1/"), ScriptedReply::text("first", 503), Repeat::once);
    server.on("GET", PathPattern::prefix("/functions/v1/"), ScriptedReply::text("prefix"));
    server.on("GET", "/functions/v1/exact", ScriptedReply::text("shadowed by the prefix"));
    server.on("", "/any-method", ScriptedReply::text("any"));
    server.on("POST", "/echo",
              [](const RecordedRequest& request) { return ScriptedReply::text("got " + request.body, 202); });

    struct Case
    {
        const char* name;
        QByteArray method;
        QString path;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"a once script answers first", "GET", "/functions/v1/a", 503, "first"},
        {"then the next match", "GET", "/functions/v1/b", 200, "prefix"},
        {"an earlier prefix beats a later exact path", "GET", "/functions/v1/exact", 200, "prefix"},
        {"the prefix is not a pattern for other methods", "DELETE", "/functions/v1/a", 404, {}},
        {"an empty method matches every method", "PATCH", "/any-method", 200, "any"},
        {"an exact path does not match below itself", "GET", "/any-method/more", 404, {}},
        {"a reply function sees the request", "POST", "/echo", 202, "got ping"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto reply = send(row.method, row.path, row.method == "POST" ? QByteArray("ping") : QByteArray());
        EXPECT_EQ(status(*reply), row.status);
        if (!row.body.isEmpty()) {
            EXPECT_EQ(reply->readAll(), row.body);
        }
    }
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(LoopbackServerTest, UnscriptedRequestsGet404WithAJsonBodyAndAreRecorded)
{
    auto reply = send("DELETE", "/rest/v1/unknown?id=eq.3");

    EXPECT_EQ(reply->error(), QNetworkReply::ContentNotFoundError);
    EXPECT_EQ(status(*reply), 404);
    const Json body = parseJson(reply->readAll());
    EXPECT_EQ(body["method"], "DELETE");
    EXPECT_EQ(body["path"], "/rest/v1/unknown");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requestsTo("/rest/v1/unknown").size(), 1u);
}

TEST_F(LoopbackServerTest, StreamsServerSentEventsInOrderWithDelays)
{
    server.on("POST", "/functions/v1/chat",
              ScriptedReply::eventStream({
                  {.data = R"({"delta":"Hel"})", .event = "delta", .id = "1"},
                  {.data = R"({"delta":"lo"})", .event = "delta", .id = "2", .delay = 60ms},
                  {.data = "line one\nline two", .delay = 20ms},
                  ServerSentEvent::rawBytes(": keep-alive\n\n"),
              }));

    QElapsedTimer elapsed;
    elapsed.start();
    QNetworkRequest request(server.url("/functions/v1/chat"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray("{}")));
    QByteArray received;
    bool firstEventBeforeTheEnd = false;
    qint64 completeAt = -1;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        received += reply->readAll();
        if (received.contains("Hel") && !received.contains("lo\""))
            firstEventBeforeTheEnd = !reply->isFinished();
        if (received.contains("line two"))
            completeAt = elapsed.elapsed();
    });
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));

    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader), QVariant("text/event-stream"));
    EXPECT_EQ(received, "event: delta\nid: 1\ndata: {\"delta\":\"Hel\"}\n\n"
                        "event: delta\nid: 2\ndata: {\"delta\":\"lo\"}\n\n"
                        "data: line one\ndata: line two\n\n"
                        ": keep-alive\n\n");
    EXPECT_TRUE(firstEventBeforeTheEnd) << "the first event only arrived with the whole stream";
    EXPECT_GE(completeAt, 80) << "the delays were not kept";
}

TEST_F(LoopbackServerTest, AStreamThatDropsTheConnectionFailsTheReplyAfterItsEvents)
{
    server.on("GET", "/stream",
              ScriptedReply::eventStream({{.data = "first"}, {.data = "second", .delay = 20ms}},
                                         StreamEnd::dropConnection));

    QNetworkRequest request(server.url("/stream"));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QByteArray received;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { received += reply->readAll(); });
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));

    received += reply->readAll();
    EXPECT_EQ(reply->error(), QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(received, "data: first\n\ndata: second\n\n");
}

TEST_F(LoopbackServerTest, AClientLeavingMidStreamLeavesTheServerServing)
{
    server.on("GET", "/stream",
              ScriptedReply::eventStream(
                  {{.data = "first"}, {.data = "second", .delay = 20ms}, {.data = "third", .delay = 20ms}}));
    server.on("GET", "/after", ScriptedReply::text("still here"));

    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(server.url("/stream"))));
    ASSERT_TRUE(waitUntil([&] { return reply->bytesAvailable() > 0; }));
    reply->abort();
    waitUntil([] { return false; }, 60ms); // the remaining events come due meanwhile

    EXPECT_EQ(send("GET", "/after")->readAll(), "still here");
}

TEST_F(LoopbackServerTest, ADroppedConnectionIsAnErrorForTheClient)
{
    server.on("POST", "/rpc/claim", ScriptedReply::dropConnection());

    auto reply = send("POST", "/rpc/claim", "{}");

    EXPECT_EQ(reply->error(), QNetworkReply::RemoteHostClosedError);
    EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    EXPECT_GE(server.requestsTo("/rpc/claim").size(), 1u);
}

TEST_F(LoopbackServerTest, RequestsCanBeHeldInFlight)
{
    server.on("GET", "/slow", ScriptedReply::text("late").afterDelay(40ms));
    server.on("GET", "/never", ScriptedReply::noAnswer());

    std::unique_ptr<QNetworkReply> never(network.get(QNetworkRequest(server.url("/never"))));
    ASSERT_TRUE(server.waitForRequests(1));
    std::unique_ptr<QNetworkReply> slow(network.get(QNetworkRequest(server.url("/slow"))));
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_FALSE(slow->isFinished());

    ASSERT_TRUE(waitUntil([&] { return slow->isFinished(); }));
    EXPECT_EQ(slow->readAll(), "late");
    EXPECT_FALSE(never->isFinished());
    never->abort();
    EXPECT_EQ(never->error(), QNetworkReply::OperationCanceledError);
}

TEST_F(LoopbackServerTest, WaitingForRequestsRunsTheLoopAndSaysWhatCame)
{
    server.on("GET", "/a", ScriptedReply::empty());
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(server.url("/a"))));

    EXPECT_TRUE(server.waitForRequests(1));
    const auto tooMany = server.waitForRequests(2, 30ms);
    EXPECT_FALSE(tooMany);
    EXPECT_THAT(tooMany.message(), HasSubstr("received 1 of 2 requests"));
    EXPECT_THAT(tooMany.message(), HasSubstr("GET /a"));
}

TEST(LoopbackServerFailures, AReplyFunctionThatThrowsFailsTheTestAndAnswers500)
{
    // The statement checked for failures cannot see locals.
    static LoopbackServer* server = nullptr;
    static QNetworkAccessManager* network = nullptr;
    static int status = 0;
    LoopbackServer localServer;
    QNetworkAccessManager localNetwork;
    server = &localServer;
    network = &localNetwork;
    server->on("POST", "/strict", [](const RecordedRequest& request) {
        request.json(); // not JSON: throws
        return ScriptedReply::empty();
    });

    static const auto post = [] {
        QNetworkRequest request(server->url("/strict"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        std::unique_ptr<QNetworkReply> reply(network->post(request, QByteArray("x")));
        waitUntil([&] { return reply->isFinished(); });
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    EXPECT_NONFATAL_FAILURE(post(), "POST /strict threw");
    EXPECT_EQ(status, 500);
}

class WebSocketClient
{
public:
    WebSocketClient()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& message) { received << message; });
    }
    bool open(const QNetworkRequest& request)
    {
        socket.open(request);
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool waitForMessages(qsizetype count)
    {
        return waitUntil([&] { return received.size() >= count; });
    }
    bool waitForClose()
    {
        return waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }

    QWebSocket socket;
    QStringList received;
};

TEST_F(LoopbackServerTest, WebSocketScriptsGreetAnswerAndCloseWithACode)
{
    server.onWebSocketConnect({WebSocketAction::text("hello")});
    server.onWebSocketMessage(
        [](const WebSocketMessage& message) { return message.text().startsWith("say:"); },
        [](const WebSocketMessage& message) {
            return WebSocketActions{WebSocketAction::text("you said " + message.text().mid(4))};
        });
    server.onWebSocketMessage([](const WebSocketMessage& message) { return message.text() == "bye"; },
                              {WebSocketAction::close(4001, "done")});

    WebSocketClient client;
    QNetworkRequest request(server.webSocketUrl("/realtime/v1/websocket?vsn=1.0.0"));
    request.setRawHeader("Authorization", "Bearer token");
    ASSERT_TRUE(client.open(request));
    ASSERT_TRUE(client.waitForMessages(1));

    client.socket.sendTextMessage("say:hi");
    client.socket.sendBinaryMessage(QByteArray("\x01\x02", 2));
    ASSERT_TRUE(client.waitForMessages(2));
    client.socket.sendTextMessage("bye");
    ASSERT_TRUE(client.waitForClose());

    EXPECT_THAT(client.received, ElementsAre("hello", "you said hi"));
    EXPECT_EQ(int(client.socket.closeCode()), 4001);
    EXPECT_EQ(client.socket.closeReason(), "done");

    ASSERT_TRUE(server.waitForWebSocketMessages(3));
    const auto& messages = server.webSocketMessages();
    EXPECT_EQ(messages[0].text(), "say:hi");
    EXPECT_FALSE(messages[0].binary);
    EXPECT_EQ(messages[1].payload, QByteArray("\x01\x02", 2));
    EXPECT_TRUE(messages[1].binary);
    EXPECT_EQ(messages[2].text(), "bye");

    ASSERT_EQ(server.webSocketConnections().size(), 1u);
    const WebSocketConnection& connection = server.webSocketConnections()[0];
    EXPECT_EQ(connection.requestUrl.path(), "/realtime/v1/websocket");
    EXPECT_EQ(QUrlQuery(connection.requestUrl).queryItemValue("vsn"), "1.0.0");
    EXPECT_THAT(connection.headers,
                ::testing::Contains(QPair<QByteArray, QByteArray>("Authorization", "Bearer token")));
    ASSERT_TRUE(waitUntil([&] { return !server.webSocketConnections()[0].open; }));
    EXPECT_EQ(server.webSocketConnections()[0].closeCode, 4001);
}

TEST_F(LoopbackServerTest, WebSocketPushesReachOpenConnectionsAndOnceRulesAreUsedUp)
{
    server.onWebSocketMessage([](const WebSocketMessage&) { return true; }, {WebSocketAction::text("first")},
                              Repeat::once);
    server.onWebSocketMessage([](const WebSocketMessage&) { return true; },
                              {WebSocketAction::json({{"event", "again"}})});

    WebSocketClient leaving;
    WebSocketClient staying;
    ASSERT_TRUE(leaving.open(QNetworkRequest(server.webSocketUrl())));
    ASSERT_TRUE(staying.open(QNetworkRequest(server.webSocketUrl())));
    ASSERT_TRUE(server.waitForWebSocketConnections(2));

    server.perform(WebSocketAction::text("to everyone"));
    ASSERT_TRUE(leaving.waitForMessages(1));
    ASSERT_TRUE(staying.waitForMessages(1));

    leaving.socket.close(QWebSocketProtocol::CloseCodeGoingAway);
    ASSERT_TRUE(waitUntil([&] { return !server.webSocketConnections()[0].open; }));
    EXPECT_EQ(server.webSocketConnections()[0].closeCode, int(QWebSocketProtocol::CloseCodeGoingAway));

    server.perform(WebSocketAction::text("to who is left"));
    staying.socket.sendTextMessage("a");
    staying.socket.sendTextMessage("b");
    ASSERT_TRUE(staying.waitForMessages(4));
    EXPECT_THAT(staying.received,
                ElementsAre("to everyone", "to who is left", "first", R"({"event":"again"})"));
    EXPECT_THAT(leaving.received, ElementsAre("to everyone"));
    EXPECT_EQ(server.webSocketMessages()[0].connection, 1);
}

// What no script answers goes to the fallback, which may answer later and stream its body.
TEST_F(LoopbackServerTest, UnscriptedRequestsGoToTheFallbackWhichMayStreamItsBody)
{
    auto stream = std::make_shared<LocalReplyStream>();
    server.on("GET", "/scripted", ScriptedReply::text("scripted"));
    server.setFallback([stream](RecordedRequest request) -> QCoro::Task<ScriptedReply> {
        if (request.path == QLatin1String("/stream"))
            co_return ScriptedReply::live(stream, 200, {{"Content-Type", "text/event-stream"}});
        co_return ScriptedReply::json({{"path", request.path.toStdString()}}, 201);
    });

    auto scripted = send("GET", "/scripted");
    EXPECT_EQ(scripted->readAll(), "scripted");
    auto fallback = send("POST", "/anything", "{}");
    EXPECT_EQ(status(*fallback), 201);
    EXPECT_EQ(parseJson(fallback->readAll()), Json({{"path", "/anything"}}));

    std::unique_ptr<QNetworkReply> streamed(network.get(QNetworkRequest(server.url("/stream"))));
    QByteArray received;
    QObject::connect(streamed.get(), &QNetworkReply::readyRead, [&] { received += streamed->readAll(); });
    ASSERT_TRUE(
        waitUntil([&] { return streamed->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }));
    stream->write("data: one\n\n");
    ASSERT_TRUE(waitUntil([&] { return received == "data: one\n\n"; }));
    EXPECT_FALSE(streamed->isFinished());
    stream->write("data: two\n\n");
    stream->finish();
    ASSERT_TRUE(waitUntil([&] { return streamed->isFinished(); }));
    EXPECT_EQ(streamed->error(), QNetworkReply::NoError);
    EXPECT_EQ(received + streamed->readAll(), "data: one\n\ndata: two\n\n");
}

TEST_F(LoopbackServerTest, AnAbortedLiveStreamFailsTheReplyAndALeavingClientCancelsIt)
{
    // A fresh stream per request: the client may quietly resend a request whose connection
    // closed before it read the answer, and the resend gets a stream of its own.
    std::shared_ptr<LocalReplyStream> latest;
    auto abandoned = std::make_shared<LocalReplyStream>();
    server.setFallback([&](RecordedRequest request) -> QCoro::Task<ScriptedReply> {
        if (request.path == QLatin1String("/aborted"))
            latest = std::make_shared<LocalReplyStream>();
        co_return ScriptedReply::live(request.path == QLatin1String("/aborted") ? latest : abandoned, 200,
                                      {{"Content-Type", "text/event-stream"}});
    });

    std::unique_ptr<QNetworkReply> first(network.get(QNetworkRequest(server.url("/aborted"))));
    QByteArray received;
    QObject::connect(first.get(), &QNetworkReply::readyRead, [&] { received += first->readAll(); });
    ASSERT_TRUE(
        waitUntil([&] { return first->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }));
    ASSERT_TRUE(waitUntil([&] {
        if (latest && latest->isOpen()) {
            latest->write("data: partial\n\n");
            latest->abort();
        }
        return first->isFinished();
    }));
    // The body ends without its closing chunk. (Whether the client calls that an error races
    // the close in Qt's reader, so only what was sent is checked.)
    EXPECT_EQ(received + first->readAll(), "data: partial\n\n");

    std::unique_ptr<QNetworkReply> second(network.get(QNetworkRequest(server.url("/abandoned"))));
    ASSERT_TRUE(
        waitUntil([&] { return second->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }));
    second->abort();
    EXPECT_TRUE(waitUntil([&] { return abandoned->isCancelled(); }));
}

// A relay sees connections, the messages no rule answered, and closes; it can answer back.
TEST_F(LoopbackServerTest, WebSocketTrafficNoRuleAnswersGoesToTheRelay)
{
    struct EchoRelay : WebSocketRelay
    {
        LoopbackServer* server = nullptr;
        std::vector<QString> seen;
        int opened_ = 0;
        int closed_ = 0;
        void opened(int, const WebSocketConnection&) override { ++opened_; }
        void received(int connection, const WebSocketMessage& message) override
        {
            seen.push_back(message.text());
            server->sendWebSocketText(connection, "relayed " + message.text());
        }
        void closed(int) override { ++closed_; }
    } relay;
    relay.server = &server;
    server.setWebSocketRelay(&relay);
    server.onWebSocketMessage([](const WebSocketMessage& message) { return message.text() == "ruled"; },
                              {WebSocketAction::text("by rule")});

    WebSocketClient client;
    ASSERT_TRUE(client.open(QNetworkRequest(server.webSocketUrl("/socket"))));
    client.socket.sendTextMessage("ruled");
    client.socket.sendTextMessage("free");
    ASSERT_TRUE(client.waitForMessages(2));
    EXPECT_THAT(client.received, ElementsAre("by rule", "relayed free"));
    EXPECT_THAT(relay.seen, ElementsAre("free"));
    EXPECT_EQ(relay.opened_, 1);

    server.closeWebSocket(0, 4000, "bye");
    ASSERT_TRUE(client.waitForClose());
    EXPECT_TRUE(waitUntil([&] { return relay.closed_ == 1; }));
    server.setWebSocketRelay(nullptr);
}

} // namespace
} // namespace plumora::testing
