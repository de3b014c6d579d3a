#include "PlumoraSkeletalRuntime/PhysicsConstraint.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {
namespace {

// A long stall is not replayed step by step: at most this many steps run per update.
constexpr int kMaxStepsPerUpdate = 60;

// An angle in radians brought into [-pi, pi].
float wrapRadians(float radians)
{
    return radians - std::ceil(radians / (2.0f * kPi) - 0.5f) * 2.0f * kPi;
}

} // namespace

PhysicsConstraint::PhysicsConstraint(const PhysicsConstraintData& constraintData, Skeleton& skeleton)
    : data(constraintData), m_skeleton(skeleton)
{
    if (data.bone)
        bone = skeleton.bones[static_cast<std::size_t>(data.bone->index)].get();
    setToSetupPose();
}

void PhysicsConstraint::setToSetupPose()
{
    inertia = data.inertia;
    strength = data.strength;
    damping = data.damping;
    massInverse = data.massInverse;
    wind = data.wind;
    gravity = data.gravity;
    mix = data.mix;
}

void PhysicsConstraint::reset()
{
    m_needsReference = true;
    m_lastTime = m_skeleton.time;
    m_remaining = 0.0f;
    m_offsetX = m_offsetY = m_velocityX = m_velocityY = 0.0f;
    m_rotateOffset = m_rotateVelocity = 0.0f;
    m_scaleOffset = m_scaleVelocity = 0.0f;
}

void PhysicsConstraint::translate(float x, float y)
{
    m_lastX += x;
    m_lastY += y;
    m_shownX += x;
    m_shownY += y;
}

void PhysicsConstraint::rotate(float x, float y, float degrees)
{
    const float cosine = cosDeg(degrees);
    const float sine = sinDeg(degrees);
    auto turn = [&](float& px, float& py, float cx, float cy) {
        const float dx = px - cx;
        const float dy = py - cy;
        px = cx + dx * cosine - dy * sine;
        py = cy + dx * sine + dy * cosine;
    };
    turn(m_lastX, m_lastY, x, y);
    turn(m_shownX, m_shownY, x, y);
    turn(m_shownTipX, m_shownTipY, 0.0f, 0.0f);
}

void PhysicsConstraint::update(Physics physics)
{
    if (!bone || physics == Physics::none)
        return;
    if (physics == Physics::reset)
        reset();
    if (physics != Physics::pose)
        advance();
    applyOffsets();
}

// Feeds the movement since the last update into the springs and runs the steps that fell due.
void PhysicsConstraint::advance()
{
    const float delta = std::max(m_skeleton.time - m_lastTime, 0.0f);
    m_lastTime = m_skeleton.time;
    const Bone& b = *bone;
    if (m_needsReference) {
        // The bone shows at rest this update; the time passed is stepped with the next one.
        m_needsReference = false;
        m_remaining += delta;
        m_lastX = b.worldX;
        m_lastY = b.worldY;
        return;
    }
    const int steps = takeDueSteps(delta);
    const float limit = data.limit * delta;
    float originX = b.worldX;
    float originY = b.worldY;
    if (data.x > 0.0f || data.y > 0.0f) {
        moveTranslation(limit, steps);
        if (data.x > 0.0f)
            originX += m_offsetX * mix * data.x;
        if (data.y > 0.0f)
            originY += m_offsetY * mix * data.y;
    }
    m_lastX = b.worldX;
    m_lastY = b.worldY;
    if (data.rotate > 0.0f || data.shearX > 0.0f || data.scaleX > 0.0f)
        moveSwingAndStretch(originX, originY, limit, steps);
}

// How many whole steps the time passed brings due; a long stall is not replayed step by step.
int PhysicsConstraint::takeDueSteps(float delta)
{
    m_remaining += delta;
    int steps = 0;
    while (m_remaining >= data.step && steps < kMaxStepsPerUpdate) {
        m_remaining -= data.step;
        ++steps;
    }
    if (steps == kMaxStepsPerUpdate)
        m_remaining = 0.0f;
    return steps;
}

// The translation stays behind by inertia, up to the limit on each axis, then springs back.
void PhysicsConstraint::moveTranslation(float limit, int steps)
{
    const Bone& b = *bone;
    const bool x = data.x > 0.0f;
    const bool y = data.y > 0.0f;
    if (x)
        m_offsetX += std::clamp((m_lastX - b.worldX) * inertia, -limit, limit);
    if (y)
        m_offsetY += std::clamp((m_lastY - b.worldY) * inertia, -limit, limit);
    if (steps == 0)
        return;
    const float t = data.step;
    const float keep = std::pow(damping, 60.0f * t);
    const float mass = massInverse * t;
    const float scale = m_skeleton.data().referenceScale;
    const float down = m_skeleton.data().yDown ? 1.0f : -1.0f;
    const float forceX = (wind * m_skeleton.windX + gravity * m_skeleton.gravityX) * scale;
    const float forceY = (wind * m_skeleton.windY + gravity * m_skeleton.gravityY) * scale * down;
    // Semi-implicit Euler: velocity first, then position from the new velocity.
    for (int i = 0; i < steps; ++i) {
        if (x) {
            m_velocityX += (forceX - m_offsetX * strength) * mass;
            m_offsetX += m_velocityX * t;
            m_velocityX *= keep;
        }
        if (y) {
            m_velocityY += (forceY - m_offsetY * strength) * mass;
            m_offsetY += m_velocityY * t;
            m_velocityY *= keep;
        }
    }
}

// The bone swings, by inertia, toward where its tip was last shown as seen from its shown origin
// now; the shown origin's movement along the swung bone stretches it. Only that movement counts
// toward the limit. Then the springs step, with wind and gravity pushing the bone as it is shown.
void PhysicsConstraint::moveSwingAndStretch(float originX, float originY, float limit, int steps)
{
    const Bone& b = *bone;
    const bool turns = data.rotate > 0.0f || data.shearX > 0.0f;
    const bool stretches = data.scaleX > 0.0f;
    const float turnMix = (data.rotate + data.shearX) * mix;
    const float boneAngle = std::atan2(b.c, b.a);
    const float length = b.data.length * std::hypot(b.a, b.c);
    float shownAngle = boneAngle + m_rotateOffset * turnMix;
    if (length > 0.0f) {
        const float dx = std::clamp(m_shownX - originX, -limit, limit);
        const float dy = std::clamp(m_shownY - originY, -limit, limit);
        if (turns) {
            const float swing = std::atan2(dy + m_shownTipY, dx + m_shownTipX) - shownAngle;
            m_rotateOffset += wrapRadians(swing) * inertia;
            shownAngle = boneAngle + m_rotateOffset * turnMix;
        }
        if (stretches)
            m_scaleOffset += (dx * std::cos(shownAngle) + dy * std::sin(shownAngle)) * inertia / length;
    }
    if (steps == 0)
        return;
    const float t = data.step;
    const float keep = std::pow(damping, 60.0f * t);
    const float mass = massInverse * t;
    // The push does not depend on the bone's size in the world; the torque grows with its setup
    // length in reference-scale units.
    const float down = m_skeleton.data().yDown ? 1.0f : -1.0f;
    const float forceX = wind * m_skeleton.windX + gravity * m_skeleton.gravityX;
    const float forceY = (wind * m_skeleton.windY + gravity * m_skeleton.gravityY) * down;
    const float referenceScale = m_skeleton.data().referenceScale;
    const float lever = referenceScale > 0.0f ? bone->data.length / referenceScale : 0.0f;
    const bool pushed = forceX != 0.0f || forceY != 0.0f;
    float cosine = pushed ? std::cos(shownAngle) : 0.0f;
    float sine = pushed ? std::sin(shownAngle) : 0.0f;
    for (int i = 0; i < steps; ++i) {
        if (stretches) {
            m_scaleVelocity += (forceX * cosine + forceY * sine - m_scaleOffset * strength) * mass;
            m_scaleOffset += m_scaleVelocity * t;
            m_scaleVelocity *= keep;
        }
        if (turns) {
            m_rotateVelocity +=
                ((forceY * cosine - forceX * sine) * lever - m_rotateOffset * strength) * mass;
            m_rotateOffset += m_rotateVelocity * t;
            m_rotateVelocity *= keep;
            if (pushed) {
                shownAngle = boneAngle + m_rotateOffset * turnMix;
                cosine = std::cos(shownAngle);
                sine = std::sin(shownAngle);
            }
        }
    }
}

void PhysicsConstraint::applyOffsets()
{
    Bone& b = *bone;
    bool changed = false;
    if (data.x > 0.0f && m_offsetX != 0.0f) {
        b.worldX += m_offsetX * mix * data.x;
        changed = true;
    }
    if (data.y > 0.0f && m_offsetY != 0.0f) {
        b.worldY += m_offsetY * mix * data.y;
        changed = true;
    }
    if (data.rotate > 0.0f || data.shearX > 0.0f) {
        const float rotate = m_rotateOffset * mix * data.rotate;
        const float shear = m_rotateOffset * mix * data.shearX;
        if (rotate != 0.0f) {
            const float cosine = std::cos(rotate);
            const float sine = std::sin(rotate);
            const float a = b.a;
            const float bb = b.b;
            b.a = cosine * a - sine * b.c;
            b.b = cosine * bb - sine * b.d;
            b.c = sine * a + cosine * b.c;
            b.d = sine * bb + cosine * b.d;
            changed = true;
        }
        if (shear != 0.0f) {
            // Shear turns only the bone's x axis.
            const float cosine = std::cos(shear);
            const float sine = std::sin(shear);
            const float a = b.a;
            b.a = cosine * a - sine * b.c;
            b.c = sine * a + cosine * b.c;
            changed = true;
        }
    }
    if (data.scaleX > 0.0f && m_scaleOffset != 0.0f) {
        const float s = 1.0f + m_scaleOffset * mix * data.scaleX;
        b.a *= s;
        b.c *= s;
        changed = true;
    }
    if (changed)
        b.updateAppliedTransform();
    m_shownX = b.worldX;
    m_shownY = b.worldY;
    m_shownTipX = b.data.length * b.a;
    m_shownTipY = b.data.length * b.c;
}

} // namespace plumora::skeletal
