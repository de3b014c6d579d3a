#include "PlumoraLocalBackend/Server/LocalWebSocketPeer.h"

namespace plumora {

LocalWebSocketPeer::LocalWebSocketPeer(std::unique_ptr<QWebSocket> socket) : m_socket(std::move(socket)) {}

LocalWebSocketPeer::~LocalWebSocketPeer()
{
    // The peer may go from inside one of its socket's own signals: the socket goes later.
    m_socket->disconnect();
    m_socket.release()->deleteLater();
}

void LocalWebSocketPeer::sendText(const QString& text)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(text);
}

void LocalWebSocketPeer::close(int code, const QString& reason)
{
    m_socket->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

} // namespace plumora
