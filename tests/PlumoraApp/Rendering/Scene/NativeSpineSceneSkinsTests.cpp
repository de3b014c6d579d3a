// Accessory skins, bone rotation overrides, the reference pose and the facing counter-flip, seen
// through frames of the rig.

#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "PlumoraSkeletalRuntime/Skin.h"
#include "SceneFixtures.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

using namespace plumora;
using namespace plumora::testing;

namespace {

class RigSkins : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(scene); }

    skeletal::Skeleton& skeleton() { return scene->drawableUnlocked().skeleton(); }
    // The atlas path the slot shows, "" when it shows nothing.
    std::string shown(const char* slot)
    {
        const skeletal::Attachment* attachment = skeleton().findSlot(slot)->attachment();
        if (!attachment)
            return {};
        return static_cast<const skeletal::RegionAttachment*>(attachment)->path;
    }
    const std::string& attachmentName(const char* slot)
    {
        return skeleton().findSlot(slot)->attachment()->name();
    }
    void draw(double time, float facing = 1) { drawFrame(*scene, basePlayback("idle"), time, facing); }

    std::shared_ptr<NativeSpineScene> scene = loadScene(rigPack());
};

TEST_F(RigSkins, AccessoryFromTheAccessoryFolderWinsOverTheBaseSkin)
{
    scene->applyEquippedAccessorySkins({"crown"}, {});
    draw(0);
    EXPECT_EQ(shown("hat"), "accessories/crown");
    EXPECT_EQ(shown("hair"), "accessories/crown");
    EXPECT_EQ(shown("body"), "square");
}

TEST_F(RigSkins, AccessoryOutsideTheFolderIsOverriddenByTheBaseSkin)
{
    scene->applyEquippedAccessorySkins({"bowtie", "no_such_skin"}, {});
    draw(0);
    EXPECT_EQ(shown("body"), "square");
}

TEST_F(RigSkins, SuppressedSlotIsEmptiedOnlyWhenItsAttachmentIsNamedLikeIt)
{
    scene->applyEquippedAccessorySkins({"crown"}, {"hair", "band", "no_such_slot"});
    draw(0);
    EXPECT_EQ(shown("hair"), "");
    EXPECT_EQ(shown("band"), "square"); // shows "ribbon", not "band"
    EXPECT_EQ(shown("hat"), "accessories/crown");
}

TEST_F(RigSkins, SameAccessoriesTwiceChangeNothingButAReorderDoes)
{
    scene->applyEquippedAccessorySkins({"crown", "bowtie"}, {"hair"});
    const skeletal::Skin* combined = skeleton().skin();
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->name(), "plumora-combined");
    scene->applyEquippedAccessorySkins({"crown", "bowtie"}, {"hair"});
    EXPECT_EQ(skeleton().skin(), combined);
    scene->applyEquippedAccessorySkins({"bowtie", "crown"}, {"hair"});
    EXPECT_NE(skeleton().skin(), combined);
}

TEST_F(RigSkins, RemovingEverythingRestoresTheBaseSkinAndSetupAttachments)
{
    scene->applyEquippedAccessorySkins({"crown"}, {"hair"});
    draw(0);
    scene->applyEquippedAccessorySkins({}, {});
    ASSERT_TRUE(skeleton().skin());
    EXPECT_EQ(skeleton().skin()->name(), "base");
    EXPECT_EQ(shown("hair"), "tri");
    EXPECT_EQ(shown("hat"), "tri");
    draw(0.5);
    EXPECT_EQ(shown("hair"), "tri");
}

TEST_F(RigSkins, PlaybackRestartKeepsTheAccessories)
{
    scene->applyEquippedAccessorySkins({"crown"}, {});
    draw(0.3);
    scene->resetPlaybackState();
    draw(0.4);
    EXPECT_EQ(shown("hat"), "accessories/crown");
}

TEST_F(RigSkins, RotationOverrideTurnsAnUnkeyedBoneOnceNotEveryFrame)
{
    scene->setBoneRotationOverride("tail", 30.0f);
    scene->setBoneRotationOverride("wing", 10.0f); // no such bone: kept, without effect
    for (const double time : {0.0, 0.1, 0.2, 0.2})
        draw(time);
    EXPECT_FLOAT_EQ(skeleton().findBone("tail")->rotation, 30.0f);

    scene->setBoneRotationOverride("tail", 120.0f);
    draw(0.3);
    EXPECT_FLOAT_EQ(skeleton().findBone("tail")->rotation, 90.0f);

    scene->setBoneRotationOverride("tail", std::nullopt);
    draw(0.4);
    EXPECT_FLOAT_EQ(skeleton().findBone("tail")->rotation, 0.0f);
}

TEST_F(RigSkins, RotationOverrideOnAnAnimatedBoneShowsInOneFrame)
{
    draw(0);
    scene->setBoneRotationOverride("body", 30.0f);
    draw(0.5); // idle turns the body to 5 degrees at 0.5 s
    EXPECT_NEAR(skeleton().findBone("body")->rotation, 35.0f, 1e-3);
    draw(0.6);
    EXPECT_NEAR(skeleton().findBone("body")->rotation, 6.0f, 1e-3);
}

TEST_F(RigSkins, ReferencePoseShowsTheReferenceAttachmentAndHidesItsSlots)
{
    NativeSpineFrameInputs inputs = frameInputs(basePlayback("idle"), 0.2);
    inputs.presentationMode = NativeSpinePresentationMode::referencePose;
    ASSERT_EQ(scene->renderFrame(inputs).status, NativeSpineFrameStepResult::Status::drawn);
    EXPECT_EQ(attachmentName("mouth"), "mouth_b");
    EXPECT_EQ(shown("fx_glow"), "");

    inputs.presentationMode = NativeSpinePresentationMode::articulated;
    inputs.playbackTime = 0.1; // earlier: the restart returns the slots to setup
    ASSERT_EQ(scene->renderFrame(inputs).status, NativeSpineFrameStepResult::Status::drawn);
    EXPECT_EQ(attachmentName("mouth"), "mouth_a");
    EXPECT_EQ(shown("fx_glow"), "shade");
}

// Where the cape's tip lies relative to the cape's root bone, in world units.
std::pair<float, float> capeTipOffset(skeletal::Skeleton& skeleton)
{
    const skeletal::Bone* cape = skeleton.findBone("cape");
    const skeletal::Bone* tip = skeleton.findBone("capeTip");
    return {tip->worldX - cape->worldX, tip->worldY - cape->worldY};
}

TEST_F(RigSkins, FacingLeftMirrorsTheCapeBackAcrossItsOwnVertical)
{
    // At time 0 the body stands upright, so the cape's axis is the world vertical.
    draw(0, 1.0f);
    const auto right = capeTipOffset(skeleton());
    const float rightRootX = skeleton().findBone("cape")->worldX;
    draw(0, -1.0f);
    const auto left = capeTipOffset(skeleton());
    // The figure turns round, the cape's root with it; the cape itself, which inherits no
    // reflection, is mirrored back across its own vertical, so it keeps its authored look.
    EXPECT_NEAR(skeleton().findBone("cape")->worldX, -rightRootX, 1e-3);
    EXPECT_NEAR(left.first, right.first, 1e-3);
    EXPECT_NEAR(left.second, right.second, 1e-3);
}

TEST_F(RigSkins, StaticLeftFacingPoseStaysTheSameOverManyFrames)
{
    // The runtime keeps an unchanged world transform; mirroring it again would flip the cape
    // back and forth on every redraw.
    const NativeSpineRenderFrame first = drawFrame(*scene, basePlayback("idle"), 0.5, -1.0f);
    const auto offset = capeTipOffset(skeleton());
    for (int frame = 0; frame < 4; ++frame) {
        const NativeSpineRenderFrame again = drawFrame(*scene, basePlayback("idle"), 0.5, -1.0f);
        ASSERT_EQ(again.passes.size(), first.passes.size());
        for (std::size_t i = 0; i < first.passes.size(); ++i)
            EXPECT_EQ(again.passes[i].vertices, first.passes[i].vertices)
                << "frame " << frame << " pass " << i;
        EXPECT_EQ(capeTipOffset(skeleton()), offset);
    }

    // The same pose drawn once by a fresh scene.
    const auto fresh = loadScene(rigPack());
    const NativeSpineRenderFrame once = drawFrame(*fresh, basePlayback("idle"), 0.5, -1.0f);
    ASSERT_EQ(once.passes.size(), first.passes.size());
    for (std::size_t i = 0; i < once.passes.size(); ++i)
        EXPECT_EQ(once.passes[i].vertices, first.passes[i].vertices);
}

} // namespace
