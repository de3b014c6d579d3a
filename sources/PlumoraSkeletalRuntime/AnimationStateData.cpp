#include "PlumoraSkeletalRuntime/AnimationStateData.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

namespace plumora::skeletal {
namespace {

float sanitized(float seconds)
{
    return seconds > 0.0f ? seconds : 0.0f; // also maps NaN to 0
}

} // namespace

void AnimationStateData::setDefaultMix(float seconds)
{
    m_defaultMix = sanitized(seconds);
}

bool AnimationStateData::setMix(std::string_view fromName, std::string_view toName, float seconds)
{
    const Animation* from = m_skeletonData.findAnimation(fromName);
    const Animation* to = m_skeletonData.findAnimation(toName);
    if (!from || !to)
        return false;
    setMix(*from, *to, seconds);
    return true;
}

void AnimationStateData::setMix(const Animation& from, const Animation& to, float seconds)
{
    m_mixes[{&from, &to}] = sanitized(seconds);
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const
{
    const auto it = m_mixes.find({from, to});
    return it == m_mixes.end() ? m_defaultMix : it->second;
}

float AnimationStateData::getMix(std::string_view fromName, std::string_view toName) const
{
    return getMix(m_skeletonData.findAnimation(fromName), m_skeletonData.findAnimation(toName));
}

} // namespace plumora::skeletal
