#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeTiles.h"

namespace plumora {

DeveloperRuntimeTile developerRuntimeTile(int index, bool reactionAudit)
{
    const DeveloperRuntimeTileRow& row = developerRuntimeTiles.at(std::size_t(index));
    if (row.action == DeveloperRuntimeAction::surpriseOrReact && reactionAudit)
        return {QStringLiteral("theatermasks"),
                QStringLiteral("React"),
                QStringLiteral("Cycle reactions"),
                {},
                index};
    return {QString::fromLatin1(row.icon), QString::fromUtf8(row.label), QString::fromUtf8(row.caption),
            QString::fromLatin1(row.identifier), index};
}

} // namespace plumora
