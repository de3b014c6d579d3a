#pragma once

#include "packgen/PackDescription.h"

#include <QColor>

#include <string>
#include <vector>

namespace plumora::packgen {

// The onboarding's cloud riders of the zuva family: four more of the family, each a base skin
// named with "00_" in the figure's own skeleton (recoloured body, head, arms, legs and ears), and
// the props they wear as skins of their own (a flower, a hat, a sprout, sunglasses, a top hat).

enum class RiderPropShape { flower, partyHat, sprout, sunglasses, topHat };

struct RiderLook
{
    std::string skin;       // "00_female"
    double hueShift = 0;    // degrees turned on the colour wheel from the figure's own colours
    double saturation = 1;  // factor on the body colour's saturation
    double lightness = 100; // QColor::lighter/darker factor: above 100 lighter, below darker
};

struct RiderProp
{
    std::string skin; // "sakura_flower"
    RiderPropShape shape;
    QColor colour;
};

// Empty for a pack of any other family.
std::vector<RiderLook> riderLooks(const PackDescription& description);
std::vector<RiderProp> riderProps(const PackDescription& description);

// The atlas region of a rider's recoloured part ("00_female" and "head" give "00_female_head")
// and of a prop ("rider_sakura_flower").
std::string riderPartRegion(const RiderLook& look, const std::string& part);
std::string riderPropRegion(const RiderProp& prop);

// The figure's parts a rider look recolours, drawn by the figure's own drawing.
inline const std::vector<std::string>& riderRecolouredParts()
{
    static const std::vector<std::string> parts{"ear", "leg", "body", "arm", "head"};
    return parts;
}

// The zuva family's ear slots are lettered, so a rider whose hat covers its ears hides them.
inline constexpr auto letteredEarSlotL = "earA";
inline constexpr auto letteredEarSlotR = "earB";

// A palette turned to a rider's look.
Palette riderPalette(const Palette& palette, const RiderLook& look);

} // namespace plumora::packgen
