#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"

namespace plumora {

LocalRealtimeHub::LocalRealtimeHub(LocalJwt& jwt, Clock& clock, QObject* parent)
    : QObject(parent), m_jwt(jwt), m_clock(clock)
{
}

LocalRealtimeHub::~LocalRealtimeHub() = default;

int LocalRealtimeHub::open(LocalRealtimePeer&, const QUrlQuery&)
{
    return 0;
}

void LocalRealtimeHub::receive(int, const QString&) {}

void LocalRealtimeHub::closed(int) {}

int LocalRealtimeHub::broadcast(const QString&, const QString&, const Json&)
{
    return 0;
}

} // namespace plumora
