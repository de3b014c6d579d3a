#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"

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

} // namespace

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

QString LocalRealtimeFrame::encode() const
{
    Json message = Json::object();
    message["topic"] = topic.toStdString();
    message["event"] = event.toStdString();
    message["payload"] = payload;
    message["ref"] = ref;
    message["join_ref"] = joinRef;
    return QString::fromStdString(message.dump());
}

std::optional<LocalRealtimeFrame> LocalRealtimeFrame::parse(const QString& text, QString* fault,
                                                            LocalRealtimeFrame* partial)
{
    Json message;
    try {
        message = parseJson(text.toUtf8());
    } catch (const DecodeError&) {
        *fault = QStringLiteral("a message that is not JSON");
        return std::nullopt;
    }
    if (!message.is_object()) {
        *fault = QStringLiteral("a message that is not a JSON object");
        return std::nullopt;
    }
    LocalRealtimeFrame frame;
    frame.topic = localRealtimeText(message, "topic");
    frame.event = localRealtimeText(message, "event");
    if (const auto ref = message.find("ref"); ref != message.end() && (ref->is_string() || ref->is_number()))
        frame.ref = *ref;
    if (const auto joinRef = message.find("join_ref");
        joinRef != message.end() && (joinRef->is_string() || joinRef->is_number()))
        frame.joinRef = *joinRef;
    if (const auto payload = message.find("payload"); payload != message.end() && payload->is_object())
        frame.payload = *payload;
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
