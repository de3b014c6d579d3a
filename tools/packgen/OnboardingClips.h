#pragma once

#include "packgen/PackDescription.h"
#include "packgen/SkeletonModel.h"

#include <vector>

namespace plumora::packgen {

// The first-run onboarding's scripted clips of the description's family, named as the beats
// name them: for "zuva" the companion asleep on its cloud and in its fall, dozing on the floor,
// grumbling at the first tap and waking at the second ("zuva_onboarding_…"), the cloud riders'
// loops ("zuva_onboarding_cloud_reading", …) and the greeting's layered poses
// ("zuva_1_body_looking_user", "zuva_2_right_hand_on_chin", "zuva_3_reaction_scared"). Empty for
// any other family.
std::vector<Clip> buildOnboardingClips(const PackDescription& description);

// For "doru": the crash-in ("doru_onboarding_appear"), the glitch, the aura walk and the closing
// gag, the layered poses' bases and overlays ("doru_0_idle_A", "doru_1_body_looking_user",
// "doru_3_head_scratch_left", …) and the whole-figure one-shots the script plays ("doru_idle_E",
// "doru_idle_G", "doru_tired_A", "doru_dancing_A").
std::vector<Clip> buildDoruOnboardingClips(const PackDescription& description);

// For a pack of the zuva family with an id of its own: the pack's own clips the beats play under
// the family's name ("zuva_0_idle_A", "zuva_happy_A"), copied from `clips`. Empty otherwise.
std::vector<Clip> familyNamedCopies(const PackDescription& description, const std::vector<Clip>& clips);

} // namespace plumora::packgen
