#include "PlumoraSkeletalRuntime/ConstraintTimelines.h"

#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <limits>

namespace plumora::skeletal {
namespace {

std::uint32_t index32(int index)
{
    return static_cast<std::uint32_t>(index);
}

Property propertyOf(ConstraintValue value)
{
    switch (value) {
    case ConstraintValue::transformMixes:
        return Property::transformConstraint;
    case ConstraintValue::pathPosition:
        return Property::pathConstraintPosition;
    case ConstraintValue::pathSpacing:
        return Property::pathConstraintSpacing;
    case ConstraintValue::pathMixes:
        return Property::pathConstraintMix;
    case ConstraintValue::physicsInertia:
        return Property::physicsInertia;
    case ConstraintValue::physicsStrength:
        return Property::physicsStrength;
    case ConstraintValue::physicsDamping:
        return Property::physicsDamping;
    case ConstraintValue::physicsMass:
        return Property::physicsMass;
    case ConstraintValue::physicsWind:
        return Property::physicsWind;
    case ConstraintValue::physicsGravity:
        return Property::physicsGravity;
    case ConstraintValue::physicsMix:
        return Property::physicsMix;
    }
    return Property::transformConstraint;
}

void blend(float& current, float setup, float key, float alpha, MixBlend mode)
{
    switch (mode) {
    case MixBlend::setup:
        current = setup + (key - setup) * alpha;
        break;
    case MixBlend::first:
    case MixBlend::replace:
        blendToward(current, key, alpha);
        break;
    case MixBlend::add:
        current += (key - setup) * alpha;
        break;
    }
}

void beforeFirst(float& current, float setup, float alpha, MixBlend mode)
{
    if (mode == MixBlend::setup)
        current = setup;
    else if (mode == MixBlend::first)
        blendToward(current, setup, alpha);
}

bool followsGlobal(const PhysicsConstraintData& data, ConstraintValue value)
{
    switch (value) {
    case ConstraintValue::physicsInertia:
        return data.inertiaGlobal;
    case ConstraintValue::physicsStrength:
        return data.strengthGlobal;
    case ConstraintValue::physicsDamping:
        return data.dampingGlobal;
    case ConstraintValue::physicsMass:
        return data.massGlobal;
    case ConstraintValue::physicsWind:
        return data.windGlobal;
    case ConstraintValue::physicsGravity:
        return data.gravityGlobal;
    case ConstraintValue::physicsMix:
        return data.mixGlobal;
    default:
        return false;
    }
}

void physicsField(PhysicsConstraint& constraint, ConstraintValue value, float*& current, float& setup)
{
    const PhysicsConstraintData& data = constraint.data;
    switch (value) {
    case ConstraintValue::physicsInertia:
        current = &constraint.inertia;
        setup = data.inertia;
        break;
    case ConstraintValue::physicsStrength:
        current = &constraint.strength;
        setup = data.strength;
        break;
    case ConstraintValue::physicsDamping:
        current = &constraint.damping;
        setup = data.damping;
        break;
    case ConstraintValue::physicsMass:
        current = &constraint.massInverse;
        setup = data.massInverse;
        break;
    case ConstraintValue::physicsWind:
        current = &constraint.wind;
        setup = data.wind;
        break;
    case ConstraintValue::physicsGravity:
        current = &constraint.gravity;
        setup = data.gravity;
        break;
    default:
        current = &constraint.mix;
        setup = data.mix;
        break;
    }
}

} // namespace

IkConstraintTimeline::IkConstraintTimeline(int frameCount, int constraintIndex)
    : CurveTimeline(frameCount, 2, {propertyId(Property::ikConstraint, index32(constraintIndex))}),
      m_constraintIndex(constraintIndex), m_bend(static_cast<std::size_t>(frameCount), 1),
      m_compress(static_cast<std::size_t>(frameCount), 0), m_stretch(static_cast<std::size_t>(frameCount), 0)
{
}

void IkConstraintTimeline::setFrame(int frame, float time, float mix, float softness, int bendDirection,
                                    bool compress, bool stretch)
{
    CurveTimeline::setFrame(frame, time, {mix, softness});
    setStepData(frame, bendDirection, compress, stretch);
}

void IkConstraintTimeline::setStepData(int frame, int bendDirection, bool compress, bool stretch)
{
    m_bend[static_cast<std::size_t>(frame)] = static_cast<std::int8_t>(bendDirection < 0 ? -1 : 1);
    m_compress[static_cast<std::size_t>(frame)] = compress;
    m_stretch[static_cast<std::size_t>(frame)] = stretch;
}

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha,
                                 MixBlend mode, MixDirection direction) const
{
    IkConstraint& constraint = *skeleton.ikConstraints[static_cast<std::size_t>(m_constraintIndex)];
    if (!constraint.active)
        return;
    const IkConstraintData& data = constraint.data;
    if (time < frameTime(0)) {
        beforeFirst(constraint.mix, data.mix, alpha, mode);
        beforeFirst(constraint.softness, data.softness, alpha, mode);
        if (mode == MixBlend::setup || mode == MixBlend::first) {
            constraint.bendDirection = data.bendDirection;
            constraint.compress = data.compress;
            constraint.stretch = data.stretch;
        }
        return;
    }
    const int frame = searchFrame(time);
    const bool last = frame == frameCount() - 1;
    const float mix = last ? frameValue(frame, 0)
                           : segmentValue(frame, 0, time, frameValue(frame, 0), frameValue(frame + 1, 0));
    const float softness = last
                               ? frameValue(frame, 1)
                               : segmentValue(frame, 1, time, frameValue(frame, 1), frameValue(frame + 1, 1));
    blend(constraint.mix, data.mix, mix, alpha, mode == MixBlend::add ? MixBlend::replace : mode);
    blend(constraint.softness, data.softness, softness, alpha,
          mode == MixBlend::add ? MixBlend::replace : mode);
    if (direction == MixDirection::out) {
        if (mode == MixBlend::setup) {
            constraint.bendDirection = data.bendDirection;
            constraint.compress = data.compress;
            constraint.stretch = data.stretch;
        }
        return;
    }
    constraint.bendDirection = m_bend[static_cast<std::size_t>(frame)];
    constraint.compress = m_compress[static_cast<std::size_t>(frame)] != 0;
    constraint.stretch = m_stretch[static_cast<std::size_t>(frame)] != 0;
}

ConstraintValueTimeline::ConstraintValueTimeline(int frameCount, ConstraintValue value, int constraintIndex)
    : CurveTimeline(frameCount, channelCount(value),
                    {propertyId(propertyOf(value), index32(constraintIndex))}),
      m_constraintIndex(constraintIndex), m_value(value)
{
}

int ConstraintValueTimeline::channelCount(ConstraintValue value)
{
    switch (value) {
    case ConstraintValue::transformMixes:
        return 6;
    case ConstraintValue::pathMixes:
        return 3;
    default:
        return 1;
    }
}

void ConstraintValueTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha,
                                    MixBlend mode, MixDirection) const
{
    Fields fields;
    switch (m_value) {
    case ConstraintValue::transformMixes: {
        TransformConstraint& constraint =
            *skeleton.transformConstraints[static_cast<std::size_t>(m_constraintIndex)];
        if (!constraint.active)
            return;
        const TransformConstraintData& data = constraint.data;
        float* targets[6] = {&constraint.mixRotate, &constraint.mixX,      &constraint.mixY,
                             &constraint.mixScaleX, &constraint.mixScaleY, &constraint.mixShearY};
        const float values[6] = {data.mixRotate, data.mixX,      data.mixY,
                                 data.mixScaleX, data.mixScaleY, data.mixShearY};
        for (int c = 0; c < 6; ++c) {
            fields.current[c] = targets[c];
            fields.setup[c] = values[c];
        }
        applyFields(fields, time, alpha, mode);
        return;
    }
    case ConstraintValue::pathPosition:
    case ConstraintValue::pathSpacing:
    case ConstraintValue::pathMixes: {
        PathConstraint& constraint = *skeleton.pathConstraints[static_cast<std::size_t>(m_constraintIndex)];
        if (!constraint.active)
            return;
        const PathConstraintData& data = constraint.data;
        if (m_value == ConstraintValue::pathPosition) {
            fields.current[0] = &constraint.position;
            fields.setup[0] = data.position;
        } else if (m_value == ConstraintValue::pathSpacing) {
            fields.current[0] = &constraint.spacing;
            fields.setup[0] = data.spacing;
        } else {
            fields.current[0] = &constraint.mixRotate;
            fields.current[1] = &constraint.mixX;
            fields.current[2] = &constraint.mixY;
            fields.setup[0] = data.mixRotate;
            fields.setup[1] = data.mixX;
            fields.setup[2] = data.mixY;
        }
        applyFields(fields, time, alpha, mode);
        return;
    }
    default:
        applyPhysics(skeleton, time, alpha, mode);
        return;
    }
}

void ConstraintValueTimeline::applyPhysics(Skeleton& skeleton, float time, float alpha, MixBlend mode) const
{
    auto applyTo = [&](PhysicsConstraint& constraint) {
        if (!constraint.active)
            return;
        Fields fields;
        physicsField(constraint, m_value, fields.current[0], fields.setup[0]);
        applyFields(fields, time, alpha, mode);
    };
    if (m_constraintIndex >= 0) {
        applyTo(*skeleton.physicsConstraints[static_cast<std::size_t>(m_constraintIndex)]);
        return;
    }
    for (auto& constraint : skeleton.physicsConstraints) {
        if (followsGlobal(constraint->data, m_value))
            applyTo(*constraint);
    }
}

void ConstraintValueTimeline::applyFields(const Fields& fields, float time, float alpha, MixBlend mode) const
{
    const int count = channels();
    if (time < frameTime(0)) {
        for (int c = 0; c < count; ++c)
            beforeFirst(*fields.current[c], fields.setup[c], alpha, mode);
        return;
    }
    const int frame = searchFrame(time);
    const bool last = frame == frameCount() - 1;
    for (int c = 0; c < count; ++c) {
        const float v0 = frameValue(frame, c);
        float key = last ? v0 : segmentValue(frame, c, time, v0, frameValue(frame + 1, c));
        if (m_value == ConstraintValue::physicsMass)
            key = key > 0.0f ? 1.0f / key : fields.setup[c];
        blend(*fields.current[c], fields.setup[c], key, alpha, mode);
    }
}

PhysicsResetTimeline::PhysicsResetTimeline(int frameCount, int constraintIndex)
    : Timeline(frameCount, 1, {propertyId(Property::physicsReset, index32(constraintIndex))}),
      m_constraintIndex(constraintIndex)
{
}

void PhysicsResetTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
                                 float alpha, MixBlend blend, MixDirection direction) const
{
    // Unlike other instant keys, a reset fires while its animation mixes out too: the animation may
    // still jump the bone (a loop wrapping) and count on the reset to drop the swing that gives.
    if (m_frames.empty())
        return;
    if (lastTime > time) {
        apply(skeleton, lastTime, std::numeric_limits<float>::max(), events, alpha, blend, direction);
        lastTime = -1.0f;
    }
    if (lastTime >= frameTime(frameCount() - 1) || time < frameTime(0))
        return;
    // A key between lastTime (exclusive) and time (inclusive) was passed.
    const int first = lastTime < frameTime(0) ? 0 : searchFrame(lastTime) + 1;
    if (first >= frameCount() || frameTime(first) > time)
        return;
    if (m_constraintIndex >= 0) {
        PhysicsConstraint& constraint =
            *skeleton.physicsConstraints[static_cast<std::size_t>(m_constraintIndex)];
        if (constraint.active)
            constraint.reset();
        return;
    }
    for (auto& constraint : skeleton.physicsConstraints) {
        if (constraint->active)
            constraint->reset();
    }
}

} // namespace plumora::skeletal
