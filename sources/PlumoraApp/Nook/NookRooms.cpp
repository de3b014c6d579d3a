#include "PlumoraApp/Nook/NookRooms.h"

namespace plumora::NookRooms {

QString furnitureFolder(const QString& sceneID)
{
    return QStringLiteral("NookScenes/") + sceneID + QStringLiteral("/furniture");
}

PlumoraNookFurnitureItem item(const QString& id, const QString& title, PlumoraNookFurnitureKind kind,
                              const QString& folder)
{
    return {.id = id, .title = title, .kind = kind, .asset = {id, folder}, .assetBySide = {}};
}

PlumoraNookScene plainScene(const QString& id, const QString& title, const QString& subtitle,
                            const QString& artName, PlumoraNookPoint companionAnchor)
{
    const PlumoraNookResource art{artName, QStringLiteral("Nooks")};
    return {.id = id,
            .title = title,
            .subtitle = subtitle,
            .background = art,
            .preview = art,
            .companionAnchor = {.anchor = companionAnchor, .size = {0.15, 0.36}, .zIndex = 42},
            .furnitureItems = {},
            .slotList = {},
            .defaultPlacements = {},
            .fixedDecorations = {},
            .perSideUniqueness = false,
            .rendersAssetsAtAuthoredScale = false};
}

} // namespace plumora::NookRooms
