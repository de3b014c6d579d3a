#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArrayView>
#include <QString>

namespace plumora {

// One message of the realtime socket, in Phoenix's JSON object form:
// {"topic", "event", "payload", "ref", "join_ref"}.
struct RealtimeMessage
{
    QString topic;
    QString event;
    QString ref;
    QString joinRef;
    Json payload = Json::object();

    // The message in `text`. A member that is missing or not text reads as empty, a missing
    // payload as an empty object; throws a DecodeError when the text is not a JSON object.
    static RealtimeMessage decode(QByteArrayView text);
};

// Member `key` of `object` when it is text; empty otherwise.
QString realtimeText(const Json& object, const char* key);

} // namespace plumora
