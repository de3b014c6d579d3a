#include "PlumoraLocalBackend/Server/LocalWebSocketPeer.h"

#include <QLoggingCategory>

namespace plumora {

namespace {
Q_LOGGING_CATEGORY(lcLocalWebSocket, "com.plumora.localbackend.server")
} // namespace

LocalWebSocketPeer::LocalWebSocketPeer(std::unique_ptr<QWebSocket> socket, qint64 maxQueuedBytes)
    : m_socket(std::move(socket)), m_maxQueuedBytes(maxQueuedBytes)
{
}

LocalWebSocketPeer::~LocalWebSocketPeer()
{
    // The peer may go from inside one of its socket's own signals: the socket goes later.
    m_socket->disconnect();
    m_socket.release()->deleteLater();
}

void LocalWebSocketPeer::sendText(const QString& text)
{
    if (mayQueue(text.size()))
        m_socket->sendTextMessage(text);
}

void LocalWebSocketPeer::sendBinary(const QByteArray& bytes)
{
    if (mayQueue(bytes.size()))
        m_socket->sendBinaryMessage(bytes);
}

bool LocalWebSocketPeer::mayQueue(qint64 bytes)
{
    if (m_dropped || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_socket->bytesToWrite() + bytes > m_maxQueuedBytes) {
        qCWarning(lcLocalWebSocket) << "a realtime caller that does not read was dropped with"
                                    << m_socket->bytesToWrite() << "bytes waiting";
        // Aborted, not closed: a closing handshake would wait behind what it does not read.
        // Later, because the hub may be sending to its other members right now.
        m_dropped = true;
        QMetaObject::invokeMethod(m_socket.get(), &QWebSocket::abort, Qt::QueuedConnection);
        return false;
    }
    return true;
}

void LocalWebSocketPeer::close(int code, const QString& reason)
{
    m_socket->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

} // namespace plumora
