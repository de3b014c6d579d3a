#include "PlumoraApp/Desktop/Responses/DesktopMotionRestHarness.h"

#include "PlumoraApp/Desktop/Responses/DesktopLiveTimeline.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

NativeSpineTrackPlayback track(int index, const char* name, bool loops,
                               std::vector<NativeSpineQueuedAnimation> queued = {})
{
    return {index, QString::fromLatin1(name), loops, 1.0f, std::move(queued)};
}

struct PowerSavingCase
{
    const char* name;
    std::vector<NativeSpineTrackPlayback> tracks;
    std::vector<QString> idles;
    const char* lastEmote;
    bool live;
};

class PowerSavingRule : public ::testing::TestWithParam<PowerSavingCase>
{
};

TEST_P(PowerSavingRule, RestsOnlyOnThePacksOwnLoopingIdle)
{
    const auto& row = GetParam();
    EXPECT_EQ(DesktopLiveTimeline::playbackNeedsLiveTimelinePowerSaving(row.tracks, std::nullopt, row.idles,
                                                                        QString::fromLatin1(row.lastEmote)),
              row.live);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerSavingRule,
    ::testing::Values(
        PowerSavingCase{"aLoopingIdleOfThePackRests", {track(0, "idle_A", true)}, {"idle_A"}, "happy", false},
        PowerSavingCase{"aLoopNotAmongTheIdlesIsLive", {track(0, "dance", true)}, {"idle_A"}, "idle", true},
        PowerSavingCase{"aOneShotBaseIsLive", {track(0, "idle_A", false)}, {"idle_A"}, "idle", true},
        PowerSavingCase{
            "aQueueIsLive", {track(0, "idle_A", true, {{"idle_B", true, 0}})}, {"idle_A"}, "idle", true},
        PowerSavingCase{"anOverlayTrackIsLive",
                        {track(0, "idle_A", true), track(2, "wave", false)},
                        {"idle_A"},
                        "idle",
                        true},
        PowerSavingCase{"withoutIdlesTheIdleEmoteRests", {track(0, "loop", true)}, {}, "idle", false},
        PowerSavingCase{"withoutIdlesAnotherEmoteIsLive", {track(0, "loop", true)}, {}, "sleep", true},
        PowerSavingCase{"noTracksRest", {}, {"idle_A"}, "happy", false}),
    [](const auto& info) { return std::string(info.param.name); });

class LiveTimeline : public MotionRestTest
{
protected:
    DesktopLiveTimeline timeline{{.stage = stage, .scene = scene, .playback = playback}};
};

// The still picture that stands in for a missing scene moves with the stage's render time.
TEST_F(LiveTimeline, APlayingClipKeepsAStillPictureLiveUnlessPowerSavingFindsThePacksIdle)
{
    scene.setSelectedPack(zuvaPack());
    playback.setCompanionPlayback(QStringLiteral("zuva_idle_A"), true, {}, {}, false, 1.0f);
    EXPECT_TRUE(timeline.desktopPlaybackNeedsLiveTimeline());
    stage.setDesktopRenderClockPowerSavingEnabled(true);
    const bool supportTracks = scene.companionPlayback()->tracks.size() > 1;
    EXPECT_EQ(timeline.desktopPlaybackNeedsLiveTimeline(), supportTracks);
    placeIn(CompanionPlacement::notch);
    EXPECT_FALSE(timeline.desktopPlaybackNeedsLiveTimeline());
}

// A loaded scene plays on the figure view's own clock: the stage's ticks would only redraw the
// whole window, whatever plays.
TEST_F(LiveTimeline, ALoadedSceneNeedsNoStageTicksForItsPlayback)
{
    loadPackWithScene(scene, zuvaPack());
    playback.setCompanionPlayback(QStringLiteral("zuva_idle_A"), true, {}, {}, false, 1.0f);
    EXPECT_FALSE(timeline.desktopPlaybackNeedsLiveTimeline());
    playback.setCompanionPlayback(QStringLiteral("zuva_idle_A"), false, {}, {}, false, 1.0f);
    EXPECT_FALSE(timeline.desktopPlaybackNeedsLiveTimeline());
    EXPECT_EQ(timeline.decidedPlaybackNeedsLiveTimeline(), std::optional<bool>(false));
}

TEST_F(LiveTimeline, AChangedPlaybackKeepsAStillPictureAliveForAMoment)
{
    scene.setSelectedPack(zuvaPack());
    EXPECT_FALSE(timeline.desktopStageHasLiveActivity());
    playback.setCompanionPlayback(QStringLiteral("zuva_idle_B"), true, {}, {}, false, 1.0f);
    EXPECT_TRUE(timeline.desktopStageHasLiveActivity());
    advanceSeconds(CompanionPlaybackModel::playbackKeepAliveSeconds + 0.01);
    EXPECT_FALSE(timeline.desktopStageHasLiveActivity());
}

// The new clip of a loaded scene is posed on the figure view's own clock: ticks of the stage meanwhile
// would change nothing on screen.
TEST_F(LiveTimeline, AChangedPlaybackOfALoadedSceneKeepsNothingAlive)
{
    loadPackWithScene(scene, zuvaPack());
    playback.setCompanionPlayback(QStringLiteral("zuva_idle_B"), true, {}, {}, false, 1.0f);
    EXPECT_GT(playback.desktopPlaybackKeepAliveUntil(), clock.now());
    EXPECT_FALSE(timeline.desktopStageHasLiveActivity());
}

} // namespace
} // namespace plumora::testing
