#include "PlumoraApp/Shop/AccessoryDragPayload.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(AccessoryDragPayload);

QString AccessoryDragPayload::toJsonText() const
{
    return QString::fromStdString(record::encode(*this).dump());
}

std::optional<AccessoryDragPayload> AccessoryDragPayload::firstOfDrop(const QString& text)
{
    try {
        const Json document = parseJson(text.toUtf8());
        if (document.is_array())
            return document.empty() ? std::nullopt
                                    : std::optional(record::decode<AccessoryDragPayload>(document[0]));
        return record::decode<AccessoryDragPayload>(document);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

} // namespace plumora
