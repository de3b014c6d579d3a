#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QString>

#include <optional>

namespace plumora {

// What a dragged accessory tile carries to the figure: one JSON object with the three IDs, all
// required strings.
struct AccessoryDragPayload
{
    QString packID;
    QString accessoryID;
    QString variationID;

    bool operator==(const AccessoryDragPayload&) const = default;
    static constexpr auto jsonFields()
    {
        using P = AccessoryDragPayload;
        return std::tuple{record::field("packID", &P::packID), record::field("accessoryID", &P::accessoryID),
                          record::field("variationID", &P::variationID)};
    }

    // The drag's data, compact JSON text.
    QString toJsonText() const;
    // The first payload of a drop: an object, or the first object of an array of them. None for
    // text that is not JSON, an empty array or a payload missing an ID.
    static std::optional<AccessoryDragPayload> firstOfDrop(const QString& text);
};
PLUMORA_JSON_RECORD_EXTERN(AccessoryDragPayload);

} // namespace plumora
