#include "AnimationFixtures.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::skeletal {
namespace {

using testing::loadSkeletalFixture;

// Path "line" runs straight from (0, 0) to (100, 0); path "curve" bends from (0, 0) to
// (100, 100) and arrives heading along +y. World space is y-down, so world y is -local y.
class Constraint : public ::testing::Test
{
protected:
    Constraint() : data(loadSkeletalFixture("anim-constraints.json")), skeleton(*data)
    {
        skeleton.setToSetupPose();
        skeleton.updateWorldTransform(Physics::reset);
    }

    void pose(Physics physics = Physics::update)
    {
        skeleton.markPoseChanged();
        skeleton.updateWorldTransform(physics);
    }
    void advance(float seconds, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            skeleton.update(seconds);
            pose();
        }
    }
    Bone& bone(const char* name) { return *skeleton.findBone(name); }
    static float worldAngle(const Bone& b) { return std::atan2(b.c, b.a); }

    std::unique_ptr<SkeletonData> data;
    Skeleton skeleton;
};

TEST_F(Constraint, PathPlacesBonesAlongTheLine)
{
    PathConstraint& line = *skeleton.findPathConstraint("line");
    struct Case
    {
        const char* what;
        float position;
        float spacing;
        float mixX;
        float p1;
        float p2;
    };
    const Case cases[] = {
        {"setup: bones one bone length apart", 0.0f, 0.0f, 1.0f, 0.0f, 5.0f},
        {"fixed position", 10.0f, 0.0f, 1.0f, 10.0f, 15.0f},
        {"spacing adds to the bone length", 10.0f, 2.0f, 1.0f, 10.0f, 17.0f},
        {"half translate mix", 10.0f, 0.0f, 0.5f, 5.0f, 7.5f},
        {"past the end continues straight", 110.0f, 0.0f, 1.0f, 110.0f, 115.0f},
        {"before the start continues straight", -20.0f, 0.0f, 1.0f, -20.0f, -15.0f},
    };
    for (const auto& c : cases) {
        line.position = c.position;
        line.spacing = c.spacing;
        line.mixX = c.mixX;
        pose();
        EXPECT_NEAR(bone("p1").worldX, c.p1, 1e-2f) << c.what;
        EXPECT_NEAR(bone("p2").worldX, c.p2, 1e-2f) << c.what;
        EXPECT_NEAR(bone("p2").worldY, 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(worldAngle(bone("p2")), 0.0f, 1e-3f) << c.what;
    }
}

TEST_F(Constraint, PathFollowsItsSlotWhenTheSkeletonMoves)
{
    skeleton.x = 50.0f;
    pose();
    EXPECT_NEAR(bone("p1").worldX, 50.0f, 1e-2f);
    EXPECT_NEAR(bone("p2").worldX, 55.0f, 1e-2f);
    // Twice as wide: the path is 200 long and the bones, twice as long, sit twice as far apart.
    skeleton.x = 0.0f;
    skeleton.scaleX = 2.0f;
    pose();
    EXPECT_NEAR(bone("p2").worldX, 10.0f, 1e-2f);
    EXPECT_NEAR(bone("u2").worldX, 70.0f, 1e-1f) << "percent spacing scales with the path";
}

TEST_F(Constraint, ChainScaleStretchesBonesToReachTheNextPoint)
{
    // Spacing 5 on 5-long bones: points 10 apart, so each bone doubles in length.
    EXPECT_NEAR(bone("c1").worldX, 0.0f, 1e-2f);
    EXPECT_NEAR(bone("c2").worldX, 10.0f, 1e-2f);
    EXPECT_NEAR(bone("c1").a, 2.0f, 1e-3f);
    EXPECT_NEAR(bone("c2").a, 2.0f, 1e-3f);
}

TEST_F(Constraint, RelativeSpacingModesShareOutThePathLength)
{
    // Position 10% of the 100-long line. Proportional: the 0.2 spacing split 5 : 15 by bone length.
    EXPECT_NEAR(bone("r1").worldX, 10.0f, 1e-2f);
    EXPECT_NEAR(bone("r2").worldX, 15.0f, 1e-2f);
    // Percent: 25% of the path between bones.
    EXPECT_NEAR(bone("u1").worldX, 10.0f, 1e-2f);
    EXPECT_NEAR(bone("u2").worldX, 35.0f, 1e-2f);
}

TEST_F(Constraint, PathTangentFollowsTheCurve)
{
    const Bone& q1 = bone("q1");
    EXPECT_NEAR(q1.worldX, 100.0f, 1e-2f) << "percent position 1 is the path's end";
    EXPECT_NEAR(q1.worldY, -100.0f, 1e-2f);
    EXPECT_NEAR(worldAngle(q1), -kPi / 2.0f, 1e-3f) << "arrives heading along local +y";

    PathConstraint& curve = *skeleton.findPathConstraint("curve");
    curve.position = 0.0f;
    pose();
    EXPECT_NEAR(q1.worldX, 0.0f, 1e-3f);
    EXPECT_NEAR(worldAngle(q1), 0.0f, 1e-3f) << "leaves along its first handle";

    curve.mixRotate = 0.5f;
    curve.position = 1.0f;
    pose();
    EXPECT_NEAR(worldAngle(q1), -kPi / 4.0f, 1e-3f);
}

TEST_F(Constraint, PhysicsLagsBehindMovementThenSettles)
{
    Bone& swing = bone("swing");
    skeleton.x = 10.0f;
    advance(1.0f / 60.0f);
    // One step: offset -10 (inertia 1), velocity 1000 / 60, offset -10 + velocity / 60.
    EXPECT_NEAR(swing.worldX, 10.0f - 10.0f + (1000.0f / 60.0f) / 60.0f, 1e-3f);

    const float lagging = swing.worldX;
    pose(Physics::pose);
    EXPECT_NEAR(swing.worldX, lagging, 1e-5f) << "pose mode applies the last result without stepping";

    advance(1.0f / 60.0f, 600);
    EXPECT_NEAR(swing.worldX, 10.0f, 1e-2f);
}

TEST_F(Constraint, PhysicsResetPlacesTheBoneWithoutLag)
{
    skeleton.x = 10.0f;
    skeleton.update(1.0f / 60.0f);
    pose(Physics::reset);
    EXPECT_FLOAT_EQ(bone("swing").worldX, 10.0f);
    advance(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bone("swing").worldX, 10.0f) << "after a reset the bone has nothing to catch up on";
}

TEST_F(Constraint, MovingTheWholeSkeletonThroughPhysicsTranslateDoesNotSwing)
{
    skeleton.x = 10.0f;
    skeleton.physicsTranslate(10.0f, 0.0f);
    advance(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bone("swing").worldX, 10.0f);
}

TEST_F(Constraint, PhysicsIgnoresMovementWithoutPhysicsUpdate)
{
    skeleton.x = 10.0f;
    pose(Physics::none);
    EXPECT_FLOAT_EQ(bone("swing").worldX, 10.0f);
}

TEST_F(Constraint, WindPushesToTheSpringsBalance)
{
    // Wind 1 at reference scale 100 is a force of 100; strength 100 balances it 1 unit away.
    skeleton.findPhysicsConstraint("swing")->wind = 1.0f;
    advance(1.0f / 60.0f, 900);
    EXPECT_NEAR(bone("swing").worldX, 1.0f, 1e-2f);
}

TEST_F(Constraint, GravityTurnsARotatingBoneDown)
{
    // Gravity 1 on a bone 10 long at reference scale 100: torque 1 · 10 / 100 against strength 100
    // settles at 0.001 rad, toward world +y, which is down.
    advance(1.0f / 60.0f, 900);
    EXPECT_NEAR(worldAngle(bone("droop")), 0.001f, 1e-5f);
}

TEST_F(Constraint, ResetTimelineReturnsPhysicsToRest)
{
    skeleton.x = 10.0f;
    advance(1.0f / 60.0f);
    const PhysicsConstraint& swing = *skeleton.findPhysicsConstraint("swing");
    ASSERT_NE(swing.offsetX(), 0.0f);
    data->findAnimation("reset")->apply(skeleton, 0.4f, 0.6f, false, nullptr, 1.0f, MixBlend::setup,
                                        MixDirection::in);
    EXPECT_EQ(swing.offsetX(), 0.0f);
    advance(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bone("swing").worldX, 10.0f);
}

} // namespace
} // namespace plumora::skeletal
