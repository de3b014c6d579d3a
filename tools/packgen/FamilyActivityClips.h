#pragma once

#include "packgen/PackDescription.h"
#include "packgen/SkeletonModel.h"

#include <vector>

namespace plumora::packgen {

// The authored desktop activities of the description's activity family, named as the family's
// activity tables name them ("zuva_reading_A_phase1", "..._phase2_loop", "..._phase2_flip",
// "..._phase3"): each an entry into a seated pose, its loops and variations, and an exit back to
// standing; the family's one-shot activities and its special events. Empty for a description
// without a family.
std::vector<Clip> buildFamilyActivityClips(const PackDescription& description);

// A special event of the family, listed in the manifest beside the generic ones.
struct FamilySpecialEvent
{
    const char* bare; // the clip's name without the pack prefix
    double weight;
};
std::vector<FamilySpecialEvent> familySpecialEvents(const PackDescription& description);

// The families the generator knows.
bool isKnownActivityFamily(const std::string& family);

} // namespace plumora::packgen
