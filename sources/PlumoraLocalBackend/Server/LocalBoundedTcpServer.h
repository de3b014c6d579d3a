#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QTcpServer>

class QTcpSocket;

namespace plumora {

// What one connection of the local backend may cost before an answer goes out.
struct LocalConnectionBounds
{
    // One request's head and body.
    qint64 requestBytes = 0;
    // From a request's first byte to the moment it is whole.
    Duration requestArrival{0};
    // Between an answer and the next request's first byte (or the connection's first byte).
    Duration idle{0};
};

// The loopback listener of the local backend. Each connection may bring at most
// `bounds.requestBytes` before an answer goes out: a head without end, or a body far over the
// bound, is refused while it arrives (413, then the connection closes) instead of being parsed
// and held whole first. A request still incomplete `bounds.requestArrival` after its first byte
// is refused (408) and its connection closed, so a caller trickling a head in cannot hold it; a
// connection that waits `bounds.idle` for a request is closed. No deadline runs while a request
// is served or a streamed answer goes out, nor on a connection upgraded to a WebSocket, whose
// frames have bounds of their own. Timers run on `clock` and only while connections are open.
class LocalBoundedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    LocalBoundedTcpServer(Clock& clock, LocalConnectionBounds bounds, QObject* parent = nullptr);

    // The whole request on `socket` arrived and is being served: no deadline until it is answered.
    static void received(QTcpSocket& socket);
    // An answer went out on `socket`: the next request starts a new count. A complete answer
    // starts the wait for the next request; a streamed one does when its stream ends.
    enum class Answer { complete, streaming };
    static void answered(QTcpSocket& socket, Answer answer = Answer::complete);
    // `socket` now carries a WebSocket, whose frames have bounds of their own.
    static void upgraded(QTcpSocket& socket);
    // The request on `socket` was refused while it arrived; nothing more is answered on it.
    static bool isRefused(const QTcpSocket& socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void count(QTcpSocket& socket);

    Clock& m_clock;
    LocalConnectionBounds m_bounds;
};

} // namespace plumora
