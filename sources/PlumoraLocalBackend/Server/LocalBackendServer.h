#pragma once

#include <QAbstractHttpServer>
#include <QUrl>

namespace plumora {

class LocalBackend;

// Carries the local backend over HTTP and WebSocket on 127.0.0.1 only: bounded request bodies
// and rates, the key checked on every request and socket, streamed bodies sent chunked.
class LocalBackendServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit LocalBackendServer(LocalBackend& backend, QObject* parent = nullptr);
    ~LocalBackendServer() override;

    // Listens on 127.0.0.1 at `port` (0: a free one); false when it cannot.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    LocalBackend& m_backend;
    quint16 m_port = 0;
};

} // namespace plumora
