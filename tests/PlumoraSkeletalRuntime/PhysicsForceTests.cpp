// Gravity and wind on a physics bone: a torque from the bone's setup length against the spring.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

namespace plumora::skeletal {
namespace {

using testing::PhysicsRig;

// physics-gravity.json: a 50 px bone along +x with rotate physics, strength 100 and gravity 100;
// the reference scale is 100.
TEST(PhysicsGravity, TheTorqueGrowsWithTheSetupLengthOverTheReferenceScale)
{
    // Torque 100 · 50 / 100 = 50 against strength 100 balances where 100 θ = -50 cos θ. A torque
    // that shrinks with the length (100 · 100 / 50) would hang the bone at -59.0°.
    struct Case
    {
        const char* name;
        float parentScale;
    };
    // The world scale plays no part: a parent twice the size still hangs it at the same angle.
    const Case cases[] = {{"setup size", 1.0f}, {"parent scaled 2x", 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRig rig("physics-gravity.json");
        rig.bone("parent").scaleX = c.parentScale;
        rig.bone("parent").scaleY = c.parentScale;
        for (int i = 0; i < 600; ++i)
            rig.frame(testing::kSixtieth);
        EXPECT_NEAR(rig.angle("hang"), -25.8f, 0.05f);
    }
}

} // namespace
} // namespace plumora::skeletal
