#pragma once

#include "packgen/PackDescription.h"

#include <QImage>

#include <string>
#include <vector>

namespace plumora::packgen {

// One drawn part of the figure: the atlas region of the same name, and its size in skeleton
// units (the image is textureScale times larger).
struct ArtPart
{
    std::string name;
    QImage image;
    double width = 0;
    double height = 0;
};

// The mouth shapes drawn for lip sync, in the order the manifest lists them.
const std::vector<std::string>& mouthShapeNames();

// Draws every part the rig uses for this description, in a fixed order.
std::vector<ArtPart> drawCharacterParts(const PackDescription& description);

// The cloud riders' recoloured parts and props (see RiderSkins.h), among the parts above.
std::vector<ArtPart> drawRiderParts(const PackDescription& description);

} // namespace plumora::packgen
