#pragma once

// UUIDs in JSON as their lower-case text without braces ("1b4e28ba-2fa1-11d2-883f-0016d3cca427").

#include "PlumoraAppSupport/Json.h"

#include <QUuid>

namespace nlohmann {

template <>
struct adl_serializer<QUuid>
{
    static void to_json(json& json, const QUuid& value) { json = value.toString(QUuid::WithoutBraces).toStdString(); }
    static void from_json(const json& json, QUuid& value)
    {
        if (!json.is_string())
            throw plumora::JsonDecodeError({}, "expected a UUID string");
        const auto& text = json.get_ref<const std::string&>();
        const QUuid parsed = QUuid::fromString(QString::fromStdString(text));
        // fromString answers the nil UUID for text it cannot read, so only the nil text itself may give it.
        if (parsed.isNull() && text != "00000000-0000-0000-0000-000000000000")
            throw plumora::JsonDecodeError({}, "invalid UUID \"" + text + "\"");
        value = parsed;
    }
};

} // namespace nlohmann
