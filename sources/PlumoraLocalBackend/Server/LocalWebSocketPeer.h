#pragma once

#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"

#include <QWebSocket>

#include <memory>

namespace plumora {

// One accepted WebSocket as the realtime hub sees it. A caller that stops reading is dropped
// once more than `maxQueuedBytes` wait to go out to it, rather than the server holding all it
// is sent.
class LocalWebSocketPeer final : public LocalRealtimePeer
{
public:
    LocalWebSocketPeer(std::unique_ptr<QWebSocket> socket, qint64 maxQueuedBytes);
    ~LocalWebSocketPeer() override;

    void sendText(const QString& text) override;
    void sendBinary(const QByteArray& bytes) override;
    // `code` may be an application code (4000-4999), outside Qt's enumeration.
    void close(int code, const QString& reason) override;

    QWebSocket& socket() const { return *m_socket; }
    // The hub's id for this connection, once opened there.
    int connection = 0;

private:
    // Whether `bytes` more may wait for the caller; drops it when not.
    bool mayQueue(qint64 bytes);

    std::unique_ptr<QWebSocket> m_socket;
    qint64 m_maxQueuedBytes = 0;
    bool m_dropped = false;
};

} // namespace plumora
