#pragma once

#include <QTcpServer>

class QTcpSocket;

namespace plumora {

// The loopback listener of the local backend. Each connection may bring at most `requestBudget`
// bytes before an answer goes out: one request's head and body. A head without end, or a body
// far over the bound, is refused while it arrives (413, then the connection closes) instead of
// being parsed and held whole first. A connection upgraded to a WebSocket is no longer counted.
class LocalBoundedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    LocalBoundedTcpServer(qint64 requestBudget, QObject* parent = nullptr);

    // An answer went out on `socket`: the next request starts a new count.
    static void answered(QTcpSocket& socket);
    // `socket` now carries a WebSocket, whose frames have bounds of their own.
    static void upgraded(QTcpSocket& socket);
    // The request on `socket` was refused while it arrived; nothing more is answered on it.
    static bool isRefused(const QTcpSocket& socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void count(QTcpSocket& socket);

    qint64 m_requestBudget;
};

} // namespace plumora
