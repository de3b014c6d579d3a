#include "PlumoraApp/Rendering/Scene/NativeSpineBoneRotationOverrides.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr float kOverrideRotationLimit = 90.0f;

} // namespace

void NativeSpineBoneRotationOverrides::request(const QString& boneName, std::optional<float> rotation)
{
    std::lock_guard guard(m_requestMutex);
    if (rotation)
        m_requested[boneName] = *rotation;
    else
        m_requested.erase(boneName);
    m_requestChanged = true;
}

bool NativeSpineBoneRotationOverrides::requestPending()
{
    std::lock_guard guard(m_requestMutex);
    return m_requestChanged;
}

void NativeSpineBoneRotationOverrides::takeRequest()
{
    std::lock_guard guard(m_requestMutex);
    if (!m_requestChanged)
        return;
    m_targets = m_requested;
    m_requestChanged = false;
}

void NativeSpineBoneRotationOverrides::apply(skeletal::Skeleton& skeleton)
{
    if (m_targets.empty() && m_appliedOffsets.empty())
        return;
    for (auto it = m_appliedOffsets.begin(); it != m_appliedOffsets.end();) {
        if (m_targets.contains(it->first)) {
            ++it;
            continue;
        }
        if (skeletal::Bone* bone = skeleton.findBone(it->first.toStdString()); bone && it->second != 0.0f)
            bone->setLocalRotation(bone->rotation - it->second);
        it = m_appliedOffsets.erase(it);
    }
    for (const auto& [boneName, target] : m_targets) {
        skeletal::Bone* bone = skeleton.findBone(boneName.toStdString());
        if (!bone)
            continue;
        const auto recorded = m_appliedOffsets.find(boneName);
        const float base = bone->rotation - (recorded == m_appliedOffsets.end() ? 0.0f : recorded->second);
        const float rotation = std::clamp(base + target, -kOverrideRotationLimit, kOverrideRotationLimit);
        if (rotation != bone->rotation)
            bone->setLocalRotation(rotation);
        m_appliedOffsets[boneName] = rotation - base;
    }
}

} // namespace plumora
