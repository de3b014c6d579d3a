#include "PlumoraApp/Rendering/Scene/NativeSpineFacingCounterFlip.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <cmath>

namespace plumora {

namespace {

constexpr float kFacingPi = 3.1415925f;
constexpr float kFacingEpsilon = 0.00001f;

} // namespace

std::vector<NativeSpineFacingCounterFlip::Group>
NativeSpineFacingCounterFlip::collectGroups(skeletal::Skeleton& skeleton)
{
    using skeletal::Inherit;
    std::vector<Group> groups;
    for (const auto& owned : skeleton.bones) {
        skeletal::Bone* bone = owned.get();
        if (bone->data.inherit != Inherit::noScaleOrReflection)
            continue;
        bool insideAnotherGroup = false;
        for (const skeletal::Bone* ancestor = bone->parent; ancestor; ancestor = ancestor->parent)
            insideAnotherGroup = insideAnotherGroup || ancestor->data.inherit == Inherit::noScaleOrReflection;
        if (insideAnotherGroup)
            continue;

        Group group;
        std::vector<skeletal::Bone*> stack{bone};
        while (!stack.empty()) {
            skeletal::Bone* next = stack.back();
            stack.pop_back();
            group.bones.push_back(next);
            for (skeletal::Bone* child : next->children)
                stack.push_back(child);
        }

        if (bone->parent) {
            std::vector<const skeletal::BoneData*> chain;
            for (const skeletal::Bone* ancestor = bone->parent; ancestor; ancestor = ancestor->parent)
                chain.push_back(&ancestor->data);
            float vx = 0.0f;
            float vy = 1.0f;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const skeletal::BoneData& d = **it;
                const float rx = (d.rotation + d.shearX) * kFacingPi / 180.0f;
                const float ry = (d.rotation + 90.0f + d.shearY) * kFacingPi / 180.0f;
                const float la = std::cos(rx) * d.scaleX;
                const float lb = std::cos(ry) * d.scaleY;
                const float lc = std::sin(rx) * d.scaleX;
                const float ld = std::sin(ry) * d.scaleY;
                const float x = ld * vx + lb * vy;
                const float y = lc * vx + la * vy;
                vx = x;
                vy = y;
            }
            const float length = std::hypot(vx, vy);
            if (length > kFacingEpsilon)
                group.parentRestVertical = std::array<float, 2>{-vx / length, vy / length};
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

void NativeSpineFacingCounterFlip::apply(skeletal::Skeleton& skeleton, float facingScaleX)
{
    if (!(facingScaleX < 0))
        return;
    if (!m_groups)
        m_groups = collectGroups(skeleton);
    for (const Group& group : *m_groups) {
        if (group.bones.empty())
            continue;
        const skeletal::Bone& root = *group.bones.front();
        float ux = 0.0f;
        float uy = 1.0f;
        if (group.parentRestVertical && root.parent) {
            const skeletal::Bone& p = *root.parent;
            const auto [vx, vy] = *group.parentRestVertical;
            const float x = p.a * vx + p.b * vy;
            const float y = p.c * vx + p.d * vy;
            const float length = std::hypot(x, y);
            if (length > kFacingEpsilon) {
                ux = x / length;
                uy = y / length;
            }
        }
        // Mirror across the line through the root along u: R = I - 2·m·mᵀ with the normal m.
        const float mx = uy;
        const float my = -ux;
        const float r00 = 1.0f - 2.0f * mx * mx;
        const float r01 = -2.0f * mx * my;
        const float r11 = 1.0f - 2.0f * my * my;
        const float p0x = root.worldX;
        const float p0y = root.worldY;
        // Written in place, not through setWorldTransform: marking the pose changed would make
        // every later frame recompute it.
        for (skeletal::Bone* bone : group.bones) {
            const float a = bone->a;
            const float b = bone->b;
            const float c = bone->c;
            const float d = bone->d;
            bone->a = r00 * a + r01 * c;
            bone->b = r00 * b + r01 * d;
            bone->c = r01 * a + r11 * c;
            bone->d = r01 * b + r11 * d;
            const float along = (bone->worldX - p0x) * mx + (bone->worldY - p0y) * my;
            bone->worldX -= 2.0f * along * mx;
            bone->worldY -= 2.0f * along * my;
        }
    }
}

} // namespace plumora
