#pragma once

#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace plumora::AccessoryTileLook {

// The tint of a tile by its variation's rarity; common without a variation.
QColor haloColor(std::optional<CompanionAccessoryRarity> rarity);
// How many colour dots each row holds: one row below seven variations, else two with the
// larger half first (7 → 4 + 3). No rows for fewer than two variations: one colour needs no choice.
std::vector<int> dotRowLengths(int variationCount);
// The surface's hover key of a tile; two packs sharing an accessory ID get different keys.
QString hoverKey(const QString& packID, const QString& accessoryID);
// A swatch whose hex text is not a colour shows white at half opacity.
QColor swatchColor(const QString& hex);

} // namespace plumora::AccessoryTileLook
