// A pose on the sampling grid seen before: a loop's later rounds hand out the frames made in its
// first round, drawn exactly as posing again draws them and with the events posing fires, while
// anything else that changes the pose poses again.

#include "SceneFixtures.h"
#include "bench_render/PackRenderFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace plumora;
using namespace plumora::testing;

namespace {

constexpr double kReuseGridStep = 1.0 / 12.0;
// Uneven gaps between looks, none a multiple of the grid.
constexpr double kGaps[] = {0.071, 0.093, 0.0833, 0.11, 0.052, 0.0907, 0.0641};

struct Look
{
    std::shared_ptr<const NativeSpineRenderFrame> frame;
    std::optional<NativeSpineGridSample> grid;
    std::vector<NativeSpineAnimationEvent> events;
};

Look look(NativeSpineScene& scene, const NativeSpineFrameInputs& inputs)
{
    const NativeSpineFrameStepResult result = scene.renderFrame(inputs);
    return {result.frame, result.gridSample, scene.lastFrameEvents()};
}

// A scene that poses every look: an override, even of a bone the figure lacks, is a pose no kept
// frame stands for, and it leaves the frames as they are.
void posesEveryLook(NativeSpineScene& scene)
{
    ASSERT_FALSE(scene.hasBone(QStringLiteral("no_such_bone")));
    scene.setBoneRotationOverride(QStringLiteral("no_such_bone"), 0.0f);
}

NativeSpineFrameInputs gridInputs(const NativeSpinePlayback& playback, double time)
{
    NativeSpineFrameInputs inputs = frameInputs(playback, time);
    inputs.samplingStep = kReuseGridStep;
    return inputs;
}

// Two scenes of one pack looked at side by side: `reused` as a live surface looks, `fresh`
// posing every look afresh. Every look must agree, frame for frame and event for event.
struct SideBySide
{
    std::shared_ptr<NativeSpineScene> reused;
    std::shared_ptr<NativeSpineScene> fresh;
    NativeSpineFrameInputs inputs;
    double time = 0;
    int index = 0;
    // Held, so that no frame's address is taken by a later one.
    std::set<std::shared_ptr<const NativeSpineRenderFrame>> handedOut;
    std::set<std::shared_ptr<const NativeSpineRenderFrame>> freshFrames;

    // Returns the reused scene's look after checking it against the fresh one.
    Look next(const std::string& where)
    {
        time += kGaps[index++ % std::size(kGaps)];
        inputs.playbackTime = time;
        const Look mine = look(*reused, inputs);
        const Look theirs = look(*fresh, inputs);
        EXPECT_TRUE(mine.frame && theirs.frame) << where << " at " << time;
        if (!mine.frame || !theirs.frame)
            return mine;
        EXPECT_TRUE(frameBytes(*mine.frame) == frameBytes(*theirs.frame)) << where << " at " << time;
        EXPECT_EQ(mine.events, theirs.events) << where << " at " << time;
        EXPECT_EQ(mine.grid.has_value(), theirs.grid.has_value()) << where << " at " << time;
        if (mine.grid && theirs.grid) {
            EXPECT_EQ(mine.grid->heldFor, theirs.grid->heldFor) << where << " at " << time;
        }
        EXPECT_TRUE(freshFrames.insert(theirs.frame).second) << "the fresh scene posed again";
        return mine;
    }
    // Looks for `seconds`: how many looks handed out a frame made for an earlier look, and how
    // many events those looks fired.
    struct Again
    {
        int looks = 0;
        int events = 0;
    };
    Again lookFor(double seconds, const std::string& where)
    {
        Again again;
        const double end = time + seconds;
        while (time < end) {
            const Look mine = next(where);
            if (mine.frame && !handedOut.insert(mine.frame).second) {
                ++again.looks;
                again.events += static_cast<int>(mine.events.size());
            }
        }
        return again;
    }
};

SideBySide sideBySide(const CompanionPack& pack, const NativeSpinePlayback& playback)
{
    SideBySide both{loadScene(pack), loadScene(pack), gridInputs(playback, 0)};
    EXPECT_TRUE(both.reused && both.fresh);
    if (both.fresh)
        posesEveryLook(*both.fresh);
    return both;
}

NativeSpinePlayback idleUnderAWave()
{
    NativeSpinePlayback playback;
    playback.tracks = {track(0, QStringLiteral("idle")), track(1, QStringLiteral("wave"))};
    return playback;
}

// The first round poses every look; the next rounds hand its frames out again, and the user
// event and the loops' completions still fire where they fall.
TEST(SceneGridReuse, LaterRoundsHandOutTheFirstRoundsFramesWithTheirEvents)
{
    SideBySide rig = sideBySide(rigPack(), idleUnderAWave());
    ASSERT_TRUE(rig.reused);
    const double loop = rig.reused->duration(QStringLiteral("idle"));
    ASSERT_GT(loop, 1.0);
    // Looks within one grid cell share its frame from the first round on.
    rig.lookFor(loop, "the first round");
    int events = 0;
    for (int round = 1; round < 4; ++round) {
        const int looks = static_cast<int>(rig.handedOut.size());
        const SideBySide::Again again = rig.lookFor(loop, "round " + std::to_string(round));
        EXPECT_GT(again.looks, looks / 2) << "round " << round << " hands out most of its frames again";
        events += again.events;
    }
    // Each round: two of the wave's steps and completions of both loops.
    EXPECT_GE(events, 3 * 4);

    // The default companion's walk: footsteps, and a figure of many attachments.
    SideBySide walk = sideBySide(packAt(renderfixtures::defaultPackFolder()),
                                 basePlayback(QStringLiteral("mochi_walking_A_loop")));
    ASSERT_TRUE(walk.reused);
    const double stride = walk.reused->duration(QStringLiteral("mochi_walking_A_loop"));
    ASSERT_GT(stride, 0.3);
    walk.lookFor(stride, "the first stride");
    int footsteps = 0;
    int again = 0;
    for (int round = 0; round < 3; ++round) {
        const double end = walk.time + stride;
        while (walk.time < end) {
            const Look mine = walk.next("stride " + std::to_string(round));
            if (!mine.frame || walk.handedOut.insert(mine.frame).second)
                continue;
            ++again;
            for (const NativeSpineAnimationEvent& event : mine.events)
                footsteps += event.type == NativeSpineAnimationEventType::userEvent;
        }
    }
    EXPECT_GT(again, 0);
    EXPECT_GE(footsteps, 3) << "footsteps fire on looks that hand a frame out again";
}

// The view's pacing moves between a fine grid and a coarse one; a point is a clip's time, so a
// frame kept on either grid stands for its point on the other, and every look still agrees.
TEST(SceneGridReuse, FramesOfOneGridServeAnotherGridThroughTheSamePoints)
{
    SideBySide rig = sideBySide(rigPack(), idleUnderAWave());
    ASSERT_TRUE(rig.reused);
    const double loop = rig.reused->duration(QStringLiteral("idle"));
    int again = 0;
    for (int look = 0; rig.time < 4 * loop; ++look) {
        rig.inputs.samplingStep = look % 3 == 0 ? kReuseGridStep : kReuseGridStep / 2;
        const Look mine = rig.next("look " + std::to_string(look));
        again += mine.frame && !rig.handedOut.insert(mine.frame).second;
    }
    EXPECT_GT(again, 40);
}

// After two rounds, each change of what the pose depends on, made at a point seen before,
// poses again and draws what posing afresh draws; the looks after it agree too.
TEST(SceneGridReuse, EachChangeOfThePosePosesAgain)
{
    using Change = std::function<void(NativeSpineScene&, NativeSpineFrameInputs&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"facing left", [](NativeSpineScene&, NativeSpineFrameInputs& in) { in.facingScaleX = -1; }},
        {"another size", [](NativeSpineScene&, NativeSpineFrameInputs& in) { in.size = QSizeF(240, 300); }},
        {"a crown on",
         [](NativeSpineScene& scene, NativeSpineFrameInputs&) {
             scene.applyEquippedAccessorySkins({QStringLiteral("crown")}, {});
         }},
        {"a slot suppressed",
         [](NativeSpineScene& scene, NativeSpineFrameInputs&) {
             scene.applyEquippedAccessorySkins({}, {QStringLiteral("hat")});
         }},
        {"another clip under the wave",
         [](NativeSpineScene&, NativeSpineFrameInputs& in) {
             in.playback->tracks[0].animationName = QStringLiteral("nod");
         }},
        {"the wave taken off",
         [](NativeSpineScene&, NativeSpineFrameInputs& in) { in.playback->tracks.pop_back(); }},
        {"the loop time off the grid",
         [](NativeSpineScene&, NativeSpineFrameInputs& in) { in.samplingStep = 0; }},

        {"the reference pose",
         [](NativeSpineScene&, NativeSpineFrameInputs& in) {
             in.presentationMode = NativeSpinePresentationMode::referencePose;
         }},
        {"bounds of each frame",
         [](NativeSpineScene&, NativeSpineFrameInputs& in) {
             in.renderBoundsMode = NativeSpineRenderBoundsMode::currentFrame;
         }},
        {"the head turned",
         [](NativeSpineScene& scene, NativeSpineFrameInputs&) {
             scene.setBoneRotationOverride(QStringLiteral("head"), 15.0f);
         }},
        {"playback reset",
         [](NativeSpineScene& scene, NativeSpineFrameInputs&) { scene.resetPlaybackState(); }},
    };
    for (const auto& [name, change] : changes) {
        SideBySide rig = sideBySide(rigPack(), idleUnderAWave());
        ASSERT_TRUE(rig.reused);
        const double loop = rig.reused->duration(QStringLiteral("idle"));
        rig.lookFor(loop, name);
        ASSERT_GT(rig.lookFor(loop, name).looks, 0) << name << ": the second round hands frames out again";
        NativeSpineFrameInputs shared = rig.inputs;
        change(*rig.reused, rig.inputs);
        change(*rig.fresh, shared);
        const Look changed = rig.next(std::string(name) + ", the first look");
        ASSERT_TRUE(changed.frame);
        EXPECT_FALSE(rig.handedOut.contains(changed.frame)) << name << ": posed again";
        rig.lookFor(loop / 2, std::string(name) + ", after it");
    }
}

// A bone's place read between frames is where the latest frame drew it, kept or not.
TEST(SceneGridReuse, ABonesPlaceIsThatOfTheLatestFrame)
{
    SideBySide rig = sideBySide(rigPack(), idleUnderAWave());
    ASSERT_TRUE(rig.reused);
    const double loop = rig.reused->duration(QStringLiteral("idle"));
    rig.lookFor(loop, "the first round");
    int compared = 0;
    const double end = rig.time + loop;
    while (rig.time < end) {
        rig.next("the second round");
        const auto mine = rig.reused->boneViewPosition(QStringLiteral("head"), rig.inputs.size);
        const auto theirs = rig.fresh->boneViewPosition(QStringLiteral("head"), rig.inputs.size);
        ASSERT_TRUE(mine && theirs);
        EXPECT_EQ(*mine, *theirs) << "at " << rig.time;
        ++compared;
    }
    EXPECT_GT(compared, 5);
}

NativeSpineRenderFrame frameOfVertices(std::size_t count)
{
    NativeSpineRenderFrame frame;
    frame.size = QSizeF(10, 10);
    frame.passes.emplace_back().vertices.resize(count);
    return frame;
}

// The kept frames stay within the budget, and a change of conditions lets them all go.
TEST(SceneGridReuse, KeptFramesStayWithinTheBudgetAndGoWithTheirConditions)
{
    NativeSpineGridPoseFrames kept;
    NativeSpineGridPoseFrames::Conditions conditions;
    conditions.size = QSizeF(10, 10);
    kept.holdTo(conditions);
    const std::size_t vertices = NativeSpineGridPoseFrames::kByteBudget / sizeof(NativeSpineRenderVertex) / 8;
    auto points = [](float time) { return NativeSpineGridPoseFrames::Points{{nullptr, time, false}}; };
    for (int i = 0; i < 20; ++i)
        kept.keep(points(float(i)),
                  std::make_shared<const NativeSpineRenderFrame>(frameOfVertices(vertices)));
    EXPECT_LE(kept.bytes(), NativeSpineGridPoseFrames::kByteBudget);
    EXPECT_GE(kept.size(), 6u);
    EXPECT_LT(kept.size(), 8u);
    EXPECT_TRUE(kept.find(points(0)));
    EXPECT_FALSE(kept.find(points(19))) << "the part of a long loop past the budget is posed every time";

    kept.holdTo(conditions);
    EXPECT_TRUE(kept.find(points(0))) << "the same conditions keep them";
    conditions.facingScaleX = -1;
    kept.holdTo(conditions);
    EXPECT_FALSE(kept.find(points(0)));
    EXPECT_EQ(kept.size(), 0u);
    EXPECT_EQ(kept.bytes(), 0u);
}

} // namespace
