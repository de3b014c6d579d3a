// How a view on its own clock paces its looks at the figure, and how far a pose moved.

#include "PlumoraApp/Rendering/Draw/NativeSpineLookPacing.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <gtest/gtest.h>

#include <limits>

using namespace plumora;

namespace {

constexpr NativeSpineLookPacing kPacing{1.0 / 30.0, 0.25, 0.5f};

struct LookCase
{
    const char* name;
    std::optional<float> displacement;
    bool drawn;
    double sinceReference;
    double expectedWait;
};

class LookPacing : public ::testing::TestWithParam<LookCase>
{
};

TEST_P(LookPacing, WaitsUntilTheNextVisibleStepIsDue)
{
    const LookCase& row = GetParam();
    EXPECT_NEAR(nativeSpineNextLookDelay(kPacing, row.displacement, row.drawn, row.sinceReference),
                row.expectedWait, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookPacing,
    ::testing::Values(
        // 2 px in 0.1 s is 20 px/s: the next half pixel is due in 25 ms, sooner than a frame.
        LookCase{"FastMotionLooksEveryFrame", 2.0f, true, 0.1, 1.0 / 30.0},
        // 0.5 px in 0.1 s: the next half pixel in another 0.1 s.
        LookCase{"SlowMotionLooksAtItsStep", 0.5f, true, 0.1, 0.1},
        // 0.25 px of 0.5 in 0.1 s since the last drawn frame: the rest in 0.1 s.
        LookCase{"APassedOverPoseWaitsForTheRestOfTheStep", 0.25f, false, 0.1, 0.1},
        LookCase{"VerySlowMotionWaitsNoLongerThanTheRest", 0.01f, true, 0.1, 0.25},
        LookCase{"AHeldPoseLooksAtTheRest", 0.0f, false, 0.4, 0.25},
        LookCase{"UnknownMotionLooksNextFrame", std::nullopt, true, 0.1, 1.0 / 30.0},
        LookCase{"NoTimeSinceTheReferenceLooksNextFrame", 0.5f, true, 0.0, 1.0 / 30.0},
        LookCase{"ANonsenseMoveLooksNextFrame", std::numeric_limits<float>::infinity(), true, 0.1,
                 1.0 / 30.0}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

// Slow motion (below 30 px/s here) steps at most at 20 frames a second; faster motion and the
// rest interval are as before.
TEST(LookPacing, SlowMotionStepsAtTheSlowRate)
{
    const NativeSpineLookPacing slow{1.0 / 60.0, 0.25, 0.5f, 1.0 / 20.0, 30.0};
    struct Row
    {
        const char* name;
        float displacement;
        bool drawn;
        double sinceReference;
        double expectedWait;
    };
    for (const Row& row : {
             // 20 px/s: the next half pixel is due in 25 ms, held back to 50 ms.
             Row{"breathing", 1.0f, true, 0.05, 1.0 / 20.0},
             // 0.3 px of 0.5 at 20 px/s since the last frame: the rest in 10 ms, held back too.
             Row{"passedOverBreathing", 0.3f, false, 0.015, 1.0 / 20.0},
             // 60 px/s is not slow: every frame.
             Row{"walking", 1.0f, true, 1.0 / 60.0, 1.0 / 60.0},
             // 4 px/s: its own step (125 ms) is later than the slow rate anyway.
             Row{"verySlow", 0.2f, true, 0.05, 0.125},
             Row{"still", 0.0f, false, 0.4, 0.25},
         })
        EXPECT_NEAR(nativeSpineNextLookDelay(slow, row.displacement, row.drawn, row.sinceReference),
                    row.expectedWait, 1e-6)
            << row.name;
    // A slow interval longer than the rest interval waits no longer than the rest.
    const NativeSpineLookPacing slowerThanRest{1.0 / 60.0, 0.25, 0.5f, 1.0, 30.0};
    EXPECT_NEAR(nativeSpineNextLookDelay(slowerThanRest, 1.0f, true, 0.05), 0.25, 1e-9);
}

// A pose that came to rest just short of a visible step from the last drawn frame: its average
// speed since that frame says the step is due any moment, but it got no farther since the look
// before, so it is holding still.
TEST(LookPacing, APoseThatGotNoFartherSinceTheLastLookHoldsStill)
{
    EXPECT_NEAR(nativeSpineNextLookDelay(kPacing, 0.45f, false, 0.2, std::nullopt), 1.0 / 30.0, 1e-6);
    EXPECT_NEAR(nativeSpineNextLookDelay(kPacing, 0.45f, false, 0.2, 0.45f), 0.25, 1e-9);
    // Still on its way: the rest of the step as usual.
    EXPECT_NEAR(nativeSpineNextLookDelay(kPacing, 0.4f, false, 0.2, 0.3f), 0.05, 1e-6);
    // A drawn frame starts measuring afresh.
    EXPECT_NEAR(nativeSpineNextLookDelay(kPacing, 0.5f, true, 0.1, 0.45f), 0.1, 1e-6);
}

TEST(LookPacing, WithoutAStillBoundEveryFrameIsLookedAt)
{
    const NativeSpineLookPacing exact{1.0 / 60.0, 0.25, 0.0f};
    EXPECT_DOUBLE_EQ(nativeSpineNextLookDelay(exact, 0.0f, false, 1.0), 1.0 / 60.0);
}

// A pose sampled on a grid moves only at its points: the look comes just after the first point
// at or after the wait's end (within the rest interval), or at the next point when the wait ends
// first; a look that found the point of the look before learnt nothing and looks at the next point
// instead of resting.
TEST(LookPacing, OnAGridTheLookComesJustAfterAPoint)
{
    const NativeSpineLookPacing pacing{1.0 / 60.0, 0.25, 0.5f, 1.0 / 12.0, 30.0};
    const double step = 1.0 / 12.0;
    struct Row
    {
        const char* name;
        float displacement;
        bool drawn;
        double sinceReference;
        NativeSpineLookGrid grid;
        double expectedWait;
    };
    for (const Row& row : {
             // 12 px/s waits the slow rate (1/12 s): the next point comes first.
             Row{"breathing", 1.0f, true, step, {0.05, step, false}, 0.051},
             // 2.4 px/s waits about 0.21 s: the first point after that is two after the next.
             Row{"verySlow", 0.2f, true, step, {0.05, step, false}, 0.051 + 2 * step},
             // 4.8 px/s: the half pixel is due about 0.1 s on, between two points; the point
             // before it would find the pose short of the step.
             Row{"stepDueBetweenPoints", 0.4f, true, step, {0.05, step, false}, 0.051 + step},
             // 2.28 px/s: due about 0.22 s on, but the point after that lies past the rest.
             Row{"stepDuePastTheLastPointOfTheRest",
                 0.19f,
                 true,
                 step,
                 {0.05, step, false},
                 0.051 + 2 * step},
             // A pose at a new point that has not moved rests, to the last point before the rest.
             Row{"heldAtANewPoint", 0.0f, false, 0.3, {0.05, step, false}, 0.051 + 2 * step},
             // The look before saw this point: look at the next one, not at the rest.
             Row{"samePoint", 0.0f, false, 0.02, {0.05, step, true}, 0.051},
             Row{"samePointPassedOver", 0.3f, false, 0.1, {0.02, step, true}, 0.021},
             // A point due at once waits a screen refresh.
             Row{"pointDueAtOnce", 0.0f, false, 0.02, {0.002, step, true}, 1.0 / 60.0},
         })
        EXPECT_NEAR(nativeSpineNextLookDelay(pacing, row.displacement, row.drawn, row.sinceReference,
                                             std::nullopt, row.grid),
                    row.expectedWait, 1e-9)
            << row.name;
    // A drawn frame at the same point (something besides the pose changed) is paced as usual.
    EXPECT_NEAR(nativeSpineNextLookDelay(pacing, 1.0f, true, step, std::nullopt,
                                         NativeSpineLookGrid{0.05, step, true}),
                0.051, 1e-9);
}

TEST(LookPacing, SlowLooksAreTheOnesHeldToTheSlowRate)
{
    const NativeSpineLookPacing pacing{1.0 / 60.0, 0.25, 0.5f, 1.0 / 12.0, 30.0};
    EXPECT_TRUE(nativeSpineLookIsSlow(pacing, 1.0f, 0.1)) << "10 px/s";
    EXPECT_TRUE(nativeSpineLookIsSlow(pacing, 0.0f, 0.3)) << "holding still";
    EXPECT_FALSE(nativeSpineLookIsSlow(pacing, 3.0f, 0.1)) << "30 px/s is not slow";
    EXPECT_FALSE(nativeSpineLookIsSlow(pacing, std::nullopt, 0.1)) << "unknown motion";
    EXPECT_FALSE(nativeSpineLookIsSlow(pacing, 1.0f, 0.0)) << "no time to measure";
    EXPECT_FALSE(nativeSpineLookIsSlow(kPacing, 1.0f, 0.1)) << "a pacing without a slow rate";
}

NativeSpineRenderFrame triangleAt(float x, std::array<float, 4> color = {1, 1, 1, 1})
{
    NativeSpineRenderFrame frame;
    frame.size = QSizeF(100, 100);
    NativeSpineRenderPass pass;
    for (const auto& [px, py] : {std::pair{x, 10.0f}, std::pair{x + 20, 10.0f}, std::pair{x, 30.0f}}) {
        NativeSpineRenderVertex vertex;
        vertex.position = {px, py};
        vertex.color = color;
        pass.vertices.push_back(vertex);
    }
    frame.passes.push_back(pass);
    return frame;
}

TEST(FrameDisplacement, IsTheLargestMoveOfAnyVertex)
{
    EXPECT_EQ(nativeSpineFrameDisplacement(triangleAt(10), triangleAt(10)), 0.0f);
    EXPECT_FLOAT_EQ(*nativeSpineFrameDisplacement(triangleAt(10), triangleAt(10.75f)), 0.75f);
    NativeSpineRenderFrame tipMoved = triangleAt(10);
    tipMoved.passes[0].vertices[2].position[1] -= 1.5f;
    EXPECT_FLOAT_EQ(*nativeSpineFrameDisplacement(triangleAt(10), tipMoved), 1.5f);
}

// A fade, a swapped attachment or another blend mode changes the picture without a move.
TEST(FrameDisplacement, IsUnknownWhenMoreThanThePlaceChanged)
{
    const NativeSpineRenderFrame base = triangleAt(10);
    EXPECT_EQ(nativeSpineFrameDisplacement(base, triangleAt(10, {1, 1, 1, 0.9f})), std::nullopt);
    NativeSpineRenderFrame otherUv = base;
    otherUv.passes[0].vertices[0].uv = {0.5f, 0.5f};
    EXPECT_EQ(nativeSpineFrameDisplacement(base, otherUv), std::nullopt);
    NativeSpineRenderFrame otherBlend = base;
    otherBlend.passes[0].blendMode = NativeSpineBlendMode::additive;
    EXPECT_EQ(nativeSpineFrameDisplacement(base, otherBlend), std::nullopt);
    NativeSpineRenderFrame fewer = base;
    fewer.passes[0].vertices.pop_back();
    EXPECT_EQ(nativeSpineFrameDisplacement(base, fewer), std::nullopt);
    NativeSpineRenderFrame resized = base;
    resized.size = QSizeF(120, 100);
    EXPECT_EQ(nativeSpineFrameDisplacement(base, resized), std::nullopt);
}

} // namespace
