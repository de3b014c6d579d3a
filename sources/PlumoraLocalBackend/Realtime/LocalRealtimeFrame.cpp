#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"

#include <QRegularExpression>

namespace plumora {

namespace {

QString realtimeRefText(const Json& ref)
{
    if (ref.is_string())
        return QString::fromStdString(ref.get<std::string>());
    // Some clients count refs as numbers; the text form is what they are compared by.
    if (ref.is_number_integer())
        return QString::number(ref.get<long long>());
    return {};
}

// A ref as a client may send it: text, a number, or null (none).
Json realtimeRef(const Json& value)
{
    return value.is_string() || value.is_number() ? value : Json();
}

} // namespace

std::optional<LocalRealtimeVersion> localRealtimeVersion(const QString& vsn)
{
    if (vsn.isNull())
        return LocalRealtimeVersion::objects;
    static const QRegularExpression form(QStringLiteral("^([12])\\.0\\.\\d{1,6}$"));
    const QRegularExpressionMatch match = form.match(vsn);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) == QLatin1String("1") ? LocalRealtimeVersion::objects
                                                   : LocalRealtimeVersion::arrays;
}

QString localRealtimeText(const Json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

QString LocalRealtimeFrame::refText() const
{
    return realtimeRefText(ref);
}

QString LocalRealtimeFrame::joinRefText() const
{
    return realtimeRefText(joinRef);
}

QString LocalRealtimeFrame::encode(LocalRealtimeVersion version) const
{
    if (version == LocalRealtimeVersion::arrays)
        return QString::fromStdString(
            Json::array({joinRef, ref, topic.toStdString(), event.toStdString(), payload}).dump());
    Json message = Json::object();
    message["topic"] = topic.toStdString();
    message["event"] = event.toStdString();
    message["payload"] = payload;
    message["ref"] = ref;
    message["join_ref"] = joinRef;
    return QString::fromStdString(message.dump());
}

std::optional<LocalRealtimeFrame> LocalRealtimeFrame::parse(const QString& text, LocalRealtimeVersion version,
                                                            QString* fault, LocalRealtimeFrame* partial)
{
    Json message;
    try {
        message = parseJson(text.toUtf8());
    } catch (const DecodeError&) {
        *fault = QStringLiteral("a message that is not JSON");
        return std::nullopt;
    }
    LocalRealtimeFrame frame;
    Json payload;
    if (version == LocalRealtimeVersion::arrays) {
        if (!message.is_array() || message.size() < 5) {
            *fault = QStringLiteral("a message that is not an array of five");
            return std::nullopt;
        }
        frame.joinRef = realtimeRef(message[0]);
        frame.ref = realtimeRef(message[1]);
        frame.topic =
            message[2].is_string() ? QString::fromStdString(message[2].get<std::string>()) : QString();
        frame.event =
            message[3].is_string() ? QString::fromStdString(message[3].get<std::string>()) : QString();
        payload = message[4];
    } else {
        if (!message.is_object()) {
            *fault = QStringLiteral("a message that is not a JSON object");
            return std::nullopt;
        }
        frame.topic = localRealtimeText(message, "topic");
        frame.event = localRealtimeText(message, "event");
        frame.ref = realtimeRef(message.value("ref", Json()));
        frame.joinRef = realtimeRef(message.value("join_ref", Json()));
        payload = message.value("payload", Json());
    }
    if (payload.is_object())
        frame.payload = std::move(payload);
    if (frame.topic.isEmpty() || frame.event.isEmpty()) {
        *fault = QStringLiteral("a message without a topic or event");
        *partial = std::move(frame);
        return std::nullopt;
    }
    return frame;
}

LocalRealtimeFrame LocalRealtimeFrame::reply(const LocalRealtimeFrame& request, bool ok, Json response)
{
    LocalRealtimeFrame frame;
    frame.topic = request.topic;
    frame.event = QStringLiteral("phx_reply");
    frame.payload = Json::object();
    frame.payload["status"] = ok ? "ok" : "error";
    frame.payload["response"] = std::move(response);
    frame.ref = request.ref;
    frame.joinRef = request.joinRef;
    return frame;
}

LocalRealtimeFrame LocalRealtimeFrame::refusal(const LocalRealtimeFrame& request, const QString& reason)
{
    Json response = Json::object();
    response["reason"] = reason.toStdString();
    return reply(request, false, std::move(response));
}

LocalRealtimeFrame LocalRealtimeFrame::push(const QString& topic, const QString& event, Json payload,
                                            const QString& joinRef)
{
    LocalRealtimeFrame frame;
    frame.topic = topic;
    frame.event = event;
    frame.payload = std::move(payload);
    if (!joinRef.isEmpty())
        frame.joinRef = joinRef.toStdString();
    return frame;
}

} // namespace plumora
