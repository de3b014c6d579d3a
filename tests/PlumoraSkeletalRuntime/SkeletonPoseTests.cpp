#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <gtest/gtest.h>

namespace plumora::skeletal {
namespace {

using testing::loadFixture;
using testing::readFixture;

constexpr float kPoseTolerance = 1e-4f;

struct WorldCase
{
    const char* bone;
    float worldX, worldY, a, b, c, d;
};

// Worked by hand in y-down world space (the root's y axis points down): the parent sits at
// (10, 0), turned 90 degrees and scaled by 2; each child sits 5 along the parent's x axis.
const WorldCase kInheritCases[] = {
    {"parent", 10, 0, 0, -2, -2, 0},
    {"cNormal", 10, -10, 0, -2, -2, 0},
    // Position only: the skeleton's own y flip and nothing of the parent.
    {"cOnlyTranslation", 10, -10, 1, 0, 0, -1},
    // The parent's scale of 2 without its quarter turn.
    {"cNoRotationOrReflection", 10, -10, 2, 0, 0, -2},
    // The parent's turn at unit scale.
    {"cNoScale", 10, -10, 0, -1, -1, 0},
    {"cNoScaleOrReflection", 10, -10, 0, -1, -1, 0},
    {"mirror", 0, -20, -1, 0, 0, -1},
    // Under a parent with scale x -1: noScale keeps the parent's reflection, noScaleOrReflection
    // drops it (its y axis turns back).
    {"mNoScale", -5, -20, -1, 0, 0, -1},
    {"mNoScaleOrReflection", -5, -20, -1, 0, 0, 1},
};

class InheritMode : public ::testing::TestWithParam<WorldCase>
{
};

TEST_P(InheritMode, WorldTransformMatchesHandWorkedValues)
{
    const auto loaded = loadFixture("inherit.json");
    const WorldCase& expected = GetParam();
    const Bone& bone = loaded.bone(expected.bone);
    EXPECT_NEAR(bone.worldX, expected.worldX, kPoseTolerance);
    EXPECT_NEAR(bone.worldY, expected.worldY, kPoseTolerance);
    EXPECT_NEAR(bone.a, expected.a, kPoseTolerance);
    EXPECT_NEAR(bone.b, expected.b, kPoseTolerance);
    EXPECT_NEAR(bone.c, expected.c, kPoseTolerance);
    EXPECT_NEAR(bone.d, expected.d, kPoseTolerance);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, InheritMode, ::testing::ValuesIn(kInheritCases),
                         [](const auto& info) { return std::string(info.param.bone); });

TEST(SkeletonPose, YDownIsAPropertyOfTheLoadedData)
{
    const auto loaded = loadFixture("inherit.json");
    EXPECT_TRUE(loaded.data->yDown);
    // A bone 20 up in the setup pose lies at world y -20.
    EXPECT_NEAR(loaded.bone("mirror").worldY, -20.0f, kPoseTolerance);

    // Data switched to y-up poses y-up, and the other data loaded in the process stays y-down.
    auto upData = loadSkeletonJson(readFixture("inherit.json"), nullptr);
    upData->yDown = false;
    Skeleton up(*upData);
    up.updateWorldTransform(Physics::reset);
    EXPECT_NEAR(up.findBone("mirror")->worldY, 20.0f, kPoseTolerance);
    loaded.skeleton->updateWorldTransform(Physics::reset);
    EXPECT_NEAR(loaded.bone("mirror").worldY, -20.0f, kPoseTolerance);
}

TEST(SkeletonPose, NegativeScaleXMirrorsEveryBoneHorizontally)
{
    const auto loaded = loadFixture("inherit.json");
    auto& skeleton = *loaded.skeleton;
    struct Pose
    {
        float worldX, worldY, a, b, c, d;
    };
    std::vector<Pose> facingRight;
    for (const auto& bone : skeleton.bones) {
        facingRight.push_back({bone->worldX, bone->worldY, bone->a, bone->b, bone->c, bone->d});
    }
    skeleton.scaleX = -1.0f;
    skeleton.updateWorldTransform(Physics::update);
    for (std::size_t i = 0; i < skeleton.bones.size(); ++i) {
        const Bone& bone = *skeleton.bones[i];
        SCOPED_TRACE(bone.data.name);
        EXPECT_NEAR(bone.worldX, -facingRight[i].worldX, kPoseTolerance);
        EXPECT_NEAR(bone.worldY, facingRight[i].worldY, kPoseTolerance);
        EXPECT_NEAR(bone.a, -facingRight[i].a, kPoseTolerance);
        EXPECT_NEAR(bone.b, -facingRight[i].b, kPoseTolerance);
        EXPECT_NEAR(bone.c, facingRight[i].c, kPoseTolerance);
        EXPECT_NEAR(bone.d, facingRight[i].d, kPoseTolerance);
    }
}

// The applied pose read back from the world transform keeps the position, rotation, x scale and
// shear; its y scale is the area over the x scale, so a sheared bone posed again from it draws its
// y axis shorter by cos(shear) (without shear the round trip is exact).
TEST(SkeletonPose, AppliedPoseRecoveredFromWorldTransformInEveryMode)
{
    for (const float shear : {0.0f, 10.0f}) {
        SCOPED_TRACE(shear);
        const auto loaded = loadFixture("inherit.json");
        auto& skeleton = *loaded.skeleton;
        for (auto& bone : skeleton.bones) {
            if (bone->parent && bone->parent->parent) {
                bone->rotation = 25.0f;
                bone->scaleX = 1.5f;
                bone->scaleY = 0.75f;
                bone->shearY = shear;
            }
        }
        skeleton.markPoseChanged();
        skeleton.updateWorldTransform(Physics::update);
        for (auto& bone : skeleton.bones) {
            SCOPED_TRACE(bone->data.name);
            const float shrink = cosDeg(bone->shearY);
            const float world[6] = {bone->a, bone->b, bone->c, bone->d, bone->worldX, bone->worldY};
            bone->updateAppliedTransform();
            // A negative scale has an equivalent pose with a half turn, so compare what it draws.
            if (bone->scaleX > 0.0f) {
                EXPECT_NEAR(bone->ax, bone->x, 1e-3f);
                EXPECT_NEAR(bone->ay, bone->y, 1e-3f);
                EXPECT_NEAR(bone->arotation, bone->rotation, 1e-3f);
                EXPECT_NEAR(bone->ascaleX, bone->scaleX, 1e-3f);
                EXPECT_NEAR(bone->ascaleY, bone->scaleY * shrink, 1e-3f);
                EXPECT_NEAR(bone->ashearY, bone->shearY, 1e-3f);
            }
            bone->update(Physics::none);
            EXPECT_NEAR(bone->a, world[0], 1e-4f);
            EXPECT_NEAR(bone->b, world[1] * shrink, 1e-4f);
            EXPECT_NEAR(bone->c, world[2], 1e-4f);
            EXPECT_NEAR(bone->d, world[3] * shrink, 1e-4f);
            EXPECT_NEAR(bone->worldX, world[4], 1e-4f);
            EXPECT_NEAR(bone->worldY, world[5], 1e-4f);
        }
    }
}

TEST(SkeletonPose, UnchangedPoseSkipsTheWorldUpdate)
{
    const auto loaded = loadFixture("inherit.json");
    auto& skeleton = *loaded.skeleton;
    const auto serial = skeleton.worldSerial();
    skeleton.updateWorldTransform(Physics::update);
    EXPECT_EQ(skeleton.worldSerial(), serial);

    // Writing a bone directly counts once the writer says so.
    loaded.bone("parent").rotation = 0.0f;
    skeleton.markPoseChanged();
    skeleton.updateWorldTransform(Physics::update);
    EXPECT_EQ(skeleton.worldSerial(), serial + 1);
    EXPECT_NEAR(loaded.bone("cNormal").worldX, 20.0f, kPoseTolerance);

    // Skeleton placement is watched without a mark.
    skeleton.x = 3.0f;
    skeleton.updateWorldTransform(Physics::update);
    EXPECT_NEAR(loaded.bone("root").worldX, 3.0f, kPoseTolerance);
}

TEST(SkeletonPose, SetupPoseRestoresLocalValues)
{
    const auto loaded = loadFixture("inherit.json");
    Bone& parent = loaded.bone("parent");
    parent.rotation = 12.0f;
    parent.x = -4.0f;
    parent.inherit = Inherit::noScale;
    loaded.skeleton->setBonesToSetupPose();
    EXPECT_EQ(parent.rotation, 90.0f);
    EXPECT_EQ(parent.x, 10.0f);
    EXPECT_EQ(parent.inherit, Inherit::normal);
    EXPECT_EQ(loaded.bone("cNoScaleOrReflection").data.inherit, Inherit::noScaleOrReflection);
    EXPECT_EQ(static_cast<int>(Inherit::noScaleOrReflection), 4);
}

} // namespace
} // namespace plumora::skeletal
