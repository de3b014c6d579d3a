#pragma once

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <QStringView>

#include <algorithm>

namespace plumora::testing {

// Whether the feature behind the registered layer `name` of `place` says it is present, whatever
// else its place needs to mount it.
inline bool registeredLayerPresent(const OverlayLayerRegistry& layers, OverlayLayerPlace place,
                                   QStringView name)
{
    const auto rows = layers.rows(place);
    return std::any_of(rows.begin(), rows.end(), [name](const OverlayLayerRegistry::Row& row) {
        return row.layer.name == name && row.present;
    });
}

} // namespace plumora::testing
