#include "PlumoraLocalBackend/Server/LocalBackendServer.h"

#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgent.h"

#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Server/LocalBoundedTcpServer.h"
#include "PlumoraLocalBackend/Server/LocalHttpWire.h"
#include "PlumoraLocalBackend/Server/LocalWebSocketPeer.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QWebSocket>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcLocalServer, "com.plumora.localbackend.server")

// What a request's line and headers may take beside the body's bound.
constexpr qint64 requestHeadAllowance = 64 * 1024;

bool hasNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

// Forwards a streamed body to its socket and tells the stream when the caller left. A child
// of the socket, so it goes with it; the stream lives as long as the relay.
class LocalStreamRelay : public QObject
{
public:
    LocalStreamRelay(std::shared_ptr<LocalReplyStream> stream, QTcpSocket& socket)
        : QObject(&socket), m_stream(std::move(stream))
    {
        LocalReplyStream* source = m_stream.get();
        connect(source, &LocalReplyStream::bytesWritten, this,
                [&socket](const QByteArray& bytes) { socket.write(localHttpWire::chunk(bytes)); });
        connect(source, &LocalReplyStream::finished, this, [this, &socket] {
            socket.write(localHttpWire::lastChunk());
            LocalBoundedTcpServer::answered(socket);
            deleteLater();
        });
        // Without the closing chunk the caller sees the body break off, not end.
        connect(source, &LocalReplyStream::aborted, this, [this, &socket] {
            socket.disconnectFromHost();
            deleteLater();
        });
        connect(&socket, &QTcpSocket::disconnected, this, [this] {
            m_stream->cancel();
            deleteLater();
        });
    }

    ~LocalStreamRelay() override
    {
        if (m_stream->isOpen())
            m_stream->cancel();
    }

private:
    std::shared_ptr<LocalReplyStream> m_stream;
};

} // namespace

// Qt's HTTP server, parsing requests off the listener's connections for the server.
class LocalBackendServer::Http final : public QAbstractHttpServer
{
public:
    explicit Http(LocalBackendServer& owner) : m_owner(owner)
    {
        // Upgrades are handed over only while this signal has a receiver.
        connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
            while (std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection())
                m_owner.openRealtime(std::move(socket));
        });
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        return m_owner.handleRequest(request, socket);
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        m_owner.missingHandler(request, socket);
    }

private:
    LocalBackendServer& m_owner;
};

LocalBackendServer::LocalBackendServer(LocalBackend& backend, Connections connections, QObject* parent)
    : QObject(parent), m_backend(backend),
      m_rateLimit(backend.clock(), backend.options().maxRequestsPerSecond), m_connections(connections)
{
}

LocalBackendServer::~LocalBackendServer()
{
    // The voice agent's callers hear that the backend went, before their connections drop.
    if (LocalVoiceAgent* agent = m_backend.voiceAgent())
        agent->goAway();
    // The hub may hold its peers until it is told they closed.
    auto peers = std::move(m_peers);
    for (auto& [socket, peer] : peers) {
        socket->disconnect(this);
        m_backend.realtime().closed(peer->connection);
    }
}

bool LocalBackendServer::start(quint16 port)
{
    // Loopback only: the key keeps out other programs of this machine, nothing keeps out
    // another machine but not listening there.
    const LocalBackendOptions& options = m_backend.options();
    auto* listener =
        new LocalBoundedTcpServer(m_backend.clock(),
                                  {.requestBytes = qint64(options.maxRequestBytes) + requestHeadAllowance,
                                   .requestArrival = options.requestArrivalLimit,
                                   .idle = options.idleConnectionLimit,
                                   .keyless = options.keylessConnectionLimit,
                                   .keylessConnections = options.maxKeylessConnections},
                                  this);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        qCWarning(lcLocalServer) << "cannot listen on 127.0.0.1 port" << port;
        delete listener;
        m_port = 0;
        return false;
    }
    m_listener = listener;
    m_port = listener->serverPort();
    if (m_connections == Connections::served)
        makeHttp();
    else
        // Nothing is accepted: callers' connections and requests wait in the system's queue.
        listener->pauseAccepting();
    return true;
}

void LocalBackendServer::serveHeldConnections()
{
    m_connections = Connections::served;
    if (!m_listener || m_http)
        return;
    makeHttp();
    m_listener->resumeAccepting();
}

void LocalBackendServer::makeHttp()
{
    m_http = std::make_unique<Http>(*this);
    // The listener becomes the HTTP server's child.
    m_http->bind(m_listener);
}

QUrl LocalBackendServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

bool LocalBackendServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Accepting without an answer lets the WebSocket handshake go ahead; the key is checked
    // once the socket is open (acceptWebSockets).
    if (LocalBoundedTcpServer::isRefused(*socket))
        return true;
    LocalBoundedTcpServer::received(*socket);
    // A WebSocket carries the key in its address; the socket is closed at once without it.
    const QByteArray key = request.value("apikey").isEmpty()
                               ? QUrlQuery(request.url()).queryItemValue(QStringLiteral("apikey")).toUtf8()
                               : request.value("apikey");
    if (m_backend.acceptsKey(key))
        LocalBoundedTcpServer::keyPresented(*socket);
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        LocalBoundedTcpServer::upgraded(*socket);
        return true;
    }

    // Answers go out as soon as they are written: a streamed reply's small pieces would
    // otherwise wait for the caller's delayed acknowledgement.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const bool headOnly = request.method() == QHttpServerRequest::Method::Head;
    if (!m_rateLimit.admit()) {
        answer(LocalReply::json({{"message", "Too many requests"}}, 429).withHeader("Retry-After", "1"),
               headOnly, *socket);
        return true;
    }
    if (std::size_t(request.body().size()) > m_backend.options().maxRequestBytes) {
        answer(LocalReply::json({{"message", "Payload too large"}}, 413), headOnly, *socket);
        return true;
    }

    LocalRequest local;
    local.method = localHttpWire::methodName(request.method());
    local.path = request.url().path(QUrl::FullyDecoded);
    local.query = request.query();
    local.headers = request.headers();
    local.body = request.body();
    startTask(m_backend.clock(), this, QStringLiteral("local backend request"),
              [this, local = std::move(local), socket = QPointer<QTcpSocket>(socket)](TaskContext) {
                  return serve(local, socket);
              });
    return true;
}

void LocalBackendServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    answer(LocalReply::json({{"message", "no route matched"}}, 404),
           request.method() == QHttpServerRequest::Method::Head, *socket);
}

QCoro::Task<> LocalBackendServer::serve(LocalRequest request, QPointer<QTcpSocket> socket)
{
    const QPointer<LocalBackendServer> self(this);
    const bool headOnly = request.method == "HEAD";
    const QString path = request.path;
    LocalReply reply;
    try {
        reply = co_await m_backend.handle(std::move(request));
    } catch (const std::exception&) {
        // The message may quote what the caller sent; the path is enough to find the handler.
        qCWarning(lcLocalServer) << "the handler of" << path << "failed";
        reply = LocalReply::json({{"message", "Internal server error"}}, 500);
    }
    // The caller may have left, or the server gone, while the answer was being made.
    if (!self || !socket || socket->state() != QAbstractSocket::ConnectedState) {
        if (reply.stream)
            reply.stream->cancel();
        co_return;
    }
    answer(std::move(reply), headOnly, *socket);
}

void LocalBackendServer::answer(LocalReply reply, bool headOnly, QTcpSocket& socket)
{
    if (reply.stream) {
        socket.write(localHttpWire::chunkedHead(reply.status, reply.headers));
        if (headOnly) {
            reply.stream->cancel();
            LocalBoundedTcpServer::answered(socket);
        } else {
            LocalBoundedTcpServer::answered(socket, LocalBoundedTcpServer::Answer::streaming);
            relayStream(reply.stream, socket);
        }
        return;
    }
    LocalBoundedTcpServer::answered(socket);
    if (hasNoBody(reply.status)) {
        socket.write(localHttpWire::head(reply.status, reply.headers, 0));
        return;
    }
    socket.write(localHttpWire::head(reply.status, reply.headers, reply.body.size()));
    if (!headOnly)
        socket.write(reply.body);
}

void LocalBackendServer::relayStream(const std::shared_ptr<LocalReplyStream>& stream, QTcpSocket& socket)
{
    new LocalStreamRelay(stream, socket);
    stream->attach();
}

void LocalBackendServer::openRealtime(std::unique_ptr<QWebSocket> socket)
{
    const QUrl url = socket->requestUrl();
    // The voice agent admits its callers by their conversation token, not the install key.
    if (url.path() == QLatin1StringView(LocalVoiceAgent::path) && m_backend.voiceAgent()) {
        m_backend.voiceAgent()->open(std::move(socket));
        return;
    }
    const QUrlQuery query(url);
    QString refusal;
    if (url.path() != QLatin1StringView(realtimePath))
        refusal = QStringLiteral("no route matched");
    else if (!m_backend.acceptsKey(
                 query.queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded).toUtf8()))
        refusal = QStringLiteral("Invalid API key");
    else if (!localRealtimeVersion(query.queryItemValue(QStringLiteral("vsn"), QUrl::FullyDecoded)))
        refusal = QStringLiteral("unsupported protocol version");
    if (!refusal.isEmpty()) {
        // Kept until the closing handshake is done, so the caller reads the code.
        QWebSocket* refused = socket.release();
        refused->setParent(this);
        connect(refused, &QWebSocket::disconnected, refused, &QObject::deleteLater);
        refused->close(QWebSocketProtocol::CloseCodePolicyViolated, refusal);
        return;
    }

    QWebSocket* raw = socket.get();
    auto& peer = m_peers[raw];
    peer =
        std::make_unique<LocalWebSocketPeer>(std::move(socket), m_backend.options().maxWebSocketQueuedBytes);
    connect(raw, &QWebSocket::textMessageReceived, this, [this, raw](const QString& text) {
        if (const auto found = m_peers.find(raw); found != m_peers.end())
            m_backend.realtime().receive(found->second->connection, text);
    });
    connect(raw, &QWebSocket::binaryMessageReceived, this, [this, raw](const QByteArray& bytes) {
        if (const auto found = m_peers.find(raw); found != m_peers.end())
            m_backend.realtime().receiveBinary(found->second->connection, bytes);
    });
    connect(raw, &QWebSocket::disconnected, this, [this, raw] { forgetPeer(raw); });
    peer->connection = m_backend.realtime().open(*peer, query);
}

void LocalBackendServer::forgetPeer(QWebSocket* socket)
{
    const auto found = m_peers.find(socket);
    if (found == m_peers.end())
        return;
    std::unique_ptr<LocalWebSocketPeer> peer = std::move(found->second);
    m_peers.erase(found);
    m_backend.realtime().closed(peer->connection);
}

} // namespace plumora
