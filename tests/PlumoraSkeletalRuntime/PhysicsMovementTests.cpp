// How the movement of a physics bone feeds its springs: the swing aims the bone at where its tip
// was shown, the stretch follows its origin, and the limit caps what a frame can add.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::skeletal {
namespace {

using testing::PhysicsRig;

// physics-swing.json: 100 px bones along +x under "parent", rotate physics with inertia 1 and no
// spring, so a swing stays where the movement put it; "swingAndShift" has x and y physics too. The
// limit is set high enough not to cap these jumps.
TEST(PhysicsSwing, TheBoneTurnsToWhereItsTipWasShown)
{
    struct Case
    {
        float dx;
        float dy;
        float degrees;
    };
    // The tip was at (100, 0); seen from the moved origin it lies 45° below the bone either way.
    // A tip movement across the bone over its length would give -57.3° and -28.6°.
    const Case cases[] = {{0.0f, 100.0f, -45.0f}, {50.0f, 50.0f, -45.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        PhysicsRig rig("physics-swing.json");
        rig.frame(testing::kSixtieth, c.dx, c.dy);
        EXPECT_NEAR(rig.angle("swing"), c.degrees, 0.01f);
        // Now shown pointing at its old tip, a still frame leaves it there.
        rig.frame(testing::kSixtieth);
        EXPECT_NEAR(rig.angle("swing"), c.degrees, 0.01f);
    }
}

TEST(PhysicsSwing, WithTranslationPhysicsTheSwingIsSeenFromTheShownOrigin)
{
    // The origin is held back where it was, so the old tip lies straight ahead: no swing.
    PhysicsRig rig("physics-swing.json");
    rig.frame(testing::kSixtieth, 0.0f, 100.0f);
    EXPECT_NEAR(rig.height("swingAndShift"), 0.0f, 1e-4f);
    EXPECT_NEAR(rig.angle("swingAndShift"), 0.0f, 0.01f);
}

// physics-stretch.json: the same bone with rotate and scale x physics, its limit as high.
TEST(PhysicsStretch, ATurnAboutTheOriginDoesNotStretch)
{
    // 90° in 0.1 s about the bone's origin: the tip sweeps a quarter circle, the origin stays.
    PhysicsRig rig("physics-stretch.json");
    for (int i = 0; i < 6; ++i)
        rig.frame(testing::kSixtieth, 0.0f, 0.0f, 15.0f);
    EXPECT_NEAR(rig.bone("stretch").worldScaleX(), 1.0f, 1e-4f);
    EXPECT_NEAR(rig.angle("stretch"), 0.0f, 0.01f) << "the swing keeps it pointing where it was";
}

TEST(PhysicsStretch, TheOriginsMovementStretchesAlongTheSwungBone)
{
    struct Case
    {
        float dx;
        float dy;
        float scale;
    };
    // Carried 10 px back along itself: 10 % longer. Carried 100 px sideways: swung to -45°, along
    // which the origin moved 70.7 px away from the tip.
    const Case cases[] = {{-10.0f, 0.0f, 1.1f}, {0.0f, 100.0f, 1.7071f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        PhysicsRig rig("physics-stretch.json");
        rig.frame(testing::kSixtieth, c.dx, c.dy);
        EXPECT_NEAR(rig.bone("stretch").worldScaleX(), c.scale, 1e-4f);
    }
}

// physics-limit.json: x physics with inertia 0.5 and a limit of 1000 px/s, stepped at 64 a second.
TEST(PhysicsLimit, CapsTheTranslationTheMovementGivesAfterInertia)
{
    // The 100 px jump gives 50 px by inertia, capped at 1000/64 = 15.6 px; capping the jump before
    // inertia would keep only 7.8 px and land at 92.2.
    PhysicsRig rig("physics-limit.json");
    rig.frame(1.0f / 64.0f, 100.0f);
    EXPECT_NEAR(rig.bone("shift").worldX, 84.375f, 0.01f);
}

} // namespace
} // namespace plumora::skeletal
