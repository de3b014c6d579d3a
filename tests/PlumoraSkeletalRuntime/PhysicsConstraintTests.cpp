#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/PhysicsConstraint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// physics.json: bones of length 100 with spring settings inertia 0.5, strength 100, damping 0.85,
// mass 1 at 60 steps a second. "arm" (rotate) and "stretcher" (scale x) ride on "carrier"; "hang"
// lies along +x under gravity 100, "mast" points up under wind 100; "box" (translate, inertia 1,
// no spring, limit 60 px/s) also rides on "carrier".
class PhysicsConstraintTest : public ::testing::Test
{
protected:
    PhysicsConstraintTest() : loaded(testing::loadFixture("physics.json")), skeleton(*loaded.skeleton) {}

    Bone& bone(const char* name) { return loaded.bone(name); }

    // One displayed frame: the carrier moves by (dx, dy) in its parent's space, time advances.
    void frame(float dx = 0.0f, float dy = 0.0f)
    {
        Bone& carrier = bone("carrier");
        carrier.x += dx;
        carrier.y += dy;
        skeleton.update(kFrame);
        skeleton.markPoseChanged();
        skeleton.updateWorldTransform(Physics::update);
    }

    // The bone's angle as the editor shows it (y up), in degrees.
    static float editorAngle(const Bone& b) { return atan2Deg(b.skeleton.data().yDown ? -b.c : b.c, b.a); }

    testing::LoadedSkeleton loaded;
    Skeleton& skeleton;
};

TEST_F(PhysicsConstraintTest, ABoneCarriedSidewaysSwingsAndSettles)
{
    // 100 px across the arm in 0.1 s: the tip lags, the arm swings back and springs home.
    float peak = 0.0f;
    for (int i = 0; i < 300; ++i) {
        frame(0.0f, i < 6 ? 100.0f / 6.0f : 0.0f);
        peak = std::max(peak, std::fabs(editorAngle(bone("arm"))));
    }
    EXPECT_NEAR(peak, 23.0f, 1.5f);
    EXPECT_NEAR(editorAngle(bone("arm")), 0.0f, 0.05f);
    EXPECT_NEAR(bone("arm").worldScaleX(), 1.0f, 1e-4f) << "rotation physics leaves the length alone";
}

TEST_F(PhysicsConstraintTest, ABoneCarriedAlongItsAxisStretchesAndSettles)
{
    // Carried backwards, away from its tip: the tip lags and the bone stretches. Frame times summed
    // in floats leave the fifth frame a hair short of a step, so the spring skips a pull mid-push.
    float peak = 1.0f;
    for (int i = 0; i < 300; ++i) {
        frame(i < 6 ? -100.0f / 6.0f : 0.0f, 0.0f);
        peak = std::max(peak, bone("stretcher").worldScaleX());
    }
    EXPECT_NEAR(peak, 1.43f, 0.01f);
    EXPECT_NEAR(bone("stretcher").worldScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(editorAngle(bone("stretcher")), 0.0f, 1e-3f) << "scale physics does not turn the bone";
}

TEST_F(PhysicsConstraintTest, GravityAndWindTurnTheBoneUntilTheSpringBalancesThem)
{
    // The force acts across the bone as it hangs, so the balance is where strength · angle equals
    // the force times the cosine of the angle: 42.35° off its setup direction.
    for (int i = 0; i < 600; ++i)
        frame();
    struct Case
    {
        const char* bone;
        float settlesAt;
    };
    const Case cases[] = {{"hang", -42.35f}, {"mast", 90.0f - 42.35f}};
    for (const auto& c : cases)
        EXPECT_NEAR(editorAngle(bone(c.bone)), c.settlesAt, 0.3f) << c.bone;
}

TEST_F(PhysicsConstraintTest, LimitCapsEachAxisOfTheMovement)
{
    // 60 px/s over one frame caps each axis at 1 px: the long axis is cut, the short one is not.
    frame(10.0f, 0.5f);
    const PhysicsConstraint& box = *skeleton.findPhysicsConstraint("box");
    EXPECT_NEAR(std::fabs(box.offsetX()), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(box.offsetY()), 0.5f, 1e-5f);
}

TEST_F(PhysicsConstraintTest, OnTheFrameAResetKeyFiresTheBoneShowsAtRest)
{
    for (int i = 0; i < 120; ++i)
        frame();
    ASSERT_LT(editorAngle(bone("hang")), -40.0f);
    loaded.data->findAnimation("resetHang")
        ->apply(skeleton, 0.4f, 0.6f, false, nullptr, 1.0f, MixBlend::setup, MixDirection::in);
    EXPECT_EQ(skeleton.findPhysicsConstraint("hang")->rotateOffset(), 0.0f);

    frame();
    EXPECT_EQ(editorAngle(bone("hang")), 0.0f);
    frame();
    EXPECT_LT(editorAngle(bone("hang")), -1.0f) << "gravity moves it from the next frame on";
}

} // namespace
} // namespace plumora::skeletal
