#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <optional>

namespace plumora {

// The two JSON forms of the protocol: "1.0.0" objects {"topic", "event", "payload", "ref",
// "join_ref"}, "2.0.0" arrays [join_ref, ref, topic, event, payload].
enum class LocalRealtimeVersion { objects, arrays };

// The form a socket's "vsn" asks for ("1.0.z", "2.0.z"; none given is "1.0.0"); none for a
// version the service does not speak.
std::optional<LocalRealtimeVersion> localRealtimeVersion(const QString& vsn);

// One Phoenix message, in either form on the wire. The refs are echoed as the client sent them
// (text or null).
struct LocalRealtimeFrame
{
    QString topic;
    QString event;
    Json payload = Json::object();
    Json ref;
    Json joinRef;

    QString refText() const;
    QString joinRefText() const;
    QString encode(LocalRealtimeVersion version) const;

    // The frame in `text`; none when it is not a message of `version`'s form with a text topic
    // and event, with what is wrong in `fault` and whatever topic and ref could be read in
    // `partial`.
    static std::optional<LocalRealtimeFrame> parse(const QString& text, LocalRealtimeVersion version,
                                                   QString* fault, LocalRealtimeFrame* partial);

    // The answer to `request`: "phx_reply" with {"status", "response"} and the request's refs.
    static LocalRealtimeFrame reply(const LocalRealtimeFrame& request, bool ok,
                                    Json response = Json::object());
    // The same with {"reason": reason} as the response of an error.
    static LocalRealtimeFrame refusal(const LocalRealtimeFrame& request, const QString& reason);
    // A message the server pushes on its own: no ref of its own, the join's ref when it belongs
    // to one join.
    static LocalRealtimeFrame push(const QString& topic, const QString& event, Json payload,
                                   const QString& joinRef = {});
};

// Member `key` of `object` when it is text; empty otherwise.
QString localRealtimeText(const Json& object, const char* key);

} // namespace plumora
