#include "PlumoraLocalBackend/Realtime/LocalRealtimeUserBroadcast.h"

#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"

namespace plumora {

namespace {

constexpr quint8 userBroadcastPushKind = 3;
constexpr quint8 userBroadcastKind = 4;
// After the kind: the lengths of join ref, ref, topic, event and metadata, and the encoding.
constexpr qsizetype pushHeaderBytes = 1 + 6;

const QString broadcastEvent = QStringLiteral("broadcast");

bool parsesAsJson(const QByteArray& text)
{
    try {
        parseJson(text);
        return true;
    } catch (const DecodeError&) {
        return false;
    }
}

Json textRef(const QString& ref)
{
    return ref.isEmpty() ? Json() : Json(ref.toStdString());
}

} // namespace

std::optional<LocalRealtimeUserBroadcast>
LocalRealtimeUserBroadcast::parsePush(const QByteArray& bytes, QString* fault, LocalRealtimeFrame* partial)
{
    if (bytes.size() < pushHeaderBytes || quint8(bytes[0]) != userBroadcastPushKind) {
        *fault = QStringLiteral("a binary message that is not a user broadcast push");
        return std::nullopt;
    }
    const auto length = [&](int field) { return qsizetype(quint8(bytes[1 + field])); };
    qsizetype at = pushHeaderBytes;
    const auto take = [&](qsizetype size) {
        const QByteArray field = bytes.mid(at, size);
        at += size;
        return field;
    };
    if (at + length(0) + length(1) + length(2) + length(3) + length(4) > bytes.size()) {
        *fault = QStringLiteral("a user broadcast push shorter than its fields");
        return std::nullopt;
    }
    LocalRealtimeUserBroadcast push;
    push.joinRef = QString::fromUtf8(take(length(0)));
    push.ref = QString::fromUtf8(take(length(1)));
    push.topic = QString::fromUtf8(take(length(2)));
    push.event = QString::fromUtf8(take(length(3)));
    const QByteArray metadata = take(length(4));
    push.payload = bytes.mid(at);
    *partial = push.request();

    const quint8 encoding = quint8(bytes[6]);
    if (encoding > quint8(Encoding::json)) {
        *fault = QStringLiteral("a user broadcast push of an unknown encoding");
        return std::nullopt;
    }
    push.encoding = Encoding(encoding);
    if (push.topic.isEmpty() || push.event.isEmpty()) {
        *fault = QStringLiteral("a user broadcast push without a topic or event");
        return std::nullopt;
    }
    if ((!metadata.isEmpty() && !parsesAsJson(metadata)) ||
        (push.encoding == Encoding::json && !parsesAsJson(push.payload))) {
        *fault = QStringLiteral("a user broadcast push whose JSON does not parse");
        return std::nullopt;
    }
    return push;
}

QByteArray LocalRealtimeUserBroadcast::encodeBroadcast() const
{
    // Both fields came from a push, whose lengths fit a byte.
    const QByteArray topicBytes = topic.toUtf8();
    const QByteArray eventBytes = event.toUtf8();
    QByteArray frame;
    frame.reserve(5 + topicBytes.size() + eventBytes.size() + payload.size());
    frame += char(userBroadcastKind);
    frame += char(quint8(topicBytes.size()));
    frame += char(quint8(eventBytes.size()));
    frame += char(0); // metadata
    frame += char(quint8(encoding));
    frame += topicBytes;
    frame += eventBytes;
    frame += payload;
    return frame;
}

std::optional<LocalRealtimeFrame> LocalRealtimeUserBroadcast::textBroadcast() const
{
    if (encoding == Encoding::binary)
        return std::nullopt;
    Json message = Json::object();
    message["type"] = "broadcast";
    message["event"] = event.toStdString();
    message["payload"] = parseJson(payload);
    return LocalRealtimeFrame::push(topic, broadcastEvent, std::move(message));
}

LocalRealtimeFrame LocalRealtimeUserBroadcast::request() const
{
    LocalRealtimeFrame frame;
    frame.topic = topic;
    frame.event = broadcastEvent;
    frame.ref = textRef(ref);
    frame.joinRef = textRef(joinRef);
    return frame;
}

} // namespace plumora
