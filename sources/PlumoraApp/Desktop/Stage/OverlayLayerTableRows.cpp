#include "PlumoraApp/Desktop/Stage/OverlayLayerTableRows.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageLayerNames.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <algorithm>
#include <numeric>

namespace plumora::OverlayLayerTableRows {

QVariantMap registered(const OverlayLayerRegistration& layer)
{
    return {{QStringLiteral("slot"), layer.name},
            {QStringLiteral("z"), layer.zIndex.value_or(0)},
            {QStringLiteral("hits"), DesktopStageLayerNames::hits(layer.hits)},
            {QStringLiteral("owner"), layer.owner},
            {QStringLiteral("file"), layer.file},
            {QStringLiteral("model"), QVariant::fromValue(layer.model)}};
}

QVariantList inListOrder(const std::vector<Numbered>& rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return OverlayLayerOrder::listNumberBefore(rows[a].listNumber, rows[b].listNumber);
    });
    QVariantList table;
    for (std::size_t index : order)
        table.append(rows[index].row);
    return table;
}

} // namespace plumora::OverlayLayerTableRows
