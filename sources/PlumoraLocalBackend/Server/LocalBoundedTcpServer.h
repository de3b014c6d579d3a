#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QPointer>
#include <QTcpServer>

#include <deque>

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
    // In place of `idle` until a request on the connection has presented the install key.
    Duration keyless{0};
    // Connections open at once that have not presented the key; zero: no bound.
    int keylessConnections = 0;
};

// The loopback listener of the local backend. Each connection may bring at most
// `bounds.requestBytes` before an answer goes out: a head without end, or a body far over the
// bound, is refused while it arrives (413, then the connection closes) instead of being parsed
// and held whole first. A request still incomplete `bounds.requestArrival` after its first byte
// is refused (408) and its connection closed, so a caller trickling a head in cannot hold it; a
// connection that waits `bounds.idle` for a request is closed. No deadline runs while a request
// is served or a streamed answer goes out, nor on a connection upgraded to a WebSocket, whose
// frames have bounds of their own. Timers run on `clock` and only while connections are open.
//
// A connection that has not yet presented the install key waits `bounds.keyless` instead of
// `bounds.idle`, and at most `bounds.keylessConnections` such connections stay open: one more
// closes the oldest of them, so callers without the key cannot use up the descriptors the
// program's own requests need.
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
    // A request on `socket` carried the install key: the connection is the program's own.
    static void keyPresented(QTcpSocket& socket);
    // The request on `socket` was refused while it arrived; nothing more is answered on it.
    static bool isRefused(const QTcpSocket& socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void count(QTcpSocket& socket);
    void admitKeyless(QTcpSocket& socket);

    Clock& m_clock;
    LocalConnectionBounds m_bounds;
    // Connections without the key yet, oldest first; ones that presented it or closed are
    // dropped as new ones come.
    std::deque<QPointer<QTcpSocket>> m_keyless;
};

} // namespace plumora
