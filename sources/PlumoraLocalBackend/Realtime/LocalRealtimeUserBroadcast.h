#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace plumora {

struct LocalRealtimeFrame;

// A user's broadcast as protocol 2.0.0 carries it in a binary frame. A client pushes it as a
// user-broadcast push (kind 3: join ref, ref, topic, the user's event, metadata, then the
// payload); the server relays it as a user broadcast (kind 4: topic, event, metadata, payload).
// The first byte is the kind; then one byte per field gives its length (so none is longer than
// 255 bytes) and one the payload's encoding; the fields follow in that order, and the payload is
// the rest of the frame, raw bytes or JSON text.
struct LocalRealtimeUserBroadcast
{
    enum class Encoding : quint8 { binary = 0, json = 1 };

    QString joinRef;
    QString ref;
    QString topic;
    QString event;
    Encoding encoding = Encoding::json;
    QByteArray payload;

    // The push in `bytes`; none when it is not a well-formed user-broadcast push (another kind,
    // fields past the end, an unknown encoding, no topic or event, JSON that does not parse),
    // with what is wrong in `fault` and whatever topic and refs could be read in `partial`.
    static std::optional<LocalRealtimeUserBroadcast> parsePush(const QByteArray& bytes, QString* fault,
                                                               LocalRealtimeFrame* partial);

    // The user-broadcast frame (kind 4) that relays it. The server adds no metadata.
    QByteArray encodeBroadcast() const;
    // The same broadcast as a text frame carries it ({"type", "event", "payload"}, refs left
    // out), for a client of the first version; none for a payload of raw bytes, which JSON
    // cannot carry.
    std::optional<LocalRealtimeFrame> textBroadcast() const;
    // The request as the hub handles it: topic, refs and event "broadcast".
    LocalRealtimeFrame request() const;
};

} // namespace plumora
