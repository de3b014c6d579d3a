#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/LocalHttp.h"
#include "TestSupport/EventLoopWait.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketProtocol>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// A live reply stream's property: the bytes its socket has taken but not yet sent.
inline constexpr char unsentBytesProperty[] = "unsentBytes";

// A request as the server received it.
struct RecordedRequest
{
    QByteArray method; // "GET", "POST", ...
    QString path;      // decoded path, without the query
    QUrlQuery query;
    HeaderList headers; // in the order sent
    QByteArray body;
    QDateTime receivedAt;

    // The first header of that name (case-insensitive); empty when there is none.
    QByteArray header(const QByteArray& name) const;
    // The body as JSON; throws JsonDecodeError when it is not JSON.
    Json json() const;
};

// One event of a server-sent event stream.
struct ServerSentEvent
{
    QByteArray data;  // one "data:" line per line of text
    QByteArray event; // "event:" line, left out when empty
    QByteArray id;    // "id:" line, left out when empty
    // Real time waited before this event is sent.
    std::chrono::milliseconds delay{0};
    // When set, written as it stands instead of the fields above: comments, malformed lines.
    std::optional<QByteArray> raw;

    static ServerSentEvent rawBytes(QByteArray bytes, std::chrono::milliseconds delay = {});
};

// How an event stream ends: with the closing chunk, or by dropping the connection midway
// (a client sees the reply fail).
enum class StreamEnd { finish, dropConnection };

// What the server does with a request that matched.
struct ScriptedReply
{
    enum class Kind { response, eventStream, dropConnection, noAnswer, liveStream };

    Kind kind = Kind::response;
    int status = 200;
    HeaderList headers; // a Content-Length given here is sent as it stands
    QByteArray body;
    std::vector<ServerSentEvent> events;
    StreamEnd streamEnd = StreamEnd::finish;
    // Real time waited before answering, for requests a test acts on while they are in flight.
    std::chrono::milliseconds delay{0};
    // The body a producer writes while the answer is under way (liveStream), sent chunked.
    std::shared_ptr<LocalReplyStream> liveStream;

    static ScriptedReply json(const Json& body, int status = 200);
    static ScriptedReply text(QByteArray body, int status = 200,
                              QByteArray contentType = "text/plain; charset=utf-8");
    static ScriptedReply empty(int status = 204);
    // A file's bytes, typically a recorded reply under tests/fixtures/. A file that cannot be
    // read fails the test, and the reply becomes a 500.
    static ScriptedReply file(const QString& path, int status = 200,
                              QByteArray contentType = "application/json");
    // 200 with Content-Type text/event-stream, sent chunked as the events' delays allow.
    static ScriptedReply eventStream(std::vector<ServerSentEvent> events, StreamEnd end = StreamEnd::finish);
    // Closes the connection without a byte of answer. QNetworkAccessManager quietly resends a
    // request whose connection closes before the reply starts, so script this with
    // Repeat::always when the client is meant to see the failure.
    static ScriptedReply dropConnection();
    // Keeps the connection open and never answers, for clients that time out or cancel.
    static ScriptedReply noAnswer();
    // `status` and `headers`, then what `stream` writes until it finishes (the closing chunk)
    // or aborts (the connection drops). The stream is cancelled when the client goes away.
    static ScriptedReply live(std::shared_ptr<LocalReplyStream> stream, int status, HeaderList headers);

    ScriptedReply withHeader(QByteArray name, QByteArray value) const;
    ScriptedReply afterDelay(std::chrono::milliseconds wait) const;
};

// Which paths a scripted reply answers: the exact path, or every path under a prefix.
struct PathPattern
{
    PathPattern(const char* exactPath) : path(QString::fromUtf8(exactPath)) {}
    PathPattern(QString exactPath) : path(std::move(exactPath)) {}
    static PathPattern prefix(QString pathPrefix);

    bool matches(const QString& candidate) const;

    QString path;
    bool isPrefix = false;
};

enum class Repeat { once, always };

using ReplyFunction = std::function<ScriptedReply(const RecordedRequest&)>;
// Answers what no scripted route matched; may take its time.
using FallbackReply = std::function<QCoro::Task<ScriptedReply>(RecordedRequest)>;

// A WebSocket message the server received.
struct WebSocketMessage
{
    int connection = 0; // index into webSocketConnections()
    QByteArray payload; // UTF-8 for text messages
    bool binary = false;
    QDateTime receivedAt;

    QString text() const { return QString::fromUtf8(payload); }
    Json json() const;
};

// Something the server does on a WebSocket connection.
struct WebSocketAction
{
    enum class Kind { sendText, sendBinary, close };

    Kind kind = Kind::sendText;
    QByteArray payload;
    // An int: application codes (4000-4999) lie outside Qt's CloseCode enumeration.
    int closeCode = QWebSocketProtocol::CloseCodeNormal;
    QString closeReason;

    static WebSocketAction text(const QString& text);
    static WebSocketAction json(const Json& value);
    static WebSocketAction binary(QByteArray payload);
    // Any code a client may see, including the 4000-4999 range for applications.
    static WebSocketAction close(int code, QString reason = {});
};

using WebSocketActions = std::vector<WebSocketAction>;
using WebSocketMessageMatch = std::function<bool(const WebSocketMessage&)>;
using WebSocketReplyFunction = std::function<WebSocketActions(const WebSocketMessage&)>;

// A WebSocket connection the server accepted.
struct WebSocketConnection
{
    QUrl requestUrl;
    HeaderList headers;
    bool open = true;
    // The code the connection closed with, once closed (by either side).
    std::optional<int> closeCode;
};

// Takes the WebSocket traffic no scripted message rule answered: a server behind the loopback
// server (the local backend's realtime hub).
class WebSocketRelay
{
public:
    virtual ~WebSocketRelay() = default;
    virtual void opened(int connection, const WebSocketConnection& info) = 0;
    virtual void received(int connection, const WebSocketMessage& message) = 0;
    virtual void closed(int connection) = 0;
};

// An HTTP and WebSocket server on an ephemeral 127.0.0.1 port for tests of network clients.
// It answers requests with replies scripted by method and path (first match wins), answers
// everything else with 404 and a JSON body, and records all it receives. It runs in the
// test's own event loop: wait with waitForRequests() and friends, which run that loop.
//
//     LoopbackServer server;
//     server.on("GET", "/items", ScriptedReply::json({{"id", 1}}));
//     client.fetch(server.url("/items"));
//     ASSERT_TRUE(server.waitForRequests(1));
//     EXPECT_EQ(server.requests()[0].header("apikey"), "key");
class LoopbackServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" and "ws://127.0.0.1:<port><path>".
    QUrl baseUrl() const;
    QUrl url(const QString& pathAndQuery) const;
    QUrl webSocketUrl(const QString& path = QStringLiteral("/")) const;

    // An empty method matches every method.
    void on(const QByteArray& method, const PathPattern& path, ScriptedReply reply,
            Repeat repeat = Repeat::always);
    void on(const QByteArray& method, const PathPattern& path, ReplyFunction reply,
            Repeat repeat = Repeat::always);

    // Requests no route matched go to `reply` instead of the 404.
    void setFallback(FallbackReply reply) { m_fallback = std::move(reply); }

    const std::vector<RecordedRequest>& requests() const { return m_requests; }
    std::vector<RecordedRequest> requestsTo(const QString& path) const;
    ::testing::AssertionResult waitForRequests(std::size_t count,
                                               std::chrono::milliseconds timeout = defaultWaitTimeout);

    // Done on every new WebSocket connection, in order.
    void onWebSocketConnect(WebSocketActions actions);
    // Done for a received message that `match` accepts; the first matching rule wins.
    void onWebSocketMessage(WebSocketMessageMatch match, WebSocketActions actions,
                            Repeat repeat = Repeat::always);
    void onWebSocketMessage(WebSocketMessageMatch match, WebSocketReplyFunction reply,
                            Repeat repeat = Repeat::always);
    // Done now on every open connection: server pushes, closing from the server side.
    void perform(const WebSocketAction& action);

    // Connections, and the messages no rule answered, go to `relay` too (not owned; null stops).
    void setWebSocketRelay(WebSocketRelay* relay) { m_relay = relay; }
    void sendWebSocketText(int connection, const QString& text);
    void sendWebSocketBinary(int connection, const QByteArray& bytes);
    void closeWebSocket(int connection, int code, const QString& reason);
    // Stops listening (open connections stay); listen again on the same port with resume().
    void pause();
    bool resume();

    const std::vector<WebSocketConnection>& webSocketConnections() const { return m_connectionInfo; }
    const std::vector<WebSocketMessage>& webSocketMessages() const { return m_messages; }
    ::testing::AssertionResult
    waitForWebSocketConnections(std::size_t count, std::chrono::milliseconds timeout = defaultWaitTimeout);
    ::testing::AssertionResult
    waitForWebSocketMessages(std::size_t count, std::chrono::milliseconds timeout = defaultWaitTimeout);

Q_SIGNALS:
    void requestReceived();
    void webSocketConnected();
    void webSocketMessageReceived();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route
    {
        QByteArray method;
        PathPattern path;
        ReplyFunction reply;
        Repeat repeat;
    };
    struct MessageRule
    {
        WebSocketMessageMatch match;
        WebSocketReplyFunction reply;
        Repeat repeat;
    };

    std::optional<ReplyFunction> takeReply(const RecordedRequest& request);
    void answer(const ScriptedReply& reply, const RecordedRequest& request, QTcpSocket* socket);
    struct EventStream;
    void streamEvents(const ScriptedReply& reply, QTcpSocket* socket);
    void streamLive(const ScriptedReply& reply, QTcpSocket* socket);
    void answerLater(RecordedRequest request, QTcpSocket* socket);
    void continueStream(const std::shared_ptr<EventStream>& stream);
    void acceptWebSockets();
    void receiveWebSocketMessage(int connection, QByteArray payload, bool binary);
    void performOn(int connection, const WebSocketActions& actions);
    std::string describeRequests() const;

    quint16 m_port = 0;
    std::vector<Route> m_routes;
    FallbackReply m_fallback;
    WebSocketRelay* m_relay = nullptr;
    std::vector<RecordedRequest> m_requests;
    WebSocketActions m_onConnect;
    std::vector<MessageRule> m_messageRules;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    std::vector<WebSocketConnection> m_connectionInfo;
    std::vector<WebSocketMessage> m_messages;
};

} // namespace plumora::testing
