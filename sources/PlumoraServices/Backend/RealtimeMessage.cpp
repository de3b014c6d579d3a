#include "PlumoraServices/Backend/RealtimeMessage.h"

namespace plumora {

QString realtimeText(const Json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

RealtimeMessage RealtimeMessage::decode(QByteArrayView text)
{
    const Json message = parseJson(std::string_view(text.data(), std::size_t(text.size())));
    requireObject(message);
    RealtimeMessage decoded;
    decoded.topic = realtimeText(message, "topic");
    decoded.event = realtimeText(message, "event");
    decoded.ref = realtimeText(message, "ref");
    decoded.joinRef = realtimeText(message, "join_ref");
    if (const auto payload = message.find("payload"); payload != message.end())
        decoded.payload = *payload;
    return decoded;
}

} // namespace plumora
