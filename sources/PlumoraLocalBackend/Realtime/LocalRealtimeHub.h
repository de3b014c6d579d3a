#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"

#include <QObject>
#include <QString>
#include <QUrlQuery>

namespace plumora {

class LocalJwt;

// One WebSocket connection as the hub sees it; the transport implements it.
class LocalRealtimePeer
{
public:
    virtual ~LocalRealtimePeer() = default;
    virtual void sendText(const QString& text) = 0;
    virtual void close(int code, const QString& reason) = 0;
};

// "/realtime/v1/websocket": Phoenix channels (join, leave, heartbeat, broadcast, presence,
// access-token pushes). The transport has checked the key before it opens a connection here.
class LocalRealtimeHub : public QObject
{
    Q_OBJECT

public:
    LocalRealtimeHub(LocalJwt& jwt, Clock& clock, QObject* parent = nullptr);
    ~LocalRealtimeHub() override;

    // A new connection; answers its id for the calls below. The peer outlives the id.
    int open(LocalRealtimePeer& peer, const QUrlQuery& query);
    void receive(int connection, const QString& text);
    void closed(int connection);

    // A broadcast from the server side (a function that stored a message) to every connection
    // that joined `topic` ("realtime:<name>").
    int broadcast(const QString& topic, const QString& event, const Json& payload);

private:
    LocalJwt& m_jwt;
    Clock& m_clock;
};

} // namespace plumora
