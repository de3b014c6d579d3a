#pragma once

#include "PlumoraSkeletalRuntime/PhysicsConstraintData.h"
#include "PlumoraSkeletalRuntime/Updatable.h"

namespace plumora::skeletal {

class Bone;
class Skeleton;

// A spring simulation that makes a bone lag, sway and settle.
class PhysicsConstraint final : public Updatable {
public:
    PhysicsConstraint(const PhysicsConstraintData& data, Skeleton& skeleton);

    const PhysicsConstraintData& data;
    Bone* bone = nullptr;
    float inertia = 1.0f;
    float strength = 100.0f;
    float damping = 1.0f;
    float massInverse = 1.0f;
    float wind = 0.0f;
    float gravity = 0.0f;
    float mix = 1.0f;
    bool active = false;

    void update(Physics physics) override;
    bool isActive() const override { return active; }
    void setToSetupPose();
    // Returns the simulation to rest.
    void reset();
    // Moves or turns the simulation's reference without making the bone swing.
    void translate(float x, float y);
    void rotate(float x, float y, float degrees);
};

} // namespace plumora::skeletal
