#include "packgen/AccessorySets.h"

namespace plumora::packgen {

std::vector<AccessoryDefinition> accessoryDefinitions(const PackDescription& d)
{
    if (!d.accessories)
        return {};
    if (d.accessorySet == AccessorySet::collection)
        return {
            {"top_hat",
             "Top Hat",
             "hat",
             AccessoryShape::topHat,
             {{"ink", "Ink", "#3A3450", "rare", "top_hat_ink", QColor(58, 52, 80)}}},
            {"scarf",
             "Scarf",
             "neck",
             AccessoryShape::scarf,
             {{"plum", "Plum", "#9C6ADE", "uncommon", "scarf_plum", QColor(156, 106, 222)}}},
            {"lotus_flower",
             "Lotus Flower",
             "hat",
             AccessoryShape::lotus,
             {{"blush", "Blush", "#F59CC4", "epic", "lotus_flower_blush", QColor(245, 156, 196)}}},
        };
    if (d.accessorySet == AccessorySet::capybara)
        return {
            {"striped_scarf",
             "Striped Scarf",
             "neck",
             AccessoryShape::scarf,
             {{"cherry", "Cherry", "#D94F4F", "uncommon", "striped_scarf_cherry", QColor(217, 79, 79)}}},
            {"sunglasses",
             "Sunglasses",
             "face",
             AccessoryShape::sunglasses,
             {{"night", "Night", "#2A2633", "rare", "sunglasses_night", QColor(42, 38, 51)}}},
            {"banana_hat",
             "Banana Hat",
             "hat",
             AccessoryShape::bananaHat,
             {{"ripe", "Ripe", "#F5D04A", "rare", "banana_hat_ripe", QColor(245, 208, 74)}}},
        };
    return {
        {"party_hat",
         "Party Hat",
         "hat",
         AccessoryShape::partyHat,
         {{"berry", "Berry", "#E85C8C", "common", "hat_party_berry", QColor(232, 92, 140)},
          {"sky", "Sky", "#60A0EC", "rare", "hat_party_sky", QColor(96, 160, 236)}}},
        {"knit_scarf",
         "Knit Scarf",
         "neck",
         AccessoryShape::scarf,
         {{"moss", "Moss", "#70B068", "uncommon", "scarf_knit_moss", QColor(112, 176, 104)},
          {"sunset", "Sunset", "#F08C46", "epic", "scarf_knit_sunset", QColor(240, 140, 70)}}},
    };
}

bool carriesEyewear(const PackDescription& d)
{
    for (const AccessoryDefinition& accessory : accessoryDefinitions(d))
        if (accessory.slot == "face")
            return true;
    return false;
}

} // namespace plumora::packgen
