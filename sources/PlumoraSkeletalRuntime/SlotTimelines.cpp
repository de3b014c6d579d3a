#include "PlumoraSkeletalRuntime/SlotTimelines.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/Slot.h"

#include <algorithm>

namespace plumora::skeletal {
namespace {

std::uint32_t index32(int index)
{
    return static_cast<std::uint32_t>(index);
}

std::vector<PropertyId> colorProperties(SlotColorKind kind, int slotIndex)
{
    const PropertyId rgb = propertyId(Property::rgb, index32(slotIndex));
    const PropertyId alpha = propertyId(Property::alpha, index32(slotIndex));
    const PropertyId rgb2 = propertyId(Property::rgb2, index32(slotIndex));
    switch (kind) {
    case SlotColorKind::rgba:
        return {rgb, alpha};
    case SlotColorKind::rgb:
        return {rgb};
    case SlotColorKind::alpha:
        return {alpha};
    case SlotColorKind::rgba2:
        return {rgb, alpha, rgb2};
    case SlotColorKind::rgb2:
        return {rgb, rgb2};
    }
    return {};
}

// Channel c of a kind, as an index into (r, g, b, a, dark r, dark g, dark b).
int colorField(SlotColorKind kind, int channel)
{
    switch (kind) {
    case SlotColorKind::rgba:
        return channel;
    case SlotColorKind::rgb:
        return channel;
    case SlotColorKind::alpha:
        return 3;
    case SlotColorKind::rgba2:
        return channel;
    case SlotColorKind::rgb2:
        return channel < 3 ? channel : channel + 1;
    }
    return 0;
}

float* colorSlot(Slot& slot, int field)
{
    switch (field) {
    case 0:
        return &slot.color.r;
    case 1:
        return &slot.color.g;
    case 2:
        return &slot.color.b;
    case 3:
        return &slot.color.a;
    case 4:
        return &slot.darkColor.r;
    case 5:
        return &slot.darkColor.g;
    default:
        return &slot.darkColor.b;
    }
}

float colorSetup(const SlotData& data, int field)
{
    switch (field) {
    case 0:
        return data.color.r;
    case 1:
        return data.color.g;
    case 2:
        return data.color.b;
    case 3:
        return data.color.a;
    case 4:
        return data.darkColor.r;
    case 5:
        return data.darkColor.g;
    default:
        return data.darkColor.b;
    }
}

const Sequence* sequenceOf(const Attachment& attachment)
{
    if (attachment.type() == AttachmentType::region) {
        const auto& region = static_cast<const RegionAttachment&>(attachment);
        return region.sequence ? &*region.sequence : nullptr;
    }
    if (attachment.type() == AttachmentType::mesh) {
        const auto& mesh = static_cast<const MeshAttachment&>(attachment);
        return mesh.sequence ? &*mesh.sequence : nullptr;
    }
    return nullptr;
}

bool isVertexAttachment(const Attachment& attachment)
{
    const AttachmentType type = attachment.type();
    return type == AttachmentType::mesh || type == AttachmentType::boundingBox ||
           type == AttachmentType::clipping || type == AttachmentType::path;
}

} // namespace

SlotColorTimeline::SlotColorTimeline(int frameCount, int slotIndex, SlotColorKind kind)
    : CurveTimeline(frameCount, channelCount(kind), {}), m_slotIndex(slotIndex), m_kind(kind)
{
    m_propertyIds = colorProperties(kind, slotIndex);
}

int SlotColorTimeline::channelCount(SlotColorKind kind)
{
    switch (kind) {
    case SlotColorKind::rgba:
        return 4;
    case SlotColorKind::rgb:
        return 3;
    case SlotColorKind::alpha:
        return 1;
    case SlotColorKind::rgba2:
        return 7;
    case SlotColorKind::rgb2:
        return 6;
    }
    return 1;
}

void SlotColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha,
                              MixBlend blend, MixDirection) const
{
    Slot& slot = *skeleton.slotList[static_cast<std::size_t>(m_slotIndex)];
    if (!slot.bone.active)
        return;
    const int count = channels();
    if (time < frameTime(0)) {
        for (int c = 0; c < count; ++c) {
            const int field = colorField(m_kind, c);
            applyBeforeFirstKey(*colorSlot(slot, field), colorSetup(slot.data, field), blend, alpha);
        }
        return;
    }
    const int frame = searchFrame(time);
    const bool last = frame == frameCount() - 1;
    for (int c = 0; c < count; ++c) {
        const int field = colorField(m_kind, c);
        const float v0 = frameValue(frame, c);
        const float key = last ? v0 : segmentValue(frame, c, time, v0, frameValue(frame + 1, c));
        float& current = *colorSlot(slot, field);
        if (blend == MixBlend::setup) {
            const float setup = colorSetup(slot.data, field);
            current = setup + (key - setup) * alpha;
        } else {
            blendToward(current, key, alpha);
        }
    }
    slot.color.clamp();
    slot.darkColor.clamp();
}

AttachmentTimeline::AttachmentTimeline(int frameCount, int slotIndex)
    : Timeline(frameCount, 1, {propertyId(Property::attachment, index32(slotIndex))}), m_slotIndex(slotIndex),
      m_names(static_cast<std::size_t>(frameCount))
{
}

void AttachmentTimeline::setFrame(int frame, float time, std::string attachmentName)
{
    m_frames[static_cast<std::size_t>(frame)] = time;
    m_names[static_cast<std::size_t>(frame)] = std::move(attachmentName);
}

void AttachmentTimeline::setAttachment(Skeleton& skeleton, int slotIndex, const std::string& attachmentName)
{
    Slot& slot = *skeleton.slotList[static_cast<std::size_t>(slotIndex)];
    Attachment* attachment =
        attachmentName.empty() ? nullptr : skeleton.getAttachment(slotIndex, attachmentName);
    if (slot.attachment() != attachment)
        slot.setAttachment(attachment);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float,
                               MixBlend blend, MixDirection direction) const
{
    Slot& slot = *skeleton.slotList[static_cast<std::size_t>(m_slotIndex)];
    if (!slot.bone.active)
        return;
    if (direction == MixDirection::out || time < frameTime(0)) {
        if (blend == MixBlend::setup || (blend == MixBlend::first && direction == MixDirection::in))
            setAttachment(skeleton, m_slotIndex, slot.data.attachmentName);
        return;
    }
    setAttachment(skeleton, m_slotIndex, m_names[static_cast<std::size_t>(searchFrame(time))]);
}

DeformTimeline::DeformTimeline(int frameCount, int slotIndex, const VertexAttachment& attachment)
    : CurveTimeline(
          frameCount, 1,
          {propertyId(Property::deform, index32(slotIndex),
                      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&attachment) >> 4))}),
      m_slotIndex(slotIndex), m_attachment(attachment), m_vertices(static_cast<std::size_t>(frameCount))
{
}

std::size_t DeformTimeline::deformLength(const VertexAttachment& attachment)
{
    return attachment.bones.empty() ? attachment.vertices.size() : attachment.vertices.size() / 3 * 2;
}

void DeformTimeline::setFrame(int frame, float time, std::vector<float> vertices)
{
    // The curve runs from 0 at this key to 1 at the next one.
    CurveTimeline::setFrame(frame, time, {0.0f});
    m_vertices[static_cast<std::size_t>(frame)] = std::move(vertices);
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha,
                           MixBlend blend, MixDirection) const
{
    Slot& slot = *skeleton.slotList[static_cast<std::size_t>(m_slotIndex)];
    if (!slot.bone.active || slot.attachment() == nullptr || !isVertexAttachment(*slot.attachment()))
        return;
    const auto& shown = static_cast<const VertexAttachment&>(*slot.attachment());
    if (shown.timelineAttachment != &m_attachment)
        return;

    const std::size_t length = deformLength(m_attachment);
    const bool weighted = !m_attachment.bones.empty();
    if (deformLength(shown) != length || (!weighted && shown.vertices.size() < length))
        return;
    std::vector<float>& deform = slot.deform;
    // Unweighted vertices blend against the setup positions, weighted offsets against zero.
    auto setupAt = [&](std::size_t i) { return weighted ? 0.0f : shown.vertices[i]; };
    auto ensureDeform = [&]() {
        if (deform.size() != length) {
            deform.resize(length);
            for (std::size_t i = 0; i < length; ++i)
                deform[i] = setupAt(i);
        }
    };

    if (time < frameTime(0)) {
        if (blend == MixBlend::setup || (blend == MixBlend::first && alpha >= 1.0f)) {
            if (!deform.empty()) {
                deform.clear();
                ++slot.deformSerial;
            }
        } else if (blend == MixBlend::first) {
            ensureDeform();
            for (std::size_t i = 0; i < length; ++i)
                deform[i] += (setupAt(i) - deform[i]) * alpha;
            ++slot.deformSerial;
        }
        return;
    }

    const int frame = searchFrame(time);
    const std::vector<float>& from = m_vertices[static_cast<std::size_t>(frame)];
    const bool last = frame == frameCount() - 1;
    const float percent = last ? 0.0f : segmentValue(frame, 0, time, 0.0f, 1.0f);
    const std::vector<float>& to = last ? from : m_vertices[static_cast<std::size_t>(frame + 1)];
    ensureDeform();
    for (std::size_t i = 0; i < length; ++i) {
        const float key = from[i] + (to[i] - from[i]) * percent;
        switch (blend) {
        case MixBlend::setup:
            deform[i] = setupAt(i) + (key - setupAt(i)) * alpha;
            break;
        case MixBlend::first:
        case MixBlend::replace:
            blendToward(deform[i], key, alpha);
            break;
        case MixBlend::add:
            deform[i] += (key - setupAt(i)) * alpha;
            break;
        }
    }
    ++slot.deformSerial;
}

SequenceTimeline::SequenceTimeline(int frameCount, int slotIndex, const Attachment& attachment)
    : Timeline(frameCount, 3,
               {propertyId(Property::sequence, index32(slotIndex),
                           static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&attachment) >> 4))}),
      m_slotIndex(slotIndex), m_attachment(attachment)
{
}

void SequenceTimeline::setFrame(int frame, float time, SequenceMode mode, int index, float delay)
{
    float* at = &m_frames[static_cast<std::size_t>(frame * 3)];
    at[0] = time;
    at[1] = static_cast<float>(index * 8 + static_cast<int>(mode));
    at[2] = delay;
}

int SequenceTimeline::frameIndex(SequenceMode mode, int index, float elapsed, float delay, int count)
{
    if (count <= 0)
        return index;
    if (mode != SequenceMode::hold && delay > 0.0f)
        index += static_cast<int>(elapsed / delay + 0.0001f);
    const int pingpongLength = count * 2 - 2;
    switch (mode) {
    case SequenceMode::hold:
        break;
    case SequenceMode::once:
        index = std::min(count - 1, index);
        break;
    case SequenceMode::loop:
        index %= count;
        break;
    case SequenceMode::pingpong:
        index = pingpongLength == 0 ? 0 : index % pingpongLength;
        if (index >= count)
            index = pingpongLength - index;
        break;
    case SequenceMode::onceReverse:
        index = std::max(count - 1 - index, 0);
        break;
    case SequenceMode::loopReverse:
        index = count - 1 - index % count;
        break;
    case SequenceMode::pingpongReverse:
        index = pingpongLength == 0 ? 0 : (index + count - 1) % pingpongLength;
        if (index >= count)
            index = pingpongLength - index;
        break;
    }
    return index;
}

void SequenceTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float,
                             MixBlend blend, MixDirection direction) const
{
    Slot& slot = *skeleton.slotList[static_cast<std::size_t>(m_slotIndex)];
    if (!slot.bone.active || slot.attachment() == nullptr)
        return;
    const Attachment* shown = slot.attachment();
    const Attachment* keyed = shown;
    if (isVertexAttachment(*shown))
        keyed = static_cast<const VertexAttachment*>(shown)->timelineAttachment;
    if (keyed != &m_attachment && shown != &m_attachment)
        return;
    if (direction == MixDirection::out || time < frameTime(0)) {
        if (blend == MixBlend::setup || (blend == MixBlend::first && direction == MixDirection::in))
            slot.sequenceIndex = -1;
        return;
    }
    const int frame = searchFrame(time);
    const float* at = &m_frames[static_cast<std::size_t>(frame * 3)];
    const int packed = static_cast<int>(at[1]);
    const auto mode = static_cast<SequenceMode>(packed & 7);
    const Sequence* sequence = sequenceOf(*shown);
    const int count = sequence ? static_cast<int>(sequence->regions.size()) : 0;
    slot.sequenceIndex = frameIndex(mode, packed >> 3, time - at[0], at[2], count);
}

} // namespace plumora::skeletal
