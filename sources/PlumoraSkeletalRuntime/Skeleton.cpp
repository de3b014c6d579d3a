#include "PlumoraSkeletalRuntime/Skeleton.h"

#include "PlumoraSkeletalRuntime/PathAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/Skin.h"

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {

Skeleton::Skeleton(const SkeletonData& data) : m_data(data)
{
    bones.reserve(data.bones.size());
    for (const auto& boneData : data.bones) {
        Bone* parent =
            boneData->parent ? bones[static_cast<std::size_t>(boneData->parent->index)].get() : nullptr;
        auto bone = std::make_unique<Bone>(*boneData, *this, parent);
        if (parent) {
            parent->children.push_back(bone.get());
        }
        bones.push_back(std::move(bone));
    }
    slotList.reserve(data.slotList.size());
    drawOrder.reserve(data.slotList.size());
    for (const auto& slotData : data.slotList) {
        auto& bone = *bones[static_cast<std::size_t>(slotData->boneData->index)];
        slotList.push_back(std::make_unique<Slot>(*slotData, bone));
        drawOrder.push_back(slotList.back().get());
    }
    for (const auto& constraintData : data.ikConstraints) {
        ikConstraints.push_back(std::make_unique<IkConstraint>(*constraintData, *this));
    }
    for (const auto& constraintData : data.transformConstraints) {
        transformConstraints.push_back(std::make_unique<TransformConstraint>(*constraintData, *this));
    }
    for (const auto& constraintData : data.pathConstraints) {
        pathConstraints.push_back(std::make_unique<PathConstraint>(*constraintData, *this));
    }
    for (const auto& constraintData : data.physicsConstraints) {
        physicsConstraints.push_back(std::make_unique<PhysicsConstraint>(*constraintData, *this));
    }
    updateCache();
}

Skeleton::~Skeleton() = default;

void Skeleton::update(float delta)
{
    if (delta != 0.0f) {
        time += delta;
        markPoseChanged();
    }
}

void Skeleton::updateCache()
{
    m_updateCache.clear();
    for (auto& bone : bones) {
        bone->sorted = bone->data.skinRequired;
        bone->active = !bone->sorted;
    }
    if (m_skin) {
        for (const auto* boneData : m_skin->bones) {
            for (Bone* bone = bones[static_cast<std::size_t>(boneData->index)].get(); bone;
                 bone = bone->parent) {
                bone->sorted = false;
                bone->active = true;
            }
        }
    }

    struct Ordered
    {
        int order;
        int kind;
        std::size_t index;
    };
    std::vector<Ordered> constraints;
    for (std::size_t i = 0; i < ikConstraints.size(); ++i) {
        constraints.push_back({ikConstraints[i]->data.order, 0, i});
    }
    for (std::size_t i = 0; i < transformConstraints.size(); ++i) {
        constraints.push_back({transformConstraints[i]->data.order, 1, i});
    }
    for (std::size_t i = 0; i < pathConstraints.size(); ++i) {
        constraints.push_back({pathConstraints[i]->data.order, 2, i});
    }
    for (std::size_t i = 0; i < physicsConstraints.size(); ++i) {
        constraints.push_back({physicsConstraints[i]->data.order, 3, i});
    }
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const Ordered& left, const Ordered& right) { return left.order < right.order; });
    for (const auto& entry : constraints) {
        switch (entry.kind) {
        case 0:
            sortIkConstraint(*ikConstraints[entry.index]);
            break;
        case 1:
            sortTransformConstraint(*transformConstraints[entry.index]);
            break;
        case 2:
            sortPathConstraint(*pathConstraints[entry.index]);
            break;
        default:
            sortPhysicsConstraint(*physicsConstraints[entry.index]);
            break;
        }
    }
    for (auto& bone : bones) {
        sortBone(*bone);
    }
    markPoseChanged();
}

namespace {

bool skinAllows(const Skin* skin, const ConstraintData& data)
{
    if (!data.skinRequired) {
        return true;
    }
    return skin &&
           std::find(skin->constraints.begin(), skin->constraints.end(), &data) != skin->constraints.end();
}

} // namespace

void Skeleton::sortIkConstraint(IkConstraint& constraint)
{
    constraint.active = constraint.target && constraint.target->active &&
                        skinAllows(m_skin, constraint.data) && !constraint.bones.empty();
    if (!constraint.active) {
        return;
    }
    sortBone(*constraint.target);
    Bone& parent = *constraint.bones.front();
    sortBone(parent);
    if (constraint.bones.size() == 1) {
        m_updateCache.push_back(&constraint);
        sortReset(parent.children);
    } else {
        Bone& child = *constraint.bones.back();
        sortBone(child);
        m_updateCache.push_back(&constraint);
        sortReset(parent.children);
        child.sorted = true;
    }
}

void Skeleton::sortTransformConstraint(TransformConstraint& constraint)
{
    constraint.active = constraint.target && constraint.target->active && skinAllows(m_skin, constraint.data);
    if (!constraint.active) {
        return;
    }
    sortBone(*constraint.target);
    cacheConstraintOverBones(constraint, constraint.bones);
}

void Skeleton::cacheConstraintOverBones(Updatable& constraint, const std::vector<Bone*>& bones)
{
    // The constrained bones come before the constraint, and their descendants after it.
    for (Bone* bone : bones) {
        sortBone(*bone);
    }
    m_updateCache.push_back(&constraint);
    for (Bone* bone : bones) {
        sortReset(bone->children);
    }
    for (Bone* bone : bones) {
        bone->sorted = true;
    }
}

void Skeleton::sortPathConstraint(PathConstraint& constraint)
{
    constraint.active =
        constraint.target && constraint.target->bone.active && skinAllows(m_skin, constraint.data);
    if (!constraint.active) {
        return;
    }
    Slot& slot = *constraint.target;
    const int slotIndex = slot.data.index;
    Bone& slotBone = slot.bone;
    if (m_skin) {
        sortPathConstraintAttachment(*m_skin, slotIndex, slotBone);
    }
    if (m_data.defaultSkin && m_data.defaultSkin != m_skin) {
        sortPathConstraintAttachment(*m_data.defaultSkin, slotIndex, slotBone);
    }
    sortPathConstraintAttachment(slot.attachment(), slotBone);
    cacheConstraintOverBones(constraint, constraint.bones);
}

void Skeleton::sortPhysicsConstraint(PhysicsConstraint& constraint)
{
    constraint.active = constraint.bone && constraint.bone->active && skinAllows(m_skin, constraint.data);
    if (!constraint.active) {
        return;
    }
    Bone& bone = *constraint.bone;
    sortBone(bone);
    m_updateCache.push_back(&constraint);
    sortReset(bone.children);
    bone.sorted = true;
}

void Skeleton::sortPathConstraintAttachment(const Skin& skin, int slotIndex, Bone& slotBone)
{
    for (const auto& entry : skin.attachmentsForSlot(slotIndex)) {
        sortPathConstraintAttachment(entry.attachment.get(), slotBone);
    }
}

void Skeleton::sortPathConstraintAttachment(const Attachment* attachment, Bone& slotBone)
{
    const auto* path = dynamic_cast<const PathAttachment*>(attachment);
    if (!path) {
        return;
    }
    if (path->bones.empty()) {
        sortBone(slotBone);
        return;
    }
    // Weighted: per vertex a count, then that many bone indices (validated on load).
    for (std::size_t i = 0; i < path->bones.size();) {
        const auto count = static_cast<std::size_t>(path->bones[i++]);
        for (const auto end = i + count; i < end && i < path->bones.size(); ++i) {
            sortBone(*bones[static_cast<std::size_t>(path->bones[i])]);
        }
    }
}

void Skeleton::sortBone(Bone& bone)
{
    if (bone.sorted) {
        return;
    }
    if (bone.parent) {
        sortBone(*bone.parent);
    }
    bone.sorted = true;
    m_updateCache.push_back(&bone);
}

void Skeleton::sortReset(const std::vector<Bone*>& children)
{
    for (Bone* bone : children) {
        if (!bone->active) {
            continue;
        }
        if (bone->sorted) {
            sortReset(bone->children);
        }
        bone->sorted = false;
    }
}

void Skeleton::updateWorldTransform(Physics physics)
{
    const WorldInputs inputs{m_poseSerial, x, y, scaleX, scaleY, time, m_data.yDown, nullptr};
    const auto& last = m_lastWorldInputs;
    if (physics != Physics::reset && m_worldSerial != 0 && inputs.poseSerial == last.poseSerial &&
        inputs.x == last.x && inputs.y == last.y && inputs.scaleX == last.scaleX &&
        inputs.scaleY == last.scaleY && inputs.time == last.time && inputs.yDown == last.yDown &&
        last.parent == nullptr) {
        return;
    }
    resetAppliedPose();
    for (Updatable* updatable : m_updateCache) {
        updatable->update(physics);
    }
    m_lastWorldInputs = inputs;
    ++m_worldSerial;
}

void Skeleton::resetAppliedPose()
{
    // Constraints work on the applied pose; each pass starts it from the local pose.
    for (auto& bone : bones) {
        bone->ax = bone->x;
        bone->ay = bone->y;
        bone->arotation = bone->rotation;
        bone->ascaleX = bone->scaleX;
        bone->ascaleY = bone->scaleY;
        bone->ashearX = bone->shearX;
        bone->ashearY = bone->shearY;
    }
}

void Skeleton::updateWorldTransform(Physics physics, const Bone& parent)
{
    Bone* root = rootBone();
    if (!root) {
        return;
    }
    // The root takes the parent's world transform, with the skeleton's own scale applied after.
    const float pa = parent.a;
    const float pb = parent.b;
    const float pc = parent.c;
    const float pd = parent.d;
    root->worldX = pa * x + pb * y + parent.worldX;
    root->worldY = pc * x + pd * y + parent.worldY;
    const float rx = root->rotation + root->shearX;
    const float ry = root->rotation + 90.0f + root->shearY;
    const float la = std::cos(rx * 0.017453292f) * root->scaleX;
    const float lb = std::cos(ry * 0.017453292f) * root->scaleY;
    const float lc = std::sin(rx * 0.017453292f) * root->scaleX;
    const float ld = std::sin(ry * 0.017453292f) * root->scaleY;
    const float sy = m_data.yDown ? -scaleY : scaleY;
    root->a = (pa * la + pb * lc) * scaleX;
    root->b = (pa * lb + pb * ld) * scaleX;
    root->c = (pc * la + pd * lc) * sy;
    root->d = (pc * lb + pd * ld) * sy;
    resetAppliedPose();
    for (Updatable* updatable : m_updateCache) {
        if (updatable != root) {
            updatable->update(physics);
        }
    }
    m_lastWorldInputs = WorldInputs{m_poseSerial, x, y, scaleX, scaleY, time, m_data.yDown, &parent};
    ++m_worldSerial;
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (auto& bone : bones) {
        bone->setToSetupPose();
    }
    for (auto& constraint : ikConstraints) {
        constraint->setToSetupPose();
    }
    for (auto& constraint : transformConstraints) {
        constraint->setToSetupPose();
    }
    for (auto& constraint : pathConstraints) {
        constraint->setToSetupPose();
    }
    for (auto& constraint : physicsConstraints) {
        constraint->setToSetupPose();
    }
    markPoseChanged();
}

void Skeleton::setSlotsToSetupPose()
{
    drawOrder.clear();
    for (auto& slot : slotList) {
        drawOrder.push_back(slot.get());
    }
    for (auto& slot : slotList) {
        slot->setToSetupPose();
    }
    markPoseChanged();
}

namespace {

template <typename T>
auto findNamed(const std::vector<std::unique_ptr<T>>& items, std::string_view name) -> T*
{
    for (const auto& item : items) {
        if (item->data.name == name) {
            return item.get();
        }
    }
    return nullptr;
}

} // namespace

Bone* Skeleton::findBone(std::string_view name) const
{
    return findNamed(bones, name);
}

Slot* Skeleton::findSlot(std::string_view name) const
{
    return findNamed(slotList, name);
}

IkConstraint* Skeleton::findIkConstraint(std::string_view name) const
{
    return findNamed(ikConstraints, name);
}

TransformConstraint* Skeleton::findTransformConstraint(std::string_view name) const
{
    return findNamed(transformConstraints, name);
}

PathConstraint* Skeleton::findPathConstraint(std::string_view name) const
{
    return findNamed(pathConstraints, name);
}

PhysicsConstraint* Skeleton::findPhysicsConstraint(std::string_view name) const
{
    return findNamed(physicsConstraints, name);
}

void Skeleton::setSkin(Skin* newSkin)
{
    if (newSkin == m_skin) {
        return;
    }
    if (newSkin) {
        if (m_skin) {
            newSkin->attachAll(*this, *m_skin);
        } else {
            for (auto& slot : slotList) {
                const auto& name = slot->data.attachmentName;
                if (name.empty()) {
                    continue;
                }
                if (auto* attachment = newSkin->getAttachment(slot->data.index, name)) {
                    slot->setAttachment(attachment);
                }
            }
        }
    }
    m_skin = newSkin;
    updateCache();
}

bool Skeleton::setSkin(std::string_view skinName)
{
    Skin* found = m_data.findSkin(skinName);
    if (!found) {
        return false;
    }
    setSkin(found);
    return true;
}

Attachment* Skeleton::getAttachment(int slotIndex, std::string_view attachmentName) const
{
    if (m_skin) {
        if (auto* attachment = m_skin->getAttachment(slotIndex, attachmentName)) {
            return attachment;
        }
    }
    return m_data.defaultSkin ? m_data.defaultSkin->getAttachment(slotIndex, attachmentName) : nullptr;
}

Attachment* Skeleton::getAttachment(std::string_view slotName, std::string_view attachmentName) const
{
    const SlotData* slot = m_data.findSlot(slotName);
    return slot ? getAttachment(slot->index, attachmentName) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (!slot) {
        return false;
    }
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        markPoseChanged();
        return true;
    }
    Attachment* attachment = getAttachment(slot->data.index, attachmentName);
    if (!attachment) {
        return false;
    }
    slot->setAttachment(attachment);
    markPoseChanged();
    return true;
}

void Skeleton::physicsTranslate(float dx, float dy)
{
    for (auto& constraint : physicsConstraints) {
        constraint->translate(dx, dy);
    }
    markPoseChanged();
}

void Skeleton::physicsRotate(float centerX, float centerY, float degrees)
{
    for (auto& constraint : physicsConstraints) {
        constraint->rotate(centerX, centerY, degrees);
    }
    markPoseChanged();
}

} // namespace plumora::skeletal
