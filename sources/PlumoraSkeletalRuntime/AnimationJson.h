#pragma once

#include <nlohmann/json_fwd.hpp>

namespace plumora::skeletal {

class SkeletonData;

// Reads the "animations" object of skeleton JSON into data.animations. Bones, slots, skins,
// events and constraints must be read already. Throws SkeletalDataError for anything unusable.
void readAnimations(const nlohmann::json& animations, SkeletonData& data);

} // namespace plumora::skeletal
