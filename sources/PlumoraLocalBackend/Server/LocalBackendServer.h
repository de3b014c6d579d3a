#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraLocalBackend/LocalHttp.h"
#include "PlumoraLocalBackend/Server/LocalRequestRateLimit.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <map>
#include <memory>

class QHttpServerRequest;
class QTcpSocket;
class QWebSocket;

namespace plumora {

class LocalBackend;
class LocalWebSocketPeer;

// Carries the local backend over HTTP and WebSocket on 127.0.0.1 only: requests bounded in size
// and time while they arrive (LocalBoundedTcpServer) and in rate, the key checked on every
// request and socket, streamed bodies sent chunked. Its only timers are its open connections'
// deadlines, so a server without callers never wakes. The backend outlives the server. The backend's thread.
//
// Qt's HTTP server is made when connections are first taken in: making it sets up TLS, which
// loads the TLS library. A server started with its connections held listens (so its address is
// known and callers may connect) but takes nothing in until serveHeldConnections(): their requests
// wait in the system's queue, so a program can keep that work until its first frame is shown.
class LocalBackendServer : public QObject
{
    Q_OBJECT

public:
    static constexpr auto realtimePath = "/realtime/v1/websocket";

    enum class Connections {
        // Taken in from start() on.
        served,
        // Left waiting after start() until serveHeldConnections().
        held,
    };

    explicit LocalBackendServer(LocalBackend& backend, Connections connections = Connections::served,
                                QObject* parent = nullptr);
    ~LocalBackendServer() override;

    // Listens on 127.0.0.1 at `port` (0: a free one); false when it cannot.
    bool start(quint16 port = 0);
    // Takes in the connections held since start(), and every later one; once is enough, more
    // calls (or a call before start()) change nothing.
    void serveHeldConnections();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>", the address clients take as their backend URL.
    QUrl baseUrl() const;
    // The loopback listener, whose children are the open connections; none before start().
    const QTcpServer* listener() const { return m_listener; }
    // Whether connections are taken in (and Qt's HTTP server made).
    bool isServing() const { return m_http != nullptr; }

private:
    class Http;

    void makeHttp();
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket);
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket);
    QCoro::Task<> serve(LocalRequest request, QPointer<QTcpSocket> socket);
    void answer(LocalReply reply, bool headOnly, QTcpSocket& socket);
    void relayStream(const std::shared_ptr<LocalReplyStream>& stream, QTcpSocket& socket);
    void openRealtime(std::unique_ptr<QWebSocket> socket);
    void forgetPeer(QWebSocket* socket);

    LocalBackend& m_backend;
    LocalRequestRateLimit m_rateLimit;
    Connections m_connections;
    quint16 m_port = 0;
    QPointer<QTcpServer> m_listener;
    std::unique_ptr<Http> m_http;
    std::map<QWebSocket*, std::unique_ptr<LocalWebSocketPeer>> m_peers;
};

} // namespace plumora
