// Sampling the tracks on a grid of their own time: the pose of a grid point is the same every
// loop, while events, completions and track times keep to the real times.

#include "AnimationStateFixture.h"

#include <bit>
#include <map>

namespace plumora::skeletal {
namespace {

constexpr float kGrid = 1.0f / 12.0f;

// Uneven steps, as a view's looks fall: none of them a multiple of the grid.
constexpr float kUnevenSteps[] = {0.071f, 0.093f, 0.0833f, 0.11f, 0.052f, 0.0907f, 0.0641f};

TEST_F(AnimationStateTest, AGridPoseIsThePoseOfItsPointAndHoldsUntilTheNext)
{
    state.setAnimation(0, "move", true);
    state.update(0.3f);
    ASSERT_TRUE(state.apply(skeleton, 0.25f));
    ASSERT_TRUE(state.gridSampling());
    EXPECT_NEAR(state.gridSampling()->heldFor, 0.2f, 1e-5f);
    EXPECT_FALSE(state.gridSampling()->samePoints) << "the first grid pose has nothing before it";
    const float gridX = x();

    // The same as posing at the point itself without a grid.
    AnimationState exact(stateData);
    Skeleton other(*data);
    other.setToSetupPose();
    exact.setAnimation(0, "move", true);
    exact.update(0.25f);
    exact.apply(other);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(gridX), std::bit_cast<std::uint32_t>(other.findBone("a")->x));
    EXPECT_FALSE(exact.gridSampling()) << "a plain apply samples the real time";

    // Within the cell the pose stays and says so; the next point moves it on.
    state.update(0.1f);
    state.apply(skeleton, 0.25f);
    EXPECT_EQ(x(), gridX);
    EXPECT_TRUE(state.gridSampling()->samePoints);
    EXPECT_NEAR(state.gridSampling()->heldFor, 0.1f, 1e-5f);
    state.update(0.1f);
    state.apply(skeleton, 0.25f);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
    EXPECT_FALSE(state.gridSampling()->samePoints);

    // Without a step the real time again.
    state.update(0.01f);
    state.apply(skeleton, 0.0f);
    EXPECT_NEAR(x(), 51.0f, 1e-3f);
    EXPECT_FALSE(state.gridSampling());
}

TEST_F(AnimationStateTest, EveryLoopRepeatsTheGridPosesBitForBit)
{
    state.setAnimation(0, "turn", true);
    // The pose (x keyed by nothing here, the rotation of "a") of each grid point, by its index.
    std::map<int, std::uint32_t> poseByPoint;
    double time = 0;
    int applies = 0;
    for (int i = 0; applies < 400; ++i) {
        const float delta = kUnevenSteps[i % std::size(kUnevenSteps)];
        time += delta;
        state.update(delta);
        state.apply(skeleton, kGrid);
        ++applies;
        const double phase = std::fmod(double(state.getCurrent(0)->trackTime()), 1.0);
        const int point = static_cast<int>(std::floor(phase / kGrid));
        const float rotation = skeleton.findBone("a")->rotation;
        // Never ahead of the real time, and never more than a step behind it.
        EXPECT_LE(rotation, phase * 90 + 1e-3);
        EXPECT_GE(rotation, (phase - kGrid) * 90 - 1e-3);
        const auto [found, added] = poseByPoint.emplace(point, std::bit_cast<std::uint32_t>(rotation));
        if (!added) {
            EXPECT_EQ(found->second, std::bit_cast<std::uint32_t>(rotation))
                << "point " << point << " at " << time << " s";
        }
    }
    EXPECT_GT(time, 30.0) << "many loops";
    EXPECT_EQ(poseByPoint.size(), 12u) << "one pose per grid point of the 1 s loop";
}

TEST_F(AnimationStateTest, EventsAndCompletionsFireAsWithoutTheGrid)
{
    AnimationStateEvents plainQueue;
    AnimationState plain(stateData);
    Skeleton plainSkeleton(*data);
    plainSkeleton.setToSetupPose();
    plain.setEventQueue(&plainQueue);
    plain.setAnimation(0, "evented", true);
    state.setAnimation(0, "evented", true);
    const auto lines = [](AnimationStateEvents& events) {
        std::vector<std::string> out;
        for (int i = 0; i < events.count(); ++i) {
            std::string line = std::to_string(static_cast<int>(events.type(i)));
            if (events.event(i))
                line += " " + events.event(i)->data->name;
            out.push_back(line);
        }
        events.reset();
        return out;
    };
    int firedEvents = 0;
    for (int i = 0; i < 80; ++i) {
        const float delta = kUnevenSteps[i % std::size(kUnevenSteps)];
        plain.update(delta);
        plain.apply(plainSkeleton);
        state.update(delta);
        state.apply(skeleton, 0.25f);
        ASSERT_TRUE(state.gridSampling());
        const std::vector<std::string> expected = lines(plainQueue);
        firedEvents += static_cast<int>(expected.size());
        EXPECT_EQ(lines(queue), expected) << "step " << i;
        EXPECT_EQ(state.getCurrent(0)->trackTime(), plain.getCurrent(0)->trackTime());
    }
    EXPECT_GT(firedEvents, 10);
}

// Only a pose of looping entries playing alone is a function of its grid point; anything else
// samples the real time, so fades, one-shots and entries still waiting look as before.
TEST_F(AnimationStateTest, FadesOneShotsAndWaitingEntriesSampleTheRealTime)
{
    struct Case
    {
        const char* name;
        void (*setUp)(AnimationState&, Skeleton&);
    };
    const Case cases[] = {
        {"oneShot", [](AnimationState& s, Skeleton&) { s.setAnimation(0, "move", false); }},
        {"crossfade",
         [](AnimationState& s, Skeleton& k) {
             s.setAnimation(0, "left", true);
             s.update(0.1f);
             s.apply(k);
             s.setAnimation(0, "move", true);
         }},
        {"overlayStillWaiting",
         [](AnimationState& s, Skeleton&) {
             s.setAnimation(0, "move", true);
             s.addAnimation(1, "overlay", true, 5.0f);
         }},
        {"overlayOneShot",
         [](AnimationState& s, Skeleton&) {
             s.setAnimation(0, "move", true);
             s.setAnimation(1, "late", false);
         }},
        {"frozenTime",
         [](AnimationState& s, Skeleton&) { s.setAnimation(0, "move", true)->setTimeScale(0.0f); }},
    };
    for (const Case& row : cases) {
        AnimationState gridded(stateData), plain(stateData);
        Skeleton a(*data), b(*data);
        a.setToSetupPose();
        b.setToSetupPose();
        row.setUp(gridded, a);
        row.setUp(plain, b);
        gridded.update(0.13f);
        plain.update(0.13f);
        gridded.apply(a, 0.25f);
        plain.apply(b);
        EXPECT_FALSE(gridded.gridSampling()) << row.name;
        EXPECT_EQ(a.findBone("a")->x, b.findBone("a")->x) << row.name;
    }

    // A finished crossfade leaves the new entry alone: from then on it samples the grid.
    state.setAnimation(0, "left", true);
    step(0.1f);
    state.setAnimation(0, "move", true);
    state.update(0.6f);
    state.apply(skeleton, 0.25f);
    state.update(0.01f);
    state.apply(skeleton, 0.25f);
    EXPECT_TRUE(state.gridSampling());
}

TEST_F(AnimationStateTest, TimeScalesShortenTheHold)
{
    state.setTimeScale(2.0f);
    state.setAnimation(0, "move", true)->setTimeScale(2.0f);
    state.update(0.025f); // 0.1 s of the animation
    state.apply(skeleton, 0.25f);
    ASSERT_TRUE(state.gridSampling());
    EXPECT_NEAR(state.gridSampling()->heldFor, 0.15f / 4, 1e-5f);
    EXPECT_EQ(x(), 0.0f);
}

// A loop whose length is no multiple of the step holds its last point only until the loop's end.
TEST_F(AnimationStateTest, TheLastPointOfALoopHoldsUntilTheLoopEnds)
{
    state.setAnimation(0, "move", true);
    state.update(0.95f);
    state.apply(skeleton, 0.3f);
    ASSERT_TRUE(state.gridSampling());
    EXPECT_NEAR(x(), 90.0f, 1e-3f);
    EXPECT_NEAR(state.gridSampling()->heldFor, 0.05f, 1e-5f);
    state.update(0.06f);
    state.apply(skeleton, 0.3f);
    EXPECT_NEAR(x(), 0.0f, 1e-3f) << "the next loop starts at its first point";
}

} // namespace
} // namespace plumora::skeletal
