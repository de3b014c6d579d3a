#pragma once

#include "packgen/CharacterArt.h"
#include "packgen/PackDescription.h"
#include "packgen/SkeletonModel.h"

#include <vector>

namespace plumora::packgen {

// The bucket the figure holds while it watches with popcorn: a slot of its own in the left paw,
// empty in the setup pose, which the popcorn clips fill.
inline constexpr const char* popcornBucketSlot = "prop_popcorn";

// A striped paper bucket heaped with popcorn, in the figure's outline and shading.
ArtPart drawPopcornBucket(const PackDescription& description);

// Adds the bucket's slot (drawn under the arms, so the paw grips it) and its attachment.
void addPopcornBucket(Skeleton& rig, const std::vector<ArtPart>& parts);

// Shows the bucket from the clip's start; the slot goes back to empty when the next clip starts.
void holdPopcornBucket(Clip& clip);

// Shows the bucket from the clip's start and puts it away at the clip's end.
void putAwayPopcornBucket(Clip& clip);

} // namespace plumora::packgen
