#include "PlumoraApp/Menu/Pages/Inventory/AccessoryTileLook.h"

#include "PlumoraApp/Shop/AccessoryHexColor.h"

namespace plumora::AccessoryTileLook {

QColor haloColor(std::optional<CompanionAccessoryRarity> rarity)
{
    switch (rarity.value_or(CompanionAccessoryRarity::common)) {
    case CompanionAccessoryRarity::common:
        return QColor::fromRgbF(0.62f, 0.62f, 0.66f);
    case CompanionAccessoryRarity::uncommon:
        return QColor::fromRgbF(0.36f, 0.78f, 0.45f);
    case CompanionAccessoryRarity::rare:
        return QColor::fromRgbF(0.34f, 0.62f, 0.95f);
    case CompanionAccessoryRarity::epic:
        return QColor::fromRgbF(0.66f, 0.40f, 0.92f);
    case CompanionAccessoryRarity::legendary:
        return QColor::fromRgbF(0.96f, 0.78f, 0.30f);
    case CompanionAccessoryRarity::mythic:
        return QColor::fromRgbF(0.96f, 0.55f, 0.20f);
    }
    return {};
}

std::vector<int> dotRowLengths(int variationCount)
{
    if (variationCount < 2)
        return {};
    if (variationCount < 7)
        return {variationCount};
    const int first = (variationCount + 1) / 2;
    return {first, variationCount - first};
}

QString hoverKey(const QString& packID, const QString& accessoryID)
{
    return QStringLiteral("catalog-accessory-") + packID + u'-' + accessoryID;
}

QColor swatchColor(const QString& hex)
{
    return colorFromHex(hex).value_or(QColor::fromRgbF(1, 1, 1, 0.5f));
}

} // namespace plumora::AccessoryTileLook
