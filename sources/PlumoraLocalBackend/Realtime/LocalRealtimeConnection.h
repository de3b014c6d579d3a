#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"

#include <QString>

#include <map>
#include <memory>

namespace plumora {

class LocalRealtimePeer;

// One accepted join: the member's options from its join config and who its token says it is.
struct LocalRealtimeMembership
{
    QString joinRef;
    bool isPrivate = false;
    bool broadcastSelf = false; // its own broadcasts come back to it
    bool broadcastAck = false;  // its broadcasts are answered
    QString presenceKey;
    QString userId; // empty for a guest
    // Ends the membership when a signed token runs out, as the hosted service does; armed
    // only while a signed token carries it, so a guest costs no timer.
    std::unique_ptr<ClockTimer> expiry;
};

struct LocalRealtimeConnection
{
    LocalRealtimePeer* peer = nullptr;
    // The key the socket was opened with, which a signed-out client sends as its token.
    QString publishableKey;
    // The form of every frame both ways, as the socket's "vsn" asked.
    LocalRealtimeVersion version = LocalRealtimeVersion::objects;
    std::map<QString, LocalRealtimeMembership> channels; // by topic
};

} // namespace plumora
