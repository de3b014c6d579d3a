#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace plumora::skeletal {

class Skeleton;
struct Event;

// How a timeline's value combines with what the skeleton holds.
enum class MixBlend {
    setup = 0,   // setup value blended toward the timeline value by alpha
    first = 1,   // current value blended toward the timeline value; before the first key, toward setup
    replace = 2, // current value blended toward the timeline value; before the first key, untouched
    add = 3,     // the timeline's offset from setup is added, scaled by alpha
};

// A value eased toward `target` by alpha. At full alpha it is the target itself: the sum
// current + (target - current) can be an ulp off it, and a pose would then depend on the pose
// before it rather than on its time alone.
inline void blendToward(float& current, float target, float alpha)
{
    if (alpha == 1.0f)
        current = target;
    else
        current += (target - current) * alpha;
}

// A value before a timeline's first key: set to setup, or eased toward it by alpha.
inline void applyBeforeFirstKey(float& current, float setup, MixBlend blend, float alpha)
{
    if (blend == MixBlend::setup)
        current = setup;
    else if (blend == MixBlend::first)
        blendToward(current, setup, alpha);
}

// Whether the animation is fading in or out; instant timelines (attachments, draw order) only
// act while fading in.
enum class MixDirection {
    in = 0,
    out = 1,
};

// What a timeline animates; two timelines with a common property id fight over one value.
enum class Property : std::uint8_t {
    rotate,
    x,
    y,
    scaleX,
    scaleY,
    shearX,
    shearY,
    inherit,
    rgb,
    alpha,
    rgb2,
    attachment,
    deform,
    event,
    drawOrder,
    ikConstraint,
    transformConstraint,
    pathConstraintPosition,
    pathConstraintSpacing,
    pathConstraintMix,
    physicsInertia,
    physicsStrength,
    physicsDamping,
    physicsMass,
    physicsWind,
    physicsGravity,
    physicsMix,
    physicsReset,
    sequence,
};

using PropertyId = std::uint64_t;

inline PropertyId propertyId(Property property, std::uint32_t index, std::uint32_t extra = 0)
{
    return (static_cast<PropertyId>(property) << 56) ^ (static_cast<PropertyId>(index) << 24) ^ extra;
}

// Keyed values of one property over time. Frames are stored flat: per frame its time followed by
// `frameEntries - 1` values.
class Timeline
{
public:
    Timeline(int frameCount, int frameEntries, std::initializer_list<PropertyId> ids);
    virtual ~Timeline() = default;
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Poses the skeleton for `time`. Events fire for keys after `lastTime` up to `time`.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
                       float alpha, MixBlend blend, MixDirection direction) const = 0;

    int frameCount() const { return static_cast<int>(m_frames.size()) / m_frameEntries; }
    int frameEntries() const { return m_frameEntries; }
    float frameTime(int frame) const { return m_frames[static_cast<std::size_t>(frame * m_frameEntries)]; }
    float duration() const { return m_frames.empty() ? 0.0f : frameTime(frameCount() - 1); }
    const std::vector<PropertyId>& propertyIds() const { return m_propertyIds; }
    // Instant timelines set a value at a key and never blend it.
    virtual bool isInstant() const { return false; }
    // Whether the timeline acts on the keys passed between two times (events, physics resets)
    // rather than on the value at one time.
    virtual bool actsOnPassedKeys() const { return false; }

protected:
    // Index of the last frame whose time is <= time; the caller checks time >= first frame time.
    int searchFrame(float time) const;

    std::vector<float> m_frames;
    int m_frameEntries;
    std::vector<PropertyId> m_propertyIds;
};

} // namespace plumora::skeletal
