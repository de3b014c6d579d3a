#pragma once

#include "PlumoraSkeletalRuntime/CurveTimeline.h"

namespace plumora::skeletal {

// IK mix and softness (curved) with bend direction, compress and stretch (stepped).
class IkConstraintTimeline final : public CurveTimeline
{
public:
    IkConstraintTimeline(int frameCount, int constraintIndex);

    void setFrame(int frame, float time, float mix, float softness, int bendDirection, bool compress,
                  bool stretch);
    // The stepped values of a key whose time and curved values are set already.
    void setStepData(int frame, int bendDirection, bool compress, bool stretch);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

private:
    int m_constraintIndex;
    std::vector<std::int8_t> m_bend;
    std::vector<std::uint8_t> m_compress;
    std::vector<std::uint8_t> m_stretch;
};

// Values of transform, path and physics constraints that blend like plain numbers.
enum class ConstraintValue : std::uint8_t {
    transformMixes, // mixRotate mixX mixY mixScaleX mixScaleY mixShearY
    pathPosition,
    pathSpacing,
    pathMixes, // mixRotate mixX mixY
    physicsInertia,
    physicsStrength,
    physicsDamping,
    physicsMass, // keyed as mass, kept as its inverse
    physicsWind,
    physicsGravity,
    physicsMix,
};

class ConstraintValueTimeline final : public CurveTimeline
{
public:
    // A negative physics constraint index keys every physics constraint that follows the
    // skeleton-wide value of that property.
    ConstraintValueTimeline(int frameCount, ConstraintValue value, int constraintIndex);

    static int channelCount(ConstraintValue value);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

private:
    // The constraint fields keyed, with their setup values.
    struct Fields
    {
        float* current[6] = {};
        float setup[6] = {};
    };

    void applyFields(const Fields& fields, float time, float alpha, MixBlend blend) const;
    void applyPhysics(Skeleton& skeleton, float time, float alpha, MixBlend blend) const;

    int m_constraintIndex;
    ConstraintValue m_value;
};

// Returns physics constraints to rest when a key is passed.
class PhysicsResetTimeline final : public Timeline
{
public:
    PhysicsResetTimeline(int frameCount, int constraintIndex);

    void setFrame(int frame, float time) { m_frames[static_cast<std::size_t>(frame)] = time; }
    bool isInstant() const override { return true; }
    bool actsOnPassedKeys() const override { return true; }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

private:
    int m_constraintIndex;
};

} // namespace plumora::skeletal
