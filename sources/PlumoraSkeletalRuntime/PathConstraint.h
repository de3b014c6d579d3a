#pragma once

#include "PlumoraSkeletalRuntime/PathConstraintData.h"
#include "PlumoraSkeletalRuntime/Updatable.h"

#include <vector>

namespace plumora::skeletal {

class Bone;
class Skeleton;
class Slot;

// Lays bones along the path attachment shown by the target slot.
class PathConstraint final : public Updatable {
public:
    PathConstraint(const PathConstraintData& data, Skeleton& skeleton);

    const PathConstraintData& data;
    std::vector<Bone*> bones;
    Slot* target = nullptr;
    float position = 0.0f;
    float spacing = 0.0f;
    float mixRotate = 1.0f;
    float mixX = 1.0f;
    float mixY = 1.0f;
    bool active = false;

    void update(Physics physics) override;
    bool isActive() const override { return active; }
    void setToSetupPose();
};

} // namespace plumora::skeletal
