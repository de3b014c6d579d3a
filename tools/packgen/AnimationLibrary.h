#pragma once

#include "packgen/PackDescription.h"
#include "packgen/SkeletonModel.h"

#include <vector>

namespace plumora::packgen {

// Every clip of the figure, named with the pack's clip prefix. The compact profile leaves out
// the extra variants, reactions and social clips but keeps at least one clip per situation.
std::vector<Clip> buildAnimations(const PackDescription& description);

// Sound cues fired by the clips ("footstep", "land", "hop"), with the sound file each plays.
std::vector<EventDef> animationEvents();

} // namespace plumora::packgen
