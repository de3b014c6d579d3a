#include "PlumoraSkeletalRuntime/BoneTimelines.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <cmath>

namespace plumora::skeletal {
namespace {

Property propertyOf(BoneChannel channel)
{
    switch (channel) {
    case BoneChannel::rotate:
        return Property::rotate;
    case BoneChannel::x:
        return Property::x;
    case BoneChannel::y:
        return Property::y;
    case BoneChannel::scaleX:
        return Property::scaleX;
    case BoneChannel::scaleY:
        return Property::scaleY;
    case BoneChannel::shearX:
        return Property::shearX;
    case BoneChannel::shearY:
        return Property::shearY;
    }
    return Property::rotate;
}

float& poseValue(Bone& bone, BoneChannel channel)
{
    switch (channel) {
    case BoneChannel::rotate:
        return bone.rotation;
    case BoneChannel::x:
        return bone.x;
    case BoneChannel::y:
        return bone.y;
    case BoneChannel::scaleX:
        return bone.scaleX;
    case BoneChannel::scaleY:
        return bone.scaleY;
    case BoneChannel::shearX:
        return bone.shearX;
    case BoneChannel::shearY:
        return bone.shearY;
    }
    return bone.rotation;
}

float setupValue(const BoneData& data, BoneChannel channel)
{
    switch (channel) {
    case BoneChannel::rotate:
        return data.rotation;
    case BoneChannel::x:
        return data.x;
    case BoneChannel::y:
        return data.y;
    case BoneChannel::scaleX:
        return data.scaleX;
    case BoneChannel::scaleY:
        return data.scaleY;
    case BoneChannel::shearX:
        return data.shearX;
    case BoneChannel::shearY:
        return data.shearY;
    }
    return 0.0f;
}

bool isScale(BoneChannel channel)
{
    return channel == BoneChannel::scaleX || channel == BoneChannel::scaleY;
}

// Blending two poses turns the short way round; keys themselves may spin any amount.
float wrapBlendDegrees(float degrees)
{
    return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

void blendValue(float& current, float setup, float key, BoneChannel channel, float alpha, MixBlend blend)
{
    const float target = isScale(channel) ? key * setup : setup + key;
    switch (blend) {
    case MixBlend::setup:
        current = setup + (target - setup) * alpha;
        break;
    case MixBlend::first:
    case MixBlend::replace: {
        if (alpha == 1.0f) {
            current = target;
            break;
        }
        float delta = target - current;
        if (channel == BoneChannel::rotate && alpha < 1.0f)
            delta = wrapBlendDegrees(delta);
        current += delta * alpha;
        break;
    }
    case MixBlend::add:
        current += (target - setup) * alpha;
        break;
    }
}

} // namespace

BoneTimeline::BoneTimeline(int frameCount, int boneIndex, BoneChannel channel)
    : CurveTimeline(frameCount, 1, {propertyId(propertyOf(channel), static_cast<std::uint32_t>(boneIndex))}),
      m_boneIndex(boneIndex), m_channels{channel, channel}
{
}

BoneTimeline::BoneTimeline(int frameCount, int boneIndex, BoneChannel first, BoneChannel second)
    : CurveTimeline(frameCount, 2,
                    {propertyId(propertyOf(first), static_cast<std::uint32_t>(boneIndex)),
                     propertyId(propertyOf(second), static_cast<std::uint32_t>(boneIndex))}),
      m_boneIndex(boneIndex), m_channels{first, second}
{
}

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha,
                         MixBlend blend, MixDirection) const
{
    Bone& bone = *skeleton.bones[static_cast<std::size_t>(m_boneIndex)];
    if (!bone.active)
        return;
    const int count = channels();
    if (time < frameTime(0)) {
        for (int c = 0; c < count; ++c) {
            applyBeforeFirstKey(poseValue(bone, m_channels[c]), setupValue(bone.data, m_channels[c]), blend,
                                alpha);
        }
        return;
    }
    const int frame = searchFrame(time);
    const bool last = frame == frameCount() - 1;
    for (int c = 0; c < count; ++c) {
        const float v0 = frameValue(frame, c);
        const float key = last ? v0 : segmentValue(frame, c, time, v0, frameValue(frame + 1, c));
        blendValue(poseValue(bone, m_channels[c]), setupValue(bone.data, m_channels[c]), key, m_channels[c],
                   alpha, blend);
    }
}

void BoneTimeline::applyRotationMix(Skeleton& skeleton, float time, float alpha, MixBlend blend,
                                    float& turn) const
{
    Bone& bone = *skeleton.bones[static_cast<std::size_t>(m_boneIndex)];
    if (!bone.active)
        return;
    const float setup = bone.data.rotation;
    float from = blend == MixBlend::setup ? setup : bone.rotation;
    float to;
    if (time < frameTime(0)) {
        if (blend == MixBlend::setup) {
            bone.rotation = setup;
            return;
        }
        if (blend != MixBlend::first)
            return;
        to = setup;
    } else {
        to = setup + channelValue(0, time);
    }
    // Of the turns that reach the target (the short one plus whole revolutions), the one nearest
    // the last frame's keeps the direction while the short way flips from one side to the other.
    // Where the pose already stands at the target, the last frame's turn carries on for this frame
    // instead of dropping to none, as the format's reference mixes do.
    const float shortest = wrapBlendDegrees(to - from);
    if (std::isnan(turn))
        turn = shortest;
    else if (shortest != 0.0f)
        turn = shortest + 360.0f * std::round((turn - shortest) / 360.0f);
    bone.rotation = from + turn * alpha;
}

InheritTimeline::InheritTimeline(int frameCount, int boneIndex)
    : Timeline(frameCount, 2, {propertyId(Property::inherit, static_cast<std::uint32_t>(boneIndex))}),
      m_boneIndex(boneIndex)
{
}

void InheritTimeline::setFrame(int frame, float time, int inherit)
{
    m_frames[static_cast<std::size_t>(frame * 2)] = time;
    m_frames[static_cast<std::size_t>(frame * 2 + 1)] = static_cast<float>(inherit);
}

void InheritTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float, MixBlend blend,
                            MixDirection direction) const
{
    Bone& bone = *skeleton.bones[static_cast<std::size_t>(m_boneIndex)];
    if (!bone.active)
        return;
    if (direction == MixDirection::out || time < frameTime(0)) {
        if (blend == MixBlend::setup || (blend == MixBlend::first && direction == MixDirection::in))
            bone.inherit = bone.data.inherit;
        return;
    }
    bone.inherit =
        static_cast<Inherit>(static_cast<int>(m_frames[static_cast<std::size_t>(searchFrame(time) * 2 + 1)]));
}

} // namespace plumora::skeletal
