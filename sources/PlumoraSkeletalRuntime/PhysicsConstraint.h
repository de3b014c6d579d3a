#pragma once

#include "PlumoraSkeletalRuntime/PhysicsConstraintData.h"
#include "PlumoraSkeletalRuntime/Updatable.h"

namespace plumora::skeletal {

class Bone;
class Skeleton;

// A spring simulation that makes a bone lag, sway and settle. The movement since the last update
// (however it came about: its own animation or a parent carrying it) feeds the springs, scaled by
// inertia: the origin's movement offsets the translation; the bone swings toward where its tip was
// last shown, seen from its new shown origin; the shown origin's movement along the swung bone
// stretches it. The springs pull back with strength, lose speed by damping and are pushed by wind
// and gravity. Time advances in whole steps of data.step from the skeleton's time.
class PhysicsConstraint final : public Updatable
{
public:
    PhysicsConstraint(const PhysicsConstraintData& data, Skeleton& skeleton);

    const PhysicsConstraintData& data;
    Bone* bone = nullptr;
    float inertia = 1.0f;
    float strength = 100.0f;
    float damping = 1.0f;
    float massInverse = 1.0f;
    float wind = 0.0f;
    float gravity = 0.0f;
    float mix = 1.0f;
    bool active = false;

    void update(Physics physics) override;
    bool isActive() const override { return active; }
    void setToSetupPose();
    // Returns the simulation to rest; the next update shows the bone at rest where it is then and
    // takes that as its reference, and the update after steps the time passed since this call.
    void reset();
    // Moves or turns the simulation's reference without making the bone swing.
    void translate(float x, float y);
    void rotate(float x, float y, float degrees);

    float offsetX() const { return m_offsetX; }
    float offsetY() const { return m_offsetY; }
    float rotateOffset() const { return m_rotateOffset; }
    float scaleOffset() const { return m_scaleOffset; }

private:
    void advance();
    int takeDueSteps(float delta);
    void moveTranslation(float limit, int steps);
    void moveSwingAndStretch(float originX, float originY, float limit, int steps);
    void applyOffsets();

    Skeleton& m_skeleton;
    bool m_needsReference = true;
    float m_lastTime = 0.0f;
    float m_remaining = 0.0f;
    // The bone's origin before the simulation moved it, at the last update.
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    // The bone as last shown: its origin and the vector from there to its tip.
    float m_shownX = 0.0f;
    float m_shownY = 0.0f;
    float m_shownTipX = 0.0f;
    float m_shownTipY = 0.0f;
    // Spring states: translation in world units, rotation in radians, scale as a fraction.
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_rotateOffset = 0.0f;
    float m_rotateVelocity = 0.0f;
    float m_scaleOffset = 0.0f;
    float m_scaleVelocity = 0.0f;
};

} // namespace plumora::skeletal
