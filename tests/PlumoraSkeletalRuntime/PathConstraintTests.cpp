#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/PathConstraint.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::skeletal {
namespace {

// paths.json: "arch" is one constant-speed curve from (0, 0) with handles (0, 100), (100, 100) to
// (100, 0); bone "arc" sits on it at a fixed position. "line" runs straight from (0, 0) to
// (100, 0) and carries a chain-scale pair whose first bone, "flat", has scale x 0. World space is
// y-down, so world y is -local y.

TEST(PathConstraintConstantSpeed, FindsADistanceAlongTheEditorsPolylines)
{
    // Hand-worked: the curve measures 195.0719 as 4 straight steps of its parameter; a distance d
    // is the fraction d / 195.0719 of the 10-step polyline (199.21 long), whose step it falls in
    // gives t. A 16-step estimate puts these points 1.2 px and 2.7 px away.
    struct Case
    {
        float position;
        float x;
        float y;
    };
    const Case cases[] = {{40.0f, 6.9712f, 40.5979f}, {120.0f, 71.5618f, 68.4222f}};
    auto loaded = testing::loadFixture("paths.json");
    PathConstraint& arch = *loaded.skeleton->findPathConstraint("arch");
    for (const auto& c : cases) {
        arch.position = c.position;
        loaded.skeleton->markPoseChanged();
        loaded.skeleton->updateWorldTransform(Physics::update);
        EXPECT_NEAR(loaded.bone("arc").worldX, c.x, 2e-3f) << c.position;
        EXPECT_NEAR(loaded.bone("arc").worldY, -c.y, 2e-3f) << c.position;
    }
}

TEST(PathConstraintChainScale, AZeroScaleBoneStaysCollapsedAndTheChainGoesOn)
{
    auto loaded = testing::loadFixture("paths.json");
    const Bone& flat = loaded.bone("flat");
    const Bone& next = loaded.bone("next");
    // No length to space by or stretch: "flat" sits at the position, collapsed, and "next" starts
    // where it is and stretches over its own 10 + 5 spacing.
    EXPECT_NEAR(flat.worldX, 10.0f, 1e-4f);
    EXPECT_EQ(flat.a, 0.0f);
    EXPECT_EQ(flat.c, 0.0f);
    EXPECT_NEAR(flat.ascaleX, 0.0f, 1e-6f);
    EXPECT_TRUE(std::isfinite(flat.arotation) && std::isfinite(flat.ascaleY));
    EXPECT_NEAR(next.worldX, 10.0f, 1e-4f);
    EXPECT_NEAR(next.a, 1.5f, 1e-4f);
    EXPECT_NEAR(loaded.bone("flatChild").worldX, 10.0f, 1e-4f) << "the collapsed bone carries its child";
}

// path-collapsed-scale.json: "up" runs straight up from (0, 0); the chain-scale bone "chain" (10
// long, scale x 1e-5) sits on it 10 along. Spaced by its world length, it barely stretches, so its
// x axis stays collapsed and only its y axis shows which way it was turned.
TEST(PathConstraintChainScale, ANearlyCollapsedBoneKeepsTheTurnThePathGaveIt)
{
    for (float scale : {1e-5f, 3e-5f}) {
        SCOPED_TRACE(scale);
        auto loaded = testing::loadFixture("path-collapsed-scale.json");
        Bone& chain = loaded.bone("chain");
        chain.scaleX = scale;
        loaded.skeleton->markPoseChanged();
        loaded.skeleton->updateWorldTransform(Physics::update);
        // Turned to point up the path, as the editor shows it.
        EXPECT_NEAR(chain.arotation, 90.0f, 0.01f);
        // Rebuilt from that applied pose, a point 30 px along its y axis lands where the path put
        // it; a turn the other way puts it 60 px off.
        const float x = chain.worldX + 30.0f * chain.b;
        const float y = chain.worldY + 30.0f * chain.d;
        chain.update(Physics::none);
        EXPECT_NEAR(chain.worldX + 30.0f * chain.b, x, 1e-3f);
        EXPECT_NEAR(chain.worldY + 30.0f * chain.d, y, 1e-3f);
    }
}

// path-chain-scale-start.json: "rail" runs straight up from (0, 0) for 300 px; the chain-scale bone
// "b1" (100 long, rotation 0) sits at its position, spaced by its own world length. y up; the
// expected values are the format's reference behaviour.
TEST(PathConstraintChainScale, ANearZeroLengthAtThePathsStartCollapsesTheBoneUnturned)
{
    struct Case
    {
        const char* name;
        float position;
        float scaleX;
        float xLength;  // of the bone's world x axis
        float yDegrees; // where its world y axis points
    };
    const Case cases[] = {
        // The next point lies within a hair of the start and is placed on it: nothing to stretch
        // to or turn toward.
        {"1e-5 at the start", 0.0f, 1e-5f, 0.0f, 90.0f},
        {"2e-5 at the start", 0.0f, 2e-5f, 0.0f, 90.0f},
        // Far enough along to point up the path.
        {"3e-5 at the start", 0.0f, 3e-5f, 3e-5f, 180.0f},
        {"1e-5 further along", 10.0f, 1e-5f, 1e-5f, 180.0f},
        // No length, so no space to the next point: the path's direction turns the bone.
        {"0 at the start", 0.0f, 0.0f, 0.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = testing::loadFixture("path-chain-scale-start.json");
        loaded.data->yDown = false;
        Bone& bone = loaded.bone("b1");
        bone.scaleX = c.scaleX;
        loaded.skeleton->findPathConstraint("rail")->position = c.position;
        loaded.skeleton->markPoseChanged();
        loaded.skeleton->updateWorldTransform(Physics::update);
        EXPECT_NEAR(std::hypot(bone.a, bone.c), c.xLength, 1e-6f);
        EXPECT_NEAR(std::fabs(atan2Deg(bone.d, bone.b)), c.yDegrees, 0.01f);
        EXPECT_NEAR(std::hypot(bone.b, bone.d), 1.0f, 1e-5f);
    }
}

} // namespace
} // namespace plumora::skeletal
