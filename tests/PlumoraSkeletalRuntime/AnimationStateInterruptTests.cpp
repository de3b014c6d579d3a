// A crossfade interrupted by a third animation: the first keeps showing through the second until
// the third has mixed in.
#include "AnimationFixtures.h"

#include "PlumoraSkeletalRuntime/AnimationState.h"
#include "PlumoraSkeletalRuntime/AnimationStateData.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace plumora::skeletal {
namespace {

class InterruptedCrossfade : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kMix = 0.2f;                         // twelve frames
    static constexpr int kFramesBeforeC = 5;                    // B had mixed in 5/12 when C interrupts it
    static constexpr float kInterrupt = kFramesBeforeC / 12.0f; // B's weight when interrupted
    static constexpr float kA = 300.0f;                         // arm x keyed by A, B and C
    static constexpr float kB = 100.0f;
    static constexpr float kC = 0.0f;

    // Where the arm is `frames` after C started: A stays held under B, B fades out from the weight it
    // had reached, C fades in over both.
    static float continuousBlend(int frames)
    {
        const float c = std::min(1.0f, frames / 12.0f);
        const float underC = kA + (kB - kA) * kInterrupt * (1.0f - c);
        return underC + (kC - underC) * c;
    }

    InterruptedCrossfade()
        : data(testing::loadSkeletalFixture("anim-interrupt.json")), skeleton(*data), stateData(*data),
          state(stateData)
    {
        skeleton.setToSetupPose();
    }

    float step()
    {
        state.update(kFrame);
        state.apply(skeleton);
        return skeleton.findBone("arm")->x;
    }

    // A, then B mixing in, then C interrupting B five frames later; the arm's x once A is shown
    // and after every frame from then on, until `framesAfterC` frames after C started.
    std::vector<float> playAToBToC(int framesAfterC)
    {
        std::vector<float> xs;
        state.setAnimation(0, "A", true);
        xs.push_back(step());
        state.setAnimation(0, "B", true)->setMixDuration(kMix);
        for (int i = 0; i < kFramesBeforeC; ++i)
            xs.push_back(step());
        state.setAnimation(0, "C", true)->setMixDuration(kMix);
        for (int i = 0; i < framesAfterC; ++i)
            xs.push_back(step());
        return xs;
    }

    std::unique_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationStateData stateData;
    AnimationState state;
};

TEST_F(InterruptedCrossfade, ThePoseNeverJumpsBetweenFrames)
{
    const std::vector<float> xs = playAToBToC(20);
    // A blend of these keys over twelve-frame mixes moves the arm at most 300 px per mix, so
    // 25 px a frame; dropping A early moves it by about 90 px at once.
    for (std::size_t i = 1; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(xs[i] - xs[i - 1]), 25.5f);
    }
    EXPECT_FLOAT_EQ(xs.back(), kC);
}

TEST_F(InterruptedCrossfade, TheFirstAnimationShowsThroughUntilTheLastMixCompletes)
{
    // Seven frames after C started, B's own mix duration has passed.
    for (int frames : {1, 6, 7, 8, 9, 11}) {
        SCOPED_TRACE(frames);
        state.clearTracks();
        skeleton.setToSetupPose();
        const float x = playAToBToC(frames).back();
        EXPECT_NEAR(x, continuousBlend(frames), 0.05f);
        const TrackEntry* c = state.getCurrent(0);
        ASSERT_NE(c->mixingFrom(), nullptr);
        ASSERT_NE(c->mixingFrom()->mixingFrom(), nullptr);
        EXPECT_EQ(c->mixingFrom()->mixingFrom()->animation()->name(), "A");
    }
}

TEST_F(InterruptedCrossfade, TheChainEndsOnceTheLastMixCompletes)
{
    playAToBToC(14);
    EXPECT_EQ(state.getCurrent(0)->mixingFrom(), nullptr);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->x, kC);
}

} // namespace
} // namespace plumora::skeletal
