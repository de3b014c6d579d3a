#pragma once

#include "packgen/PackDescription.h"
#include "packgen/SkeletonModel.h"

#include <vector>

namespace plumora::packgen {

// The authored desktop activities of the description's activity family, named as the family's
// activity tables name them ("zuva_reading_A_phase1", "..._phase2_loop", "..._phase2_flip",
// "..._phase3"): each an entry into a seated pose, its loops and variations, and an exit back to
// standing. Empty for a description without a family.
std::vector<Clip> buildFamilyActivityClips(const PackDescription& description);

// The families the generator knows.
bool isKnownActivityFamily(const std::string& family);

} // namespace plumora::packgen
