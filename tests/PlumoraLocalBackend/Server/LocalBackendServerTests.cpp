#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/SignalGate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::SignalGate;
using testing::waitUntil;

const QByteArray installKey = "install-key-for-tests";

// Routes "/test/v1" to whatever the test wants answered.
class ScriptedArea final : public LocalBackendArea
{
public:
    std::function<QCoro::Task<LocalReply>(LocalRequest)> answer =
        [](LocalRequest request) -> QCoro::Task<LocalReply> {
        co_return LocalReply::bytes(request.method + ' ' + request.path.toUtf8(), "text/plain");
    };
    int calls = 0;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller) override
    {
        ++calls;
        return answer(std::move(request));
    }
};

LocalBackendOptions optionsForTests()
{
    LocalBackendOptions options;
    options.apiKey = installKey;
    options.jwtSecret = QByteArray(64, 's');
    options.maxRequestBytes = 1024;
    options.maxRequestsPerSecond = 1000;
    options.requestArrivalLimit = std::chrono::seconds(7);
    options.idleConnectionLimit = std::chrono::seconds(11);
    options.keylessConnectionLimit = std::chrono::seconds(5);
    return options;
}

class LocalBackendServerTest : public ::testing::Test
{
protected:
    void start(LocalBackendOptions options = optionsForTests(),
               LocalBackendServer::Connections connections = LocalBackendServer::Connections::served)
    {
        backend = std::make_unique<LocalBackend>(std::move(options), clock, network);
        backend->addArea(QStringLiteral("/test/v1"), area);
        server = std::make_unique<LocalBackendServer>(*backend, connections);
        ASSERT_TRUE(server->start());
    }

    QNetworkRequest request(const QString& path, const QByteArray& key = installKey) const
    {
        QNetworkRequest request(QUrl(server->baseUrl().toString() + path));
        if (!key.isEmpty())
            request.setRawHeader("apikey", key);
        return request;
    }

    // Waits for the whole reply; the reply is the test's to delete.
    std::unique_ptr<QNetworkReply> finished(QNetworkReply* reply)
    {
        std::unique_ptr<QNetworkReply> owned(reply);
        EXPECT_TRUE(waitUntil([&] { return owned->isFinished(); }));
        return owned;
    }

    static int status(const QNetworkReply& reply)
    {
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    VirtualClock clock;
    QNetworkAccessManager network;
    ScriptedArea area;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendServer> server;
};

TEST_F(LocalBackendServerTest, ListensOnLoopbackOnly)
{
    start();
    ASSERT_NE(server->listener(), nullptr);
    EXPECT_TRUE(server->listener()->isListening());
    EXPECT_EQ(server->listener()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_NE(server->port(), 0);
    EXPECT_EQ(server->baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server->port())));
    EXPECT_TRUE(server->isServing());
}

// A launch keeps the server's set-up until its first frame: callers that come meanwhile connect
// and send, are not taken in, and are all answered once the server serves.
TEST_F(LocalBackendServerTest, HeldConnectionsWaitUntilServedAndAreThenAllAnswered)
{
    start(optionsForTests(), LocalBackendServer::Connections::held);
    EXPECT_FALSE(server->isServing());
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(raw.waitForConnected(int(testing::defaultWaitTimeout.count())));
    raw.write("GET /test/v1/raw HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + installKey +
              "\r\nContent-Length: 0\r\n\r\n");
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    for (int index = 0; index < 4; ++index)
        replies.emplace_back(network.get(request(QStringLiteral("/test/v1/held%1").arg(index))));
    // Nothing is taken in however long the wait.
    EXPECT_FALSE(waitUntil([&] { return area.calls > 0 || raw.bytesAvailable() > 0; }, 300ms));
    EXPECT_TRUE(server->listener()->findChildren<QTcpSocket*>().isEmpty());
    EXPECT_EQ(raw.state(), QAbstractSocket::ConnectedState);

    server->serveHeldConnections();
    EXPECT_TRUE(server->isServing());
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const auto& reply = *replies[std::size_t(index)];
        ASSERT_TRUE(waitUntil([&] { return reply.isFinished(); }));
        EXPECT_EQ(status(reply), 200);
        EXPECT_EQ(replies[std::size_t(index)]->readAll(), "GET /test/v1/held" + QByteArray::number(index));
    }
    ASSERT_TRUE(waitUntil([&] { return raw.bytesAvailable() > 0 && raw.canReadLine(); }));
    EXPECT_TRUE(raw.readLine().startsWith("HTTP/1.1 200"));
    EXPECT_EQ(area.calls, 5);

    // Serving again changes nothing.
    server->serveHeldConnections();
    const auto after = finished(network.get(request(QStringLiteral("/test/v1/after"))));
    EXPECT_EQ(status(*after), 200);
}

// Told to serve before it listens, a held server serves from its start.
TEST_F(LocalBackendServerTest, AHeldServerToldToServeBeforeItStartsServesAtOnce)
{
    backend = std::make_unique<LocalBackend>(optionsForTests(), clock, network);
    backend->addArea(QStringLiteral("/test/v1"), area);
    server = std::make_unique<LocalBackendServer>(*backend, LocalBackendServer::Connections::held);
    server->serveHeldConnections();
    EXPECT_FALSE(server->isServing());
    ASSERT_TRUE(server->start());
    EXPECT_TRUE(server->isServing());
    const auto reply = finished(network.get(request(QStringLiteral("/test/v1/now"))));
    EXPECT_EQ(status(*reply), 200);
}

TEST_F(LocalBackendServerTest, RequestsNeedTheInstallKey)
{
    start();
    struct Case
    {
        const char* name;
        QByteArray key;
        int status;
    };
    const Case cases[] = {
        {"no key", "", 401},
        {"another key", "some-other-key", 401},
        {"the key with a byte more", installKey + 'x', 401},
        {"the install key", installKey, 200},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto reply = finished(network.get(request(QStringLiteral("/test/v1/echo"), row.key)));
        EXPECT_EQ(status(*reply), row.status);
    }
    EXPECT_EQ(area.calls, 1);
}

TEST_F(LocalBackendServerTest, PassesTheRequestAsSent)
{
    start();
    LocalRequest seen;
    area.answer = [&](LocalRequest request) -> QCoro::Task<LocalReply> {
        seen = request;
        co_return LocalReply::json({{"ok", true}}, 201);
    };
    QNetworkRequest post = request(QStringLiteral("/test/v1/a%20b?select=id&limit=2"));
    post.setRawHeader("Prefer", "return=representation");
    const auto reply = finished(network.post(post, QByteArray("{\"x\":1}")));
    EXPECT_EQ(status(*reply), 201);
    EXPECT_EQ(reply->readAll(), "{\"ok\":true}");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, QStringLiteral("/test/v1/a b"));
    EXPECT_EQ(seen.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("2"));
    EXPECT_EQ(seen.header("prefer"), "return=representation");
    EXPECT_EQ(seen.body, "{\"x\":1}");
}

TEST_F(LocalBackendServerTest, BoundsRequestBodies)
{
    start();
    struct Case
    {
        const char* name;
        qsizetype size;
        int status;
    };
    const Case cases[] = {
        {"at the bound", 1024, 200}, {"one byte over", 1025, 413}, {"far over", 64 * 1024, 413}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto reply =
            finished(network.post(request(QStringLiteral("/test/v1/upload")), QByteArray(row.size, 'a')));
        EXPECT_EQ(status(*reply), row.status);
        if (row.status == 413) {
            EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                      QStringLiteral("application/json"));
            EXPECT_TRUE(parseJson(reply->readAll()).contains("message"));
        }
    }
    EXPECT_EQ(area.calls, 1);
}

// A request without end, in each of the places one can hide: refused while it still arrives
// (a 413 where the connection's end does not overtake it), the handler never called.
TEST_F(LocalBackendServerTest, RefusesARequestWithoutEndWhileItArrives)
{
    start();
    const QByteArray head =
        "POST /test/v1/upload HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + installKey + "\r\n";
    struct Case
    {
        const char* name;
        QByteArray start;
        QByteArray piece; // sent again and again
    };
    const Case cases[] = {
        {"a header line without end", head + "X-Pad: ", QByteArray(16 * 1024, 'a')},
        {"headers without end", head, QByteArray("X-Pad: a\r\n").repeated(1024)},
        {"a body beyond its length", head + "Content-Length: 1073741824\r\n\r\n", QByteArray(16 * 1024, 'a')},
        {"a chunk without end", head + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n",
         QByteArray(16 * 1024, 'a')},
    };
    constexpr qint64 ceiling = 8 << 20;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
        client.write(row.start);
        qint64 sent = row.start.size();
        QByteArray answer;
        while (client.state() == QAbstractSocket::ConnectedState && sent < ceiling) {
            if (client.bytesToWrite() < 256 * 1024) {
                client.write(row.piece);
                sent += row.piece.size();
            }
            waitUntil([&] { return client.bytesAvailable() > 0; }, std::chrono::milliseconds(1));
            answer += client.readAll();
        }
        waitUntil([&] { return client.state() != QAbstractSocket::ConnectedState; });
        answer += client.readAll();
        EXPECT_LT(sent, ceiling) << "the server read on";
        // Closing on unread bytes resets the connection, which may overtake the answer.
        EXPECT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 413")) << answer.left(80).toStdString();
    }
    EXPECT_EQ(area.calls, 0);
}

TEST_F(LocalBackendServerTest, RefusesRequestsOverTheRateUntilTimePasses)
{
    LocalBackendOptions options = optionsForTests();
    options.maxRequestsPerSecond = 3;
    start(options);
    auto statusOfOne = [&] {
        return status(*finished(network.get(request(QStringLiteral("/test/v1/ping")))));
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(statusOfOne(), 200) << "request " << i;
    EXPECT_EQ(statusOfOne(), 429);
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(statusOfOne(), 200) << "a token came back after a third of a second";
    EXPECT_EQ(statusOfOne(), 429);
    EXPECT_EQ(area.calls, 4);
}

TEST_F(LocalBackendServerTest, HeadAnswersWithoutBodyAndKeepsTheConnectionUsable)
{
    start();
    const auto head = finished(network.head(request(QStringLiteral("/test/v1/thing"))));
    EXPECT_EQ(status(*head), 200);
    EXPECT_EQ(head->header(QNetworkRequest::ContentLengthHeader).toInt(),
              QByteArray("HEAD /test/v1/thing").size());
    EXPECT_TRUE(head->readAll().isEmpty());
    // A stray body after the head would be read as the start of this answer.
    const auto get = finished(network.get(request(QStringLiteral("/test/v1/thing"))));
    EXPECT_EQ(status(*get), 200);
    EXPECT_EQ(get->readAll(), "GET /test/v1/thing");
}

// A handler that answers only when the test opens its gate.
struct Gate
{
    SignalGate signal;
    void open() { signal.open(); }
    auto wait() { return qCoro(&signal, &SignalGate::opened); }
};

TEST_F(LocalBackendServerTest, AnAnswerForACallerThatLeftIsDropped)
{
    start();
    Gate gate;
    bool answered = false;
    area.answer = [&](LocalRequest request) -> QCoro::Task<LocalReply> {
        if (request.path.endsWith(QStringLiteral("/slow"))) {
            co_await gate.wait();
            answered = true;
        }
        co_return LocalReply::bytes("done", "text/plain");
    };
    std::unique_ptr<QNetworkReply> reply(network.get(request(QStringLiteral("/test/v1/slow"))));
    ASSERT_TRUE(waitUntil([&] { return area.calls == 1; }));
    reply->abort();
    reply.reset();
    // The server's end of the connection goes once it sees the close; the answer comes later.
    const QTcpServer* listener = server->listener();
    ASSERT_TRUE(listener);
    ASSERT_TRUE(waitUntil([&] { return listener->findChildren<QTcpSocket*>().isEmpty(); }));
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    const auto next = finished(network.get(request(QStringLiteral("/test/v1/after"))));
    EXPECT_EQ(status(*next), 200);
}

// A raw connection to the server, for callers that do not behave like an HTTP client.
class RawConnection
{
public:
    explicit RawConnection(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }

    bool connected()
    {
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    // Waits for the server to close its end; what it answered before.
    std::optional<QByteArray> closedAnswer()
    {
        if (!waitUntil([this] {
                received += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            }))
            return std::nullopt;
        return received + socket.readAll();
    }
    // Whatever arrives within a few turns of the event loop.
    QByteArray readSoon()
    {
        waitUntil([this] { return socket.bytesAvailable() > 0; }, 2s);
        received += socket.readAll();
        return std::exchange(received, {});
    }

    QTcpSocket socket;
    QByteArray received;
};

class LocalBackendServerDeadlineTest : public LocalBackendServerTest
{
protected:
    // The server arms a deadline as it takes each piece in: waiting for the one expected shows
    // that the piece was read before the clock moves.
    bool deadlineArmed(Duration expected)
    {
        return waitUntil([&] { return clock.nextDueIn() == expected; });
    }

    const Duration arrival = optionsForTests().requestArrivalLimit;
    const Duration idle = optionsForTests().idleConnectionLimit;
    // What a connection waits before it has presented the key.
    const Duration keyless = optionsForTests().keylessConnectionLimit;
};

// A caller that trickles its request in, a byte now and then, is cut off once the request's
// time is up however steadily the bytes keep coming; the handler never sees it.
TEST_F(LocalBackendServerDeadlineTest, ARequestTrickledInIsRefusedAtItsDeadline)
{
    start();
    const QByteArray head =
        "POST /test/v1/upload HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + installKey + "\r\n";
    struct Case
    {
        const char* name;
        QByteArray start;
    };
    const Case cases[] = {
        {"a header line", head + "X-Slow: "},
        {"the headers", head},
        {"a body short of its length", head + "Content-Length: 64\r\n\r\nabc"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RawConnection client(server->port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(deadlineArmed(keyless));
        client.socket.write(row.start);
        ASSERT_TRUE(deadlineArmed(arrival));
        for (Duration passed{0}; passed + 1s < arrival; passed += 1s) {
            client.socket.write("a");
            waitUntil([] { return false; }, 5ms);
            clock.advance(1s);
            EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
        }
        clock.advance(1s);
        const std::optional<QByteArray> answer = client.closedAnswer();
        ASSERT_TRUE(answer) << "the connection stays open";
        EXPECT_TRUE(answer->startsWith("HTTP/1.1 408")) << answer->left(80).toStdString();
    }
    EXPECT_EQ(area.calls, 0);
}

// A connection waiting for a request, before its first or after an answer, closes at the bound.
TEST_F(LocalBackendServerDeadlineTest, AnIdleConnectionIsClosed)
{
    start();
    const QByteArray get =
        "GET /test/v1/ping HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + installKey + "\r\n\r\n";
    struct Case
    {
        const char* name;
        QByteArray request;
        Duration bound;
    };
    const Case cases[] = {{"no request yet", {}, keyless}, {"after an answer", get, idle}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RawConnection client(server->port());
        ASSERT_TRUE(client.connected());
        if (!row.request.isEmpty()) {
            client.socket.write(row.request);
            EXPECT_TRUE(client.readSoon().startsWith("HTTP/1.1 200"));
        }
        ASSERT_TRUE(deadlineArmed(row.bound));
        clock.advance(row.bound - 1s);
        EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
        clock.advance(1s);
        const std::optional<QByteArray> answer = client.closedAnswer();
        ASSERT_TRUE(answer) << "the connection stays open";
        EXPECT_TRUE(answer->isEmpty()) << answer->left(80).toStdString();
    }
}

// Once the request is whole the time is the handler's: a slow answer, and the next request on
// the same connection, are not cut off.
TEST_F(LocalBackendServerDeadlineTest, ASlowAnswerIsNotCutOff)
{
    start();
    Gate gate;
    area.answer = [&](LocalRequest) -> QCoro::Task<LocalReply> {
        co_await gate.wait();
        co_return LocalReply::bytes("done", "text/plain");
    };
    std::unique_ptr<QNetworkReply> reply(network.get(request(QStringLiteral("/test/v1/slow"))));
    ASSERT_TRUE(waitUntil([&] { return area.calls == 1; }));
    clock.advance(arrival + idle + 1s);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "done");
}

class LocalBackendServerStreamTest : public LocalBackendServerTest
{
protected:
    void SetUp() override
    {
        start();
        area.answer = [this](LocalRequest) -> QCoro::Task<LocalReply> {
            stream = std::make_shared<LocalReplyStream>();
            co_return LocalReply::streamed(stream, "text/event-stream");
        };
        reply.reset(network.get(request(QStringLiteral("/test/v1/stream"))));
        connect(reply.get(), &QNetworkReply::readyRead, [this] { received += reply->readAll(); });
        ASSERT_TRUE(
            waitUntil([&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }));
        ASSERT_TRUE(stream);
    }

    static void connect(QNetworkReply* sender, void (QNetworkReply::*signal)(), std::function<void()> slot)
    {
        QObject::connect(sender, signal, std::move(slot));
    }

    std::shared_ptr<LocalReplyStream> stream;
    std::unique_ptr<QNetworkReply> reply;
    QByteArray received;
};

TEST_F(LocalBackendServerStreamTest, ForwardsEachPieceAsWrittenAndEnds)
{
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
              QStringLiteral("text/event-stream"));
    stream->write("data: one\n\n");
    ASSERT_TRUE(waitUntil([&] { return received == "data: one\n\n"; }));
    EXPECT_FALSE(reply->isFinished());
    stream->write("data: two\n\n");
    stream->finish();
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(received, "data: one\n\ndata: two\n\n");
}

// A stream may go on well past the idle bound; the bound starts again once it ends.
TEST_F(LocalBackendServerStreamTest, AStreamOutlastsTheIdleBound)
{
    const Duration idle = optionsForTests().idleConnectionLimit;
    clock.advance(2 * idle);
    stream->write("data: late\n\n");
    stream->finish();
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(received, "data: late\n\n");
    EXPECT_TRUE(waitUntil([&] { return clock.nextDueIn() == idle; })) << "the connection waits for a request";
}

// The body ends without its closing chunk, and the connection closes. (Qt's reader does not
// always call that an error, which is why the chat client also checks for the end marker.)
TEST_F(LocalBackendServerStreamTest, AnAbortedStreamBreaksTheBodyOff)
{
    stream->write("data: partial\n\n");
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    stream->abort();
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(received + reply->readAll(), "data: partial\n\n");
}

TEST_F(LocalBackendServerStreamTest, ACallerThatLeavesCancelsTheStream)
{
    stream->write("data: one\n\n");
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_FALSE(stream->isCancelled());
    reply->abort();
    EXPECT_TRUE(waitUntil([&] { return stream->isCancelled(); }));
}

class LocalBackendServerWebSocketTest : public LocalBackendServerTest
{
protected:
    QUrl socketUrl(const QString& path, const QByteArray& key) const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1%2?apikey=%3&vsn=1.0.0")
                        .arg(server->port())
                        .arg(path, QString::fromUtf8(key.toPercentEncoding())));
    }
};

TEST_F(LocalBackendServerWebSocketTest, RefusesASocketWithoutTheKey)
{
    start();
    struct Case
    {
        const char* name;
        QString path;
        QByteArray key;
    };
    const Case cases[] = {
        {"a wrong key", QString::fromLatin1(LocalBackendServer::realtimePath), "wrong"},
        {"no key", QString::fromLatin1(LocalBackendServer::realtimePath), ""},
        {"another path", QStringLiteral("/elsewhere"), installKey},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QWebSocket client;
        bool closed = false;
        QObject::connect(&client, &QWebSocket::disconnected, [&] { closed = true; });
        client.open(socketUrl(row.path, row.key));
        ASSERT_TRUE(waitUntil([&] { return closed; }));
        EXPECT_EQ(client.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    }
}

TEST_F(LocalBackendServerWebSocketTest, KeepsASocketWithTheKeyOpen)
{
    start();
    QWebSocket client;
    bool closed = false;
    QObject::connect(&client, &QWebSocket::disconnected, [&] { closed = true; });
    client.open(socketUrl(QString::fromLatin1(LocalBackendServer::realtimePath), installKey));
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    // A refusal would come right after the handshake; a round trip shows none came.
    bool ponged = false;
    QObject::connect(&client, &QWebSocket::pong, [&] { ponged = true; });
    client.ping();
    ASSERT_TRUE(waitUntil([&] { return ponged; }));
    EXPECT_FALSE(closed);
    client.close();
    EXPECT_TRUE(waitUntil([&] { return closed; }));
}

// A WebSocket's frames are not a request: the socket outlives many times the request bound.
TEST_F(LocalBackendServerWebSocketTest, ASocketCarriesMoreThanOneRequestsBound)
{
    start();
    QWebSocket client;
    client.open(socketUrl(QString::fromLatin1(LocalBackendServer::realtimePath), installKey));
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    const QString heartbeat = QString::fromStdString(
        Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "1"}}.dump());
    qint64 sent = 0;
    while (sent < qint64(4 * (optionsForTests().maxRequestBytes + 64 * 1024))) {
        sent += client.sendTextMessage(heartbeat);
        waitUntil([] { return false; }, std::chrono::milliseconds(0));
    }
    bool ponged = false;
    QObject::connect(&client, &QWebSocket::pong, [&] { ponged = true; });
    client.ping();
    ASSERT_TRUE(waitUntil([&] { return ponged; }));
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
}

} // namespace
} // namespace plumora
