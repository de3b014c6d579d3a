#pragma once

#include "packgen/CharacterArt.h"
#include "packgen/PackDescription.h"
#include "packgen/SkeletonModel.h"

#include <string>
#include <vector>

namespace plumora::packgen {

// Where the figure's joints sit in the setup pose, in skeleton units (y up, feet on y = 0).
namespace rig {
inline constexpr double hipY = 50;
inline constexpr double legX = 24;
inline constexpr double shoulderX = 50, shoulderY = 70; // on the body
inline constexpr double neckY = 88;                     // head bone on the body
inline constexpr double eyeX = 32, eyeY = 62;           // on the head
inline constexpr double browY = 90;
inline constexpr double mouthY = 36;
inline constexpr double earX = 50, earY = 110;
inline constexpr double armRest = 10; // degrees the arms hang away from the body
} // namespace rig

struct AccessorySkin
{
    std::string skin;   // skin name, e.g. "accessory/hat_party_berry"
    std::string region; // art part it shows
    std::string slot;   // drawing slot
};

// The skins of the description's accessories, one per colour, in catalog order.
std::vector<AccessorySkin> accessorySkins(const PackDescription& description);

// Bones, slots and skins for the drawn parts; animations are added separately.
Skeleton buildCharacterRig(const PackDescription& description, const std::vector<ArtPart>& parts);

} // namespace plumora::packgen
