// Any bytes as a text message of the realtime socket, read by both of its ends: the client's
// reader, which gives a message or a DecodeError; and the local backend's, which gives a frame
// or a fault, in either of its forms. A frame the backend reads survives its own encoding, and
// the client reads the object encoding as the same topic, event and payload. The payload of a
// message the client reads also goes through its presence state, as a full state and as a diff.

#include "FuzzReplay/FuzzTarget.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"
#include "PlumoraServices/Backend/RealtimeMessage.h"
#include "PlumoraServices/Backend/RealtimePresence.h"

#include <cstdlib>

using namespace plumora;

PLUMORA_FUZZ_TARGET(RealtimeMessageFuzzer)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const RealtimeMessage message = RealtimeMessage::decode(bytes);
        RealtimePresenceState presence;
        const std::size_t joined = presence.sync(message.payload).joins.size();
        // A diff leaves only presences held before it or joined by it.
        const RealtimePresenceChange change = presence.applyDiff(message.payload);
        if (change.leaves.size() > joined + change.joins.size())
            std::abort();
    } catch (const DecodeError&) {
    }

    for (const LocalRealtimeVersion version : {LocalRealtimeVersion::objects, LocalRealtimeVersion::arrays}) {
        QString fault;
        LocalRealtimeFrame partial;
        const std::optional<LocalRealtimeFrame> frame =
            LocalRealtimeFrame::parse(QString::fromUtf8(bytes), version, &fault, &partial);
        if (!frame) {
            if (fault.isEmpty())
                std::abort();
            continue;
        }
        const QString encoded = frame->encode(version);
        const std::optional<LocalRealtimeFrame> again =
            LocalRealtimeFrame::parse(encoded, version, &fault, &partial);
        if (!again || again->topic != frame->topic || again->event != frame->event ||
            again->payload != frame->payload || again->ref != frame->ref || again->joinRef != frame->joinRef)
            std::abort();
        if (version == LocalRealtimeVersion::arrays)
            continue;
        const RealtimeMessage message = RealtimeMessage::decode(encoded.toUtf8());
        if (message.topic != frame->topic || message.event != frame->event ||
            message.payload != frame->payload)
            std::abort();
    }
    return 0;
}
