#pragma once

#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"

#include <QWebSocket>

#include <memory>

namespace plumora {

// One accepted WebSocket as the realtime hub sees it.
class LocalWebSocketPeer final : public LocalRealtimePeer
{
public:
    explicit LocalWebSocketPeer(std::unique_ptr<QWebSocket> socket);
    ~LocalWebSocketPeer() override;

    void sendText(const QString& text) override;
    // `code` may be an application code (4000-4999), outside Qt's enumeration.
    void close(int code, const QString& reason) override;

    QWebSocket& socket() const { return *m_socket; }
    // The hub's id for this connection, once opened there.
    int connection = 0;

private:
    std::unique_ptr<QWebSocket> m_socket;
};

} // namespace plumora
