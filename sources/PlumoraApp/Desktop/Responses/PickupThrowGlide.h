#pragma once

#include <QString>

#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionSceneModel;

// The airborne clip used when a pack names no jump glide: its first pickup fall, when the scene
// has it, else a clip by its falling or airborne role. `resolution` may be null.
std::optional<QString> pickupThrowGlideAnimationName(const CompanionSceneModel& scene,
                                                     const CompanionAnimationResolution* resolution);

} // namespace plumora
