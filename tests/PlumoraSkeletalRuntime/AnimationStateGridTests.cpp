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

// Only a pose of entries playing alone over a loop is a function of its grid points; anything
// else samples the real time, so fades, lone one-shots and entries still waiting look as before.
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

// A gesture played once over a looping idle keeps the idle on its grid: while it plays it is
// posed at its own points, every play alike, and once over it holds its very last pose.
TEST_F(AnimationStateTest, AOneShotOverALoopSamplesItsOwnPointsAndHoldsItsEnd)
{
    // "turn" keys the rotation of "a", "move" its x: the two tracks touch different properties.
    state.setAnimation(0, "turn", true);
    // The x of each look while "move" plays, from looks `offset` steps into the uneven steps.
    const auto play = [&](int offset) {
        state.clearTrack(1);
        state.setAnimation(1, "move", false);
        std::vector<std::uint32_t> poses;
        for (int i = 0; i < 40; ++i) {
            state.update(kUnevenSteps[(i + offset) % std::size(kUnevenSteps)]);
            state.apply(skeleton, kGrid);
            EXPECT_TRUE(state.gridSampling()) << "step " << i;
            const double played = state.getCurrent(1)->trackTime();
            if (played < 1.0) {
                // Never ahead of the real time, and never more than a step behind it.
                EXPECT_LE(x(), played * 100 + 1e-3);
                EXPECT_GE(x(), (played - kGrid) * 100 - 1e-3);
                const double untilNextPoint = (std::floor(played / kGrid) + 1) * kGrid - played;
                EXPECT_LE(state.gridSampling()->heldFor, untilNextPoint + 1e-4);
                poses.push_back(std::bit_cast<std::uint32_t>(x()));
            } else {
                EXPECT_EQ(x(), 100.0f) << "the end pose, not the last point before it";
                EXPECT_LE(state.gridSampling()->heldFor, kGrid + 1e-5f) << "the loop's points go on";
            }
        }
        return poses;
    };
    // Each pose is one of a grid point, the same bits in both plays whatever the steps between
    // their looks.
    std::map<long, std::uint32_t> poseByPoint;
    for (int offset : {0, 3}) {
        const std::vector<std::uint32_t> poses = play(offset);
        EXPECT_GT(poses.size(), 8u);
        for (std::uint32_t pose : poses) {
            const double points = std::bit_cast<float>(pose) / (100 * kGrid);
            EXPECT_NEAR(points, std::round(points), 1e-3) << "a grid point's pose";
            const auto [found, added] = poseByPoint.emplace(std::lround(points), pose);
            EXPECT_EQ(found->second, pose) << "point " << found->first;
        }
    }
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

// A caller that has the picture of a grid pose fires its events without posing: the events,
// completions and grid notes are those an apply gives, and the next apply poses as if every
// frame had been posed.
TEST_F(AnimationStateTest, EventsOnTheGridAreThoseOfAnApplyAndTheNextApplyCatchesUp)
{
    Skeleton posedEveryTime(*data);
    posedEveryTime.setToSetupPose();
    AnimationStateEvents everyQueue;
    AnimationState every(stateData);
    every.setEventQueue(&everyQueue);
    for (AnimationState* playing : {&state, &every}) {
        playing->setAnimation(0, "evented", true);
        playing->setAnimation(1, "move", true);
    }
    auto names = [](AnimationStateEvents& events) {
        std::vector<std::string> out;
        for (int i = 0; i < events.count(); ++i)
            out.push_back(std::to_string(static_cast<int>(events.type(i))) + " " +
                          events.entry(i)->animation()->name() +
                          (events.event(i) ? " " + events.event(i)->data->name : ""));
        events.reset();
        return out;
    };
    int firedEvents = 0;
    for (int i = 0; i < 60; ++i) {
        const float delta = kUnevenSteps[i % std::size(kUnevenSteps)];
        state.update(delta);
        every.update(delta);
        const auto points = state.gridPose(kGrid);
        ASSERT_TRUE(points);
        ASSERT_EQ(points->size(), 2u);
        every.apply(posedEveryTime, kGrid);
        if (i % 3 != 0) {
            EXPECT_TRUE(state.applyEventsOnGrid(kGrid));
        } else {
            state.apply(skeleton, kGrid);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(x()),
                      std::bit_cast<std::uint32_t>(posedEveryTime.findBone("a")->x))
                << "step " << i;
        }
        const std::vector<std::string> fired = names(queue);
        EXPECT_EQ(fired, names(everyQueue)) << "step " << i;
        firedEvents += static_cast<int>(fired.size());
        ASSERT_TRUE(state.gridSampling() && every.gridSampling());
        EXPECT_EQ(state.gridSampling()->heldFor, every.gridSampling()->heldFor);
        EXPECT_EQ(state.gridSampling()->samePoints, every.gridSampling()->samePoints);
        EXPECT_NEAR((*points)[1].time, std::floor(every.getCurrent(1)->animationTime() / kGrid) * kGrid,
                    1e-5f);
    }
    EXPECT_GT(firedEvents, 10) << "user events and completions over several loops";
}

// Points are given only while the pose is a function of them: a mix, a fade of alpha or an
// additive layer weighs in what the skeleton held before.
TEST_F(AnimationStateTest, GridPointsStandForAPoseOnlyWhileNothingMixesWithTheSkeleton)
{
    struct Case
    {
        const char* name;
        void (*set)(AnimationState&, Skeleton&);
        bool points;
    };
    const Case cases[] = {
        {"a loop alone", [](AnimationState& s, Skeleton&) { s.setAnimation(0, "move", true); }, true},
        {"a loop under a full layer",
         [](AnimationState& s, Skeleton&) {
             s.setAnimation(0, "move", true);
             s.setAnimation(1, "turn", true);
         },
         true},
        {"a loop under a layer at half alpha",
         [](AnimationState& s, Skeleton&) {
             s.setAnimation(0, "move", true);
             s.setAnimation(1, "turn", true)->setAlpha(0.5f);
         },
         false},
        {"an additive layer",
         [](AnimationState& s, Skeleton&) {
             s.setAnimation(0, "move", true);
             s.setAnimation(1, "turn", true)->setMixBlend(MixBlend::add);
         },
         false},
        {"a cross-fade",
         [](AnimationState& s, Skeleton& shown) {
             // Shown first: an entry never shown is replaced without a fade.
             s.setAnimation(0, "move", true);
             s.update(0.3f);
             s.apply(shown);
             s.setAnimation(0, "turn", true);
         },
         false},
        {"a clip played once", [](AnimationState& s, Skeleton&) { s.setAnimation(0, "move", false); }, false},
    };
    for (const Case& c : cases) {
        AnimationStateEvents events;
        AnimationState playing(stateData);
        playing.setEventQueue(&events);
        c.set(playing, skeleton);
        playing.update(0.1f);
        events.reset();
        EXPECT_EQ(playing.gridPose(kGrid).has_value(), c.points) << c.name;
        EXPECT_FALSE(playing.gridPose(0.0f)) << c.name << ": no grid";
        EXPECT_EQ(playing.applyEventsOnGrid(kGrid), c.points) << c.name;
        if (!c.points) {
            EXPECT_EQ(events.count(), 0) << c.name << ": nothing fired";
        }
    }
}

// Every change of what plays is counted; time going on within a loop is not.
TEST_F(AnimationStateTest, TheTracksSerialCountsChangesOfWhatPlays)
{
    const std::uint64_t before = state.tracksSerial();
    state.setAnimation(0, "move", true);
    const std::uint64_t playing = state.tracksSerial();
    EXPECT_NE(playing, before);
    for (int i = 0; i < 30; ++i) {
        state.update(0.1f);
        state.apply(skeleton, kGrid);
    }
    EXPECT_EQ(state.tracksSerial(), playing) << "three loops of one entry";
    state.setAnimation(0, "turn", true);
    const std::uint64_t fading = state.tracksSerial();
    EXPECT_NE(fading, playing);
    for (int i = 0; i < 10; ++i) {
        state.update(0.1f);
        state.apply(skeleton, kGrid);
    }
    EXPECT_NE(state.tracksSerial(), fading) << "the fade ended";
    const std::uint64_t faded = state.tracksSerial();
    state.clearTracks();
    EXPECT_NE(state.tracksSerial(), faded);
}

} // namespace
} // namespace plumora::skeletal
