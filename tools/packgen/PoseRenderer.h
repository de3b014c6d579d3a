#pragma once

#include "packgen/AtlasPacker.h"
#include "packgen/SkeletonModel.h"

#include <QImage>

#include <string>

namespace plumora::packgen {

// Draws the skeleton in its setup pose, or posed by one clip at one time, from the packed atlas.
// This is a preview drawer for the generator's own output (rotation, translation and scale with
// normal inheritance, region attachments, slot alpha); it is not a general runtime.
class PoseRenderer {
public:
    PoseRenderer(const Skeleton& skeleton, const Atlas& atlas);

    // A square picture of `size` pixels with the figure centred on a transparent background.
    // `skin` names a skin worn over the default one (an accessory), or is empty.
    QImage render(int size, const std::string& clipName = {}, double time = 0, const std::string& skin = {}) const;

private:
    const Skeleton& m_skeleton;
    const Atlas& m_atlas;
};

} // namespace plumora::packgen
