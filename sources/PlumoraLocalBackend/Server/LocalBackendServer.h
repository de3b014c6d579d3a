#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraLocalBackend/LocalHttp.h"
#include "PlumoraLocalBackend/Server/LocalRequestRateLimit.h"

#include <QAbstractHttpServer>
#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>

class QTcpSocket;

namespace plumora {

class LocalBackend;
class LocalWebSocketPeer;

// Carries the local backend over HTTP and WebSocket on 127.0.0.1 only: requests bounded in size
// and time while they arrive (LocalBoundedTcpServer) and in rate, the key checked on every
// request and socket, streamed bodies sent chunked. Its only timers are its open connections'
// deadlines, so a server without callers never wakes. The backend outlives the server. Main thread.
class LocalBackendServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    static constexpr auto realtimePath = "/realtime/v1/websocket";

    explicit LocalBackendServer(LocalBackend& backend, QObject* parent = nullptr);
    ~LocalBackendServer() override;

    // Listens on 127.0.0.1 at `port` (0: a free one); false when it cannot.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>", the address clients take as their backend URL.
    QUrl baseUrl() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    QCoro::Task<> serve(LocalRequest request, QPointer<QTcpSocket> socket);
    void answer(LocalReply reply, bool headOnly, QTcpSocket& socket);
    void relayStream(const std::shared_ptr<LocalReplyStream>& stream, QTcpSocket& socket);
    void acceptWebSockets();
    void openRealtime(std::unique_ptr<QWebSocket> socket);
    void forgetPeer(QWebSocket* socket);

    LocalBackend& m_backend;
    LocalRequestRateLimit m_rateLimit;
    quint16 m_port = 0;
    std::map<QWebSocket*, std::unique_ptr<LocalWebSocketPeer>> m_peers;
};

} // namespace plumora
