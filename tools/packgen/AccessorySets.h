#pragma once

#include "packgen/PackDescription.h"

#include <QColor>

#include <string>
#include <vector>

namespace plumora::packgen {

enum class AccessoryShape { partyHat, topHat, lotus, scarf, sunglasses, bananaHat };

// One colour of an accessory: its catalog variation and the atlas region and skin it is drawn
// as ("accessory/<region>").
struct AccessoryLook
{
    std::string variationID;
    std::string displayName;
    std::string swatch; // "#rrggbb"
    std::string rarity;
    std::string region;
    QColor colour;
};

// One accessory of the pack's catalog. Hats sit in the "hat" slot and drawing slot, neckwear in
// the "neck" slot and the "scarf" drawing slot, eyewear in the "face" slot and the "glasses"
// drawing slot.
struct AccessoryDefinition
{
    std::string id;
    std::string displayName;
    std::string slot;
    AccessoryShape shape;
    std::vector<AccessoryLook> looks;
};

// The accessories the description's set holds, in catalog order; empty without accessories.
// The collection set's ids are the ones the app collects piece by piece.
std::vector<AccessoryDefinition> accessoryDefinitions(const PackDescription& description);

// The drawing slot an accessory of a catalog slot is drawn in.
inline std::string accessoryDrawingSlot(const std::string& catalogSlot)
{
    return catalogSlot == "hat" ? "hat" : catalogSlot == "face" ? "glasses" : "scarf";
}
// Whether any of the description's accessories is eyewear (and the rig needs its drawing slot).
bool carriesEyewear(const PackDescription& description);

} // namespace plumora::packgen
