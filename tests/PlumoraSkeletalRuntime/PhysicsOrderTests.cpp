// A child's physics result carried into a later constraint of its parent: the child is posed
// again from its applied pose, which keeps the format's reading of a sheared y axis.
#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/PhysicsConstraintData.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace plumora::skeletal {
namespace {

// physics-scaled-parent-order.json: "p" (scale y 0.5) has x physics at order 1; its child "c"
// (length 100) has rotate physics under gravity 100 at order 0, so c's physics runs first and p's
// constraint poses c again afterwards. y up; frame n is the pose after n steps of 1/60 s. The
// expected values are the format's reference behaviour.
struct ScaledParentRig
{
    explicit ScaledParentRig(bool swapOrders = false)
        : data(loadSkeletonJson(testing::readFixture("physics-scaled-parent-order.json"), nullptr))
    {
        data->yDown = false;
        if (swapOrders) {
            for (auto& constraint : data->physicsConstraints)
                constraint->order = 1 - constraint->order;
        }
        skeleton = std::make_unique<Skeleton>(*data);
        skeleton->setToSetupPose();
    }

    // The pose after `frames` steps.
    const Bone& run(int frames)
    {
        skeleton->updateWorldTransform(Physics::reset);
        for (int i = 0; i < frames; ++i) {
            skeleton->update(1.0f / 60.0f);
            skeleton->updateWorldTransform(Physics::update);
        }
        return *skeleton->findBone("c");
    }

    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

TEST(PhysicsOrder, AChildsSwingPosedAgainUnderAScaledParentShortensItsYAxis)
{
    ScaledParentRig rig;
    const Bone& first = rig.run(1);
    EXPECT_NEAR(std::hypot(first.b, first.d), 0.49957f, 1e-4f);

    ScaledParentRig settled;
    const Bone& c = settled.run(600);
    EXPECT_NEAR(c.a, 0.92998f, 1e-4f);
    EXPECT_NEAR(c.c, -0.36760f, 1e-4f);
    EXPECT_NEAR(atan2Deg(c.c, c.a), -21.57f, 0.01f);
    // The y axis still stands a quarter turn ahead of the x axis, only shorter.
    EXPECT_NEAR(atan2Deg(c.d, c.b) - atan2Deg(c.c, c.a), 90.0f, 0.01f);
    // 0.4449 long instead of 0.5: a point 50 px along it lands 2.75 px nearer the origin.
    EXPECT_NEAR(50.0f * std::hypot(c.b, c.d), 22.245f, 0.01f);
}

// Controls: with the parent's constraint first, nothing poses c after its own physics; with the
// parent unscaled, c's swing is not sheared in p's space. Either way the y axis keeps its 0.5.
TEST(PhysicsOrder, WithoutAShearCarriedIntoALaterStepTheYAxisKeepsItsLength)
{
    ScaledParentRig swapped(true);
    const Bone& c = swapped.run(600);
    EXPECT_NEAR(atan2Deg(c.c, c.a), -21.57f, 0.01f);
    EXPECT_NEAR(std::hypot(c.b, c.d), 0.5f, 1e-5f);

    ScaledParentRig unscaled;
    unscaled.skeleton->findBone("p")->scaleY = 1.0f;
    const Bone& plain = unscaled.run(600);
    EXPECT_NEAR(std::hypot(plain.b, plain.d), 1.0f, 1e-5f);
}

} // namespace
} // namespace plumora::skeletal
