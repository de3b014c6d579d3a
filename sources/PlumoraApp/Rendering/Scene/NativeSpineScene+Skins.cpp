// What a scene does to its skeleton on top of the animations: accessory skins, bone rotation
// overrides, the pack's reference pose and the facing counter-flip.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

constexpr const char* kCombinedSkinName = "plumora-combined";
constexpr const char* kAccessoryFolderMarker = "accessories";
constexpr float kOverrideRotationLimit = 90.0f;
constexpr float kFacingPi = 3.1415925f;
constexpr float kFacingEpsilon = 0.00001f;

// Whether an accessory attachment is drawn from the atlas's accessory folder, which lets it win
// over the base skin's attachment of the same name.
bool isAccessoryFolderAttachment(const skeletal::Attachment& attachment)
{
    const std::string* path = nullptr;
    if (attachment.type() == skeletal::AttachmentType::region)
        path = &static_cast<const skeletal::RegionAttachment&>(attachment).path;
    else if (attachment.type() == skeletal::AttachmentType::mesh)
        path = &static_cast<const skeletal::MeshAttachment&>(attachment).path;
    if (!path || path->empty())
        return false;
    const QStringList parts = QString::fromStdString(*path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.contains(QLatin1String(kAccessoryFolderMarker));
}

} // namespace

void NativeSpineScene::applyEquippedAccessorySkins(const QStringList& references,
                                                   const QSet<QString>& suppressedSlots)
{
    std::unique_lock gate(skeletal::NativeSpineRuntimeGate::lock(), std::try_to_lock);
    if (!gate.owns_lock()) {
        std::lock_guard guard(m_pendingMutex);
        m_pendingAccessorySkins.emplace(references, suppressedSlots);
        return;
    }
    {
        // A newer request replaces one still waiting for a frame.
        std::lock_guard guard(m_pendingMutex);
        m_pendingAccessorySkins.reset();
    }
    if (references == m_lastAppliedAccessorySkinReferences &&
        suppressedSlots == m_lastAppliedSuppressedSlotNames)
        return;
    combineAccessorySkins(references, suppressedSlots);
}

void NativeSpineScene::combineAccessorySkins(const QStringList& references,
                                             const QSet<QString>& suppressedSlots)
{
    skeletal::Skeleton& skeleton = m_drawable->skeleton();
    const skeletal::SkeletonData& data = m_resources->skeletonData();

    if (references.isEmpty() && suppressedSlots.isEmpty()) {
        const bool baseSet = m_defaultSkinName && skeleton.setSkin(m_defaultSkinName->toStdString());
        // Without a base skin to put on, the skeleton must not keep wearing the skin about to go.
        if (!baseSet && m_combinedAccessorySkin && skeleton.skin() == m_combinedAccessorySkin.get())
            skeleton.setSkin(nullptr);
        skeleton.setSlotsToSetupPose();
        m_combinedAccessorySkin.reset();
        m_lastAppliedAccessorySkinReferences = references;
        m_lastAppliedSuppressedSlotNames = suppressedSlots;
        return;
    }

    auto combined = std::make_unique<skeletal::Skin>(kCombinedSkinName);
    std::vector<const skeletal::Skin*> accessories;
    for (const QString& reference : references) {
        if (const skeletal::Skin* skin = data.findSkin(reference.toStdString()))
            accessories.push_back(skin);
    }
    for (const skeletal::Skin* accessory : accessories)
        combined->addSkin(*accessory);
    if (m_defaultSkinName) {
        if (const skeletal::Skin* base = data.findSkin(m_defaultSkinName->toStdString()))
            combined->addSkin(*base);
    }

    // The base skin wins every shared key above; an attachment from the accessory folder takes
    // the slot's setup attachment back from it.
    for (const auto& slot : data.slotList) {
        const std::string& setupName = slot->attachmentName;
        if (setupName.empty())
            continue;
        for (const skeletal::Skin* accessory : accessories) {
            std::shared_ptr<skeletal::Attachment> attachment =
                accessory->sharedAttachment(slot->index, setupName);
            if (attachment && isAccessoryFolderAttachment(*attachment))
                combined->setAttachment(slot->index, setupName, std::move(attachment));
        }
    }

    for (const QString& suppressed : suppressedSlots) {
        if (const skeletal::SlotData* slot = data.findSlot(suppressed.toStdString()))
            combined->removeAttachment(slot->index, slot->name);
    }

    skeleton.setSkin(combined.get());
    skeleton.setSlotsToSetupPose();
    m_combinedAccessorySkin = std::move(combined);
    m_lastAppliedAccessorySkinReferences = references;
    m_lastAppliedSuppressedSlotNames = suppressedSlots;
}

void NativeSpineScene::setBoneRotationOverride(const QString& boneName, std::optional<float> rotation)
{
    std::lock_guard guard(m_pendingMutex);
    if (rotation)
        m_requestedBoneRotationOverrides[boneName] = *rotation;
    else
        m_requestedBoneRotationOverrides.erase(boneName);
    m_requestedBoneRotationOverridesChanged = true;
}

void NativeSpineScene::takePendingRequests()
{
    std::optional<std::pair<QStringList, QSet<QString>>> skins;
    {
        std::lock_guard guard(m_pendingMutex);
        if (m_requestedBoneRotationOverridesChanged) {
            m_boneRotationOverrides = m_requestedBoneRotationOverrides;
            m_requestedBoneRotationOverridesChanged = false;
        }
        skins.swap(m_pendingAccessorySkins);
    }
    if (m_resetRequested.exchange(false)) {
        m_playbackRequest.reset();
        m_lastPlaybackTime.reset();
        m_pendingReplayWarmStart = true;
    }
    if (skins && (skins->first != m_lastAppliedAccessorySkinReferences ||
                  skins->second != m_lastAppliedSuppressedSlotNames))
        combineAccessorySkins(skins->first, skins->second);
}

void NativeSpineScene::applyBoneRotationOverrides(skeletal::Skeleton& skeleton)
{
    if (m_boneRotationOverrides.empty() && m_lastAppliedBoneRotationOffsets.empty())
        return;
    // Rotations are written only when they change, so an unchanged pose stays unchanged for the
    // runtime and is neither recomputed nor redrawn.
    for (auto it = m_lastAppliedBoneRotationOffsets.begin(); it != m_lastAppliedBoneRotationOffsets.end();) {
        if (m_boneRotationOverrides.contains(it->first)) {
            ++it;
            continue;
        }
        if (skeletal::Bone* bone = skeleton.findBone(it->first.toStdString()); bone && it->second != 0.0f)
            bone->setLocalRotation(bone->rotation - it->second);
        it = m_lastAppliedBoneRotationOffsets.erase(it);
    }
    for (const auto& [boneName, target] : m_boneRotationOverrides) {
        skeletal::Bone* bone = skeleton.findBone(boneName.toStdString());
        if (!bone)
            continue;
        const auto recorded = m_lastAppliedBoneRotationOffsets.find(boneName);
        const float base =
            bone->rotation - (recorded == m_lastAppliedBoneRotationOffsets.end() ? 0.0f : recorded->second);
        const float rotation = std::clamp(base + target, -kOverrideRotationLimit, kOverrideRotationLimit);
        if (rotation != bone->rotation)
            bone->setLocalRotation(rotation);
        m_lastAppliedBoneRotationOffsets[boneName] = rotation - base;
    }
}

void NativeSpineScene::applyPresentationOverrides(skeletal::Skeleton& skeleton,
                                                  NativeSpinePresentationMode mode)
{
    if (mode != NativeSpinePresentationMode::referencePose || !m_presentationConfig)
        return;
    const std::string slotName = m_presentationConfig->referenceSlotName.toStdString();
    const std::string attachmentName = m_presentationConfig->referenceAttachmentName.toStdString();
    const skeletal::Slot* slot = skeleton.findSlot(slotName);
    if (!slot || slot->attachment() != skeleton.getAttachment(slot->data.index, attachmentName))
        skeleton.setAttachment(slotName, attachmentName);
    for (const QString& hidden : m_presentationConfig->hiddenSlotNames) {
        const std::string name = hidden.toStdString();
        const skeletal::Slot* hiddenSlot = skeleton.findSlot(name);
        if (hiddenSlot && hiddenSlot->attachment())
            skeleton.setAttachment(name, {});
    }
}

std::vector<NativeSpineScene::FacingCounterFlipGroup>
NativeSpineScene::collectFacingCounterFlipBoneGroups(skeletal::Skeleton& skeleton) const
{
    using skeletal::Inherit;
    std::vector<FacingCounterFlipGroup> groups;
    for (const auto& owned : skeleton.bones) {
        skeletal::Bone* bone = owned.get();
        if (bone->data.inherit != Inherit::noScaleOrReflection)
            continue;
        bool insideAnotherGroup = false;
        for (const skeletal::Bone* ancestor = bone->parent; ancestor; ancestor = ancestor->parent)
            insideAnotherGroup = insideAnotherGroup || ancestor->data.inherit == Inherit::noScaleOrReflection;
        if (insideAnotherGroup)
            continue;

        FacingCounterFlipGroup group;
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

void NativeSpineScene::applyFacingCounterFlip(skeletal::Skeleton& skeleton, float facingScaleX)
{
    if (!(facingScaleX < 0))
        return;
    if (!m_facingCounterFlipBoneGroups)
        m_facingCounterFlipBoneGroups = collectFacingCounterFlipBoneGroups(skeleton);
    for (const FacingCounterFlipGroup& group : *m_facingCounterFlipBoneGroups) {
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
        // every later frame recompute it. The caller runs this only right after a recomputed
        // world transform, so a pose the runtime keeps is never mirrored twice.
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
