#pragma once

#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/PhysicsConstraint.h"

#include <string>

namespace plumora::skeletal::testing {

// A one-bone physics fixture whose bone hangs from "parent". Angles and heights are read as the
// editor shows them (y up), whichever way the world's y runs.
struct PhysicsRig
{
    explicit PhysicsRig(const std::string& fixture) : loaded(loadFixture(fixture)), skeleton(*loaded.skeleton)
    {
    }

    Bone& bone(const char* name) const { return loaded.bone(name); }
    PhysicsConstraint& constraint(const char* name) const { return *skeleton.findPhysicsConstraint(name); }

    // One displayed frame of `seconds`: the parent moves by (dx, dy) and turns by `degrees` first.
    void frame(float seconds, float dx = 0.0f, float dy = 0.0f, float degrees = 0.0f)
    {
        Bone& parent = bone("parent");
        parent.x += dx;
        parent.y += dy;
        parent.rotation += degrees;
        skeleton.update(seconds);
        skeleton.markPoseChanged();
        skeleton.updateWorldTransform(Physics::update);
    }

    bool yDown() const { return skeleton.data().yDown; }
    float angle(const char* name) const
    {
        const Bone& b = bone(name);
        return atan2Deg(yDown() ? -b.c : b.c, b.a);
    }
    float height(const char* name) const { return yDown() ? -bone(name).worldY : bone(name).worldY; }
    // Where the bone's tip is shown, for a bone of `length`.
    float tipX(const char* name, float length) const { return bone(name).worldX + length * bone(name).a; }
    float tipHeight(const char* name, float length) const
    {
        return height(name) + length * (yDown() ? -bone(name).c : bone(name).c);
    }

    LoadedSkeleton loaded;
    Skeleton& skeleton;
};

inline constexpr float kSixtieth = 1.0f / 60.0f;

} // namespace plumora::skeletal::testing
