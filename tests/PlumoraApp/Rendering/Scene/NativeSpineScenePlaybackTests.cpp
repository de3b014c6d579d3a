// Playback application and posing, driven through playback requests frame by frame: which track
// operations a changed request makes, the cross-fades they get, events, and the restart rules.

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "SceneFixtures.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plumora;
using namespace plumora::testing;
using skeletal::TrackEntry;

namespace {

class ScenePlayback : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(scene); }

    skeletal::AnimationState& state() { return scene->drawableUnlocked().animationState(); }
    TrackEntry* current(int trackIndex) { return state().getCurrent(trackIndex); }
    // The entry playing or queued on a track for that animation.
    TrackEntry* entryNamed(int trackIndex, const std::string& name)
    {
        for (TrackEntry* entry = current(trackIndex); entry; entry = entry->next())
            if (entry->animation() && entry->animation()->name() == name)
                return entry;
        return nullptr;
    }
    static NativeSpinePlayback tracks(std::vector<NativeSpineTrackPlayback> list)
    {
        return {std::move(list)};
    }

    std::shared_ptr<NativeSpineScene> scene = loadScene(pebblePack());
};

class RigPlayback : public ScenePlayback
{
protected:
    void SetUp() override
    {
        scene = loadScene(rigPack());
        ScenePlayback::SetUp();
    }
};

TEST_F(ScenePlayback, EqualRequestIsNotAppliedAgain)
{
    drawFrame(*scene, tracks({track(0, "pebble_idle_A"), track(1, "pebble_1_body_sway_loop")}), 0);
    TrackEntry* base = current(0);
    TrackEntry* overlay = entryNamed(1, "pebble_1_body_sway_loop");
    drawFrame(*scene, tracks({track(1, "pebble_1_body_sway_loop"), track(0, "pebble_idle_A")}), 0.1);
    EXPECT_EQ(current(0), base);
    EXPECT_EQ(entryNamed(1, "pebble_1_body_sway_loop"), overlay);
    EXPECT_NEAR(current(0)->trackTime(), 0.1, 1e-6);
}

TEST_F(ScenePlayback, TimeScaleChangeSetsThatTrackAgainAndLeavesTheOthers)
{
    const auto request = [](float scale) {
        return tracks({track(0, "pebble_idle_A"), track(1, "pebble_1_body_sway_loop"),
                       track(2, "pebble_2_arms_swing_loop", true, scale)});
    };
    drawFrame(*scene, request(1), 0);
    drawFrame(*scene, request(1), 0.5);
    TrackEntry* base = current(0);
    TrackEntry* body = current(1);
    TrackEntry* arms = current(2);
    drawFrame(*scene, request(2), 0.6);
    EXPECT_EQ(current(0), base);
    EXPECT_EQ(current(1), body);
    ASSERT_NE(current(2), arms);
    EXPECT_FLOAT_EQ(current(2)->timeScale(), 2.0f);
    EXPECT_FLOAT_EQ(current(2)->mixDuration(), 0.28f); // the floor of tracks 1 to 3
    EXPECT_FLOAT_EQ(current(2)->mixAttachmentThreshold(), 1.0f);
}

struct OverlayFadeCase
{
    const char* name;
    int trackIndex;
    float mix;
};

class OverlayFadeIn : public ScenePlayback, public ::testing::WithParamInterface<OverlayFadeCase>
{
};

TEST_P(OverlayFadeIn, NewOverlayFadesInFromNothing)
{
    drawFrame(*scene, basePlayback("pebble_idle_A"), 0);
    const int t = GetParam().trackIndex;
    drawFrame(*scene, tracks({track(0, "pebble_idle_A"), track(t, "pebble_3_nod_yes")}), 0.1);
    TrackEntry* entry = entryNamed(t, "pebble_3_nod_yes");
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->mixDuration(), GetParam().mix);
}

// The pack's overlay mix is 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, OverlayFadeIn,
                         ::testing::Values(OverlayFadeCase{"trackThreeHasAFloor", 3, 0.28f},
                                           OverlayFadeCase{"trackSixHasACeiling", 6, 0.14f},
                                           OverlayFadeCase{"trackFourTakesTheOverlayMix", 4, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenePlayback, DroppedOverlayTrackFadesToEmptyWithTheFloor)
{
    drawFrame(*scene, tracks({track(0, "pebble_idle_A"), track(1, "pebble_1_body_sway_loop")}), 0);
    drawFrame(*scene, basePlayback("pebble_idle_A"), 0.5);
    ASSERT_TRUE(current(1));
    EXPECT_EQ(current(1)->animation(), &skeletal::AnimationState::emptyAnimation());
    EXPECT_FLOAT_EQ(current(1)->mixDuration(), 0.28f);
}

TEST_F(RigPlayback, ZeroMixAnimationLeavesAndEntersOverlaysAtOnce)
{
    drawFrame(*scene, tracks({track(0, "idle"), track(1, "wave")}), 0);
    EXPECT_FLOAT_EQ(entryNamed(1, "wave")->mixDuration(), 0.0f);
    drawFrame(*scene, basePlayback("idle"), 0.2);
    EXPECT_FLOAT_EQ(current(1)->mixDuration(), 0.0f);
}

TEST_F(RigPlayback, InterruptedLoopingBaseCrossFadesForAtLeastTheInterruptMinimum)
{
    drawFrame(*scene, basePlayback("idle"), 0);
    drawFrame(*scene, basePlayback("idle"), 0.5);
    drawFrame(*scene, basePlayback("wave"), 0.6); // the mix table says 0.1 for idle to wave
    EXPECT_FLOAT_EQ(current(0)->mixDuration(), NativeSpineScene::baseInterruptCrossfadeSeconds);
}

TEST_F(RigPlayback, FinishedBaseUsesTheMixTableUnchanged)
{
    drawFrame(*scene, basePlayback("nod", false), 0); // half a second
    drawFrame(*scene, basePlayback("nod", false), 0.1);
    drawFrame(*scene, basePlayback("nod", false), 0.6);
    drawFrame(*scene, basePlayback("wave"), 0.7);
    EXPECT_FLOAT_EQ(current(0)->mixDuration(), 0.25f);
}

TEST_F(ScenePlayback, OneShotOnTracksOneToThreeReturnsToEmptyAfterItsLength)
{
    const double blink = scene->duration(QString("pebble_3_blink"));
    ASSERT_GT(blink, 0);
    drawFrame(*scene,
              tracks({track(0, "pebble_idle_A"), track(2, "pebble_3_blink", false),
                      track(4, "pebble_3_blink", false)}),
              0);
    TrackEntry* shot = entryNamed(2, "pebble_3_blink");
    ASSERT_TRUE(shot && shot->next());
    EXPECT_EQ(shot->next()->animation(), &skeletal::AnimationState::emptyAnimation());
    EXPECT_NEAR(shot->next()->delay(), blink + 0.16, 1e-5);
    EXPECT_FLOAT_EQ(shot->next()->mixDuration(), 0.28f);
    TrackEntry* track4 = entryNamed(4, "pebble_3_blink");
    ASSERT_TRUE(track4);
    EXPECT_EQ(track4->next(), nullptr);
}

TEST_F(ScenePlayback, LoopingTrackWithAOneShotQueuedReturnsToEmptyAfterIt)
{
    NativeSpineTrackPlayback overlay = track(1, "pebble_1_body_sway_loop");
    overlay.queued = {{"no_such_clip", false, 0.0f}, {"pebble_3_nod_yes", false, 0.5f}};
    drawFrame(*scene, tracks({track(0, "pebble_idle_A"), overlay}), 0);
    TrackEntry* loop = entryNamed(1, "pebble_1_body_sway_loop");
    ASSERT_TRUE(loop && loop->next());
    // The unknown clip is skipped: the nod follows the loop directly, then the return to empty.
    EXPECT_EQ(loop->next()->animation()->name(), "pebble_3_nod_yes");
    EXPECT_FLOAT_EQ(loop->next()->delay(), 0.5f);
    ASSERT_TRUE(loop->next()->next());
    EXPECT_EQ(loop->next()->next()->animation(), &skeletal::AnimationState::emptyAnimation());
}

TEST_F(ScenePlayback, TrackWithUnknownAnimationIsEmptied)
{
    drawFrame(*scene, tracks({track(0, "pebble_idle_A"), track(1, "pebble_1_body_sway_loop")}), 0);
    drawFrame(*scene, tracks({track(0, "pebble_idle_A"), track(1, "no_such_clip")}), 0.1);
    EXPECT_EQ(current(1)->animation(), &skeletal::AnimationState::emptyAnimation());
}

TEST_F(RigPlayback, EventsOfEachFrameAreReportedOnce)
{
    drawFrame(*scene, basePlayback("wave", false), 0);
    const auto first = scene->lastFrameEventsWithGeneration();
    ASSERT_FALSE(first.events.empty());
    EXPECT_EQ(first.events.front().type, NativeSpineAnimationEventType::start);
    EXPECT_EQ(first.events.front().animationName, QString("wave"));

    drawFrame(*scene, basePlayback("wave", false), 0.3);
    EXPECT_EQ(scene->lastFrameEventsGeneration(), first.generation + 1);
    EXPECT_TRUE(scene->lastFrameEvents().empty()); // replaced, not accumulated

    drawFrame(*scene, basePlayback("wave", false), 0.6);
    const std::vector<NativeSpineAnimationEvent> events = scene->lastFrameEvents();
    const NativeSpineAnimationEvent step{NativeSpineAnimationEventType::userEvent, 0, QString("wave"),
                                         QString("step")};
    EXPECT_EQ(std::count(events.begin(), events.end(), step), 1);
    EXPECT_EQ(scene->lastFrameEventsGeneration(), first.generation + 2);
}

TEST_F(RigPlayback, FirstFrameAdvancesByTheWholeTime)
{
    drawFrame(*scene, basePlayback("idle"), 0.75);
    EXPECT_NEAR(current(0)->trackTime(), 0.75, 1e-6);
}

TEST_F(RigPlayback, ResetRestartsTheTracksWarm)
{
    drawFrame(*scene, basePlayback("idle"), 0);
    drawFrame(*scene, basePlayback("idle"), 1.0);
    scene->resetPlaybackState();
    drawFrame(*scene, basePlayback("idle"), 1.5);
    EXPECT_NEAR(current(0)->trackTime(), 1.0 / 60.0, 1e-6);
    drawFrame(*scene, basePlayback("idle"), 1.6);
    EXPECT_NEAR(current(0)->trackTime(), 1.0 / 60.0 + 0.1, 1e-5);
}

TEST_F(RigPlayback, TimeRunningBackwardsRestartsTheTracksWarm)
{
    drawFrame(*scene, basePlayback("idle"), 0);
    drawFrame(*scene, basePlayback("idle"), 1.2);
    drawFrame(*scene, basePlayback("idle"), 0.5);
    EXPECT_NEAR(current(0)->trackTime(), 1.0 / 60.0, 1e-6);
}

TEST_F(RigPlayback, PoseAtTimeZeroAfterResetDoesNotAdvance)
{
    drawFrame(*scene, basePlayback("idle"), 0.4);
    scene->resetPlaybackState();
    drawFrame(*scene, basePlayback("idle"), 0);
    EXPECT_FLOAT_EQ(current(0)->trackTime(), 0.0f);
}

TEST_F(RigPlayback, MixOverrideStoresZeroForNegativeOrNotANumber)
{
    scene->setMixDurationOverride("idle", "nod", 0.7f);
    EXPECT_FLOAT_EQ(scene->mixDurationOverride("idle", "nod"), 0.7f);
    scene->setMixDurationOverride("idle", "nod", -1);
    EXPECT_FLOAT_EQ(scene->mixDurationOverride("idle", "nod"), 0.0f);
    scene->setMixDurationOverride("nod", "idle", std::nanf(""));
    EXPECT_FLOAT_EQ(scene->mixDurationOverride("nod", "idle"), 0.0f);
    // It governs base-track changes for the life of the scene.
    drawFrame(*scene, basePlayback("nod", false), 0);
    drawFrame(*scene, basePlayback("nod", false), 0.6);
    scene->setMixDurationOverride("nod", "wave", 0.05f);
    drawFrame(*scene, basePlayback("wave"), 0.7);
    EXPECT_FLOAT_EQ(current(0)->mixDuration(), 0.05f);
}

} // namespace
