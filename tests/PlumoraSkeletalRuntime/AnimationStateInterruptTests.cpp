// A crossfade interrupted by a third animation: the first keeps showing through the second until
// the third has mixed in.
#include "AnimationFixtures.h"

#include "PlumoraSkeletalRuntime/AnimationState.h"
#include "PlumoraSkeletalRuntime/AnimationStateData.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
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

// anim-interrupt-chain.json: one bone "c" (length 100) and animations that key its rotation or x
// ("idle" and "rest" key nothing). A plays from frame 0, B from frame 45, C from frame 50, with
// the A→B and B→C mixes set in the mix table. Frames count from 0: frame n is the (n + 1)th step
// of 1/60 s, and an animation started at frame n starts just before that step. The expected
// values are the format's reference behaviour, to 0.01 px or 0.01°.
class InterruptedChain : public ::testing::Test
{
protected:
    struct Chain
    {
        const char* a;
        const char* b;
        const char* c;
        float mixAB;
        float mixBC;
    };

    InterruptedChain() : data(testing::loadSkeletalFixture("anim-interrupt-chain.json")) {}

    // The bone's rotation (or x) shown on each frame from 0 to `lastFrame`.
    std::vector<float> play(const Chain& chain, int lastFrame, bool rotation)
    {
        Skeleton skeleton(*data);
        skeleton.setToSetupPose();
        AnimationStateData stateData(*data);
        stateData.setMix(chain.a, chain.b, chain.mixAB);
        stateData.setMix(chain.b, chain.c, chain.mixBC);
        AnimationState state(stateData);
        std::vector<float> shown;
        for (int frame = 0; frame <= lastFrame; ++frame) {
            if (frame == 0)
                state.setAnimation(0, chain.a, true);
            if (frame == 45)
                state.setAnimation(0, chain.b, true);
            if (frame == 50)
                state.setAnimation(0, chain.c, true);
            state.update(1.0f / 60.0f);
            state.apply(skeleton);
            const Bone& bone = *skeleton.findBone("c");
            shown.push_back(rotation ? bone.rotation : bone.x);
        }
        return shown;
    }

    std::unique_ptr<SkeletonData> data;
};

// A keys what neither B nor C keys: it fades over its own mix into B until C's mix completes, and
// is gone from then on, not faded out over the rest of its 0.4 s.
TEST_F(InterruptedChain, TheFirstEntryEndsWhenTheNewestMixCompletes)
{
    struct Case
    {
        const char* name;
        const char* a;
        bool rotation;
    };
    const Case cases[] = {{"rotation", "turned", true}, {"translation", "moved", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> shown = play({c.a, "idle", "rest", 0.4f, 0.2f}, 68, c.rotation);
        EXPECT_NEAR(shown[61], 26.25f, 0.01f);
        for (int frame = 62; frame <= 68; ++frame)
            EXPECT_NEAR(shown[frame], 0.0f, 0.01f) << "frame " << frame;
    }
}

// A travels 600 px/s; B and C hold x at 200 and 400. Once A's mix into B completes (frame 56), A
// is held at that pose under the interruption until C's mix completes.
TEST_F(InterruptedChain, AnEntryWhoseMixCompletedUnderAnInterruptionStopsAdvancing)
{
    const std::vector<float> shown = play({"travel", "at200", "at400", 0.2f, 0.2f}, 61, false);
    const float expected[] = {444.07f, 439.54f, 432.87f, 424.05f, 413.10f, 400.0f};
    for (int frame = 56; frame <= 61; ++frame)
        EXPECT_NEAR(shown[frame], expected[frame - 56], 0.01f) << "frame " << frame;
}

// B's rotation mixes over what A left, which on some frames is exactly B's key: the mix then turns
// by the amount it turned on the frame before rather than not at all.
TEST_F(InterruptedChain, ARotationAlreadyAtItsKeyKeepsTheLastFramesTurn)
{
    struct Case
    {
        const char* a;
        const char* b;
        int frame;
        float degrees;
    };
    const Case cases[] = {
        {"rotate90", "rotate45", 54, 50.677f},
        {"rotate90", "rotate45", 55, 43.438f},
        {"rotate90", "rotate45", 56, 38.802f},
        {"rotate80", "rotate20", 58, 19.306f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " frame " + std::to_string(c.frame));
        const std::vector<float> shown = play({c.a, c.b, "idle", 0.2f, 0.2f}, c.frame, true);
        EXPECT_NEAR(shown[static_cast<std::size_t>(c.frame)], c.degrees, 0.01f);
    }
}

} // namespace
} // namespace plumora::skeletal
