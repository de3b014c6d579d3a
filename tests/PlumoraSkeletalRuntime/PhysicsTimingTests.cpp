// When a physics bone steps: at its fixed rate, not on the reset frame, and reset keys fire while
// an animation mixes out.
#include "PhysicsFixture.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/AnimationState.h"
#include "PlumoraSkeletalRuntime/AnimationStateData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {
namespace {

using testing::PhysicsRig;

// physics-steps.json: y physics with no spring under gravity 36 (3600 px/s² at reference scale
// 100), 60 steps a second: n steps from rest have moved the bone n (n + 1) / 2 px down.
TEST(PhysicsSteps, RunOnlyOnceAWholeStepHasPassed)
{
    struct Case
    {
        float frameInSteps; // each frame's length, in steps
        int frames;
        int steps; // that have run after the frames
    };
    const Case cases[] = {
        {0.995f, 1, 0}, // just short of a step: none yet
        {0.995f, 2, 1}, //
        {0.5f, 3, 1},   //
        {1.5f, 2, 3},   // the second frame catches up two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameInSteps << " x " << c.frames);
        PhysicsRig rig("physics-steps.json");
        for (int i = 0; i < c.frames; ++i)
            rig.frame(testing::kSixtieth * c.frameInSteps);
        EXPECT_NEAR(rig.height("fall"), -0.5f * static_cast<float>(c.steps * (c.steps + 1)), 1e-3f);
    }
}

// physics-reset.json: a 100 px bone along +x falling under gravity 70 with no spring; "reset"
// keys a reset at 0.5 s.
TEST(PhysicsReset, TheBoneShowsAtRestOnTheResetFrameAndMovesFromTheNext)
{
    PhysicsRig rig("physics-reset.json");
    for (int i = 0; i < 6; ++i)
        rig.frame(testing::kSixtieth);
    ASSERT_LT(rig.angle("fall"), -10.0f);

    rig.loaded.data->findAnimation("reset")->apply(rig.skeleton, 0.4f, 0.6f, false, nullptr, 1.0f,
                                                   MixBlend::setup, MixDirection::in);
    rig.frame(testing::kSixtieth);
    // One step from rest would already have dropped the tip 1.94 px.
    EXPECT_NEAR(rig.tipX("fall", 100.0f), 100.0f, 1e-4f);
    EXPECT_NEAR(rig.tipHeight("fall", 100.0f), 0.0f, 1e-4f);

    rig.frame(testing::kSixtieth);
    EXPECT_LT(rig.angle("fall"), -0.5f);
}

// physics-reset-mix-out.json: "sweep" carries the parent 0 -> 100 px over 0.5 s and resets the
// physics on every loop; "still" holds the parent at 0. The bone has x physics with no spring,
// and its limit (10 px a frame) caps the loop's jump back, so only the resets keep it near.
TEST(PhysicsReset, KeysFireWhileTheirAnimationMixesOut)
{
    PhysicsRig rig("physics-reset-mix-out.json");
    AnimationStateData stateData(*rig.loaded.data);
    AnimationState state(stateData);
    auto frame = [&] {
        state.update(testing::kSixtieth);
        state.apply(rig.skeleton);
        rig.frame(testing::kSixtieth);
    };
    state.setAnimation(0, "sweep", true);
    for (int i = 0; i < 60; ++i)
        frame();
    state.setAnimation(0, "still", false)->setMixDuration(2.0f);
    // Since the last reset the parent has moved less than one sweep, which the bone lags by.
    float farthest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        frame();
        farthest = std::max(farthest, std::fabs(rig.bone("shift").worldX - rig.bone("parent").worldX));
    }
    EXPECT_LE(farthest, 100.0f);
}

} // namespace
} // namespace plumora::skeletal
