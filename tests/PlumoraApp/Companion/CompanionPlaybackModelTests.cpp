#include "CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

class FixedNotchFraming : public NotchFramingTimeScale
{
public:
    explicit FixedNotchFraming(double scale) : scale(scale) {}
    double notchAnimationTimeScale(const CompanionPack*) const override { return scale; }
    double scale;
};

class RecordingPetting : public CompanionPettingPlayback
{
public:
    bool pettingInProgress() const override { return inProgress; }
    bool isCurrentPackPattingPhaseAnimation(const QString& name) const override
    {
        return name == phaseAnimation;
    }
    void hardCancelOrbitalPattingForExternalPlayback() override
    {
        inProgress = false;
        ++cancels;
    }
    bool inProgress = true;
    QString phaseAnimation = QStringLiteral("pet_loop");
    int cancels = 0;
};

NativeSpineTrackPlayback overlay(int index, std::optional<QString> name, bool loops = true,
                                 float timeScale = 1)
{
    return NativeSpineTrackPlayback{index, std::move(name), loops, timeScale, {}};
}

class CompanionPlayback : public VirtualClockTest
{
protected:
    void SetUp() override { scene.setSelectedPack(playbackPack()); }
    void placeInNotch()
    {
        scene.updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    }
    const NativeSpineTrackPlayback& baseTrack() const { return scene.companionPlayback()->tracks.front(); }

    SeededRandomSource random{7};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = random}};
};

TEST_F(CompanionPlayback, PublishesTheBaseTrackFirstThenTheOverlaysInTheirOrder)
{
    playback.setCompanionPlayback(
        QStringLiteral("idle_breathe"), false,
        {overlay(2, QStringLiteral("arms_up"), false), overlay(1, QStringLiteral("body"))},
        {NativeSpineQueuedAnimation{QStringLiteral("idle_breathe"), true, 0.2f}});

    ASSERT_TRUE(scene.companionPlayback());
    const auto& tracks = scene.companionPlayback()->tracks;
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0], (NativeSpineTrackPlayback{
                             0,
                             QStringLiteral("idle_breathe"),
                             false,
                             1.0f,
                             {NativeSpineQueuedAnimation{QStringLiteral("idle_breathe"), true, 0.2f}}}));
    EXPECT_EQ(tracks[1].animationName, QStringLiteral("arms_up"));
    EXPECT_EQ(tracks[2].animationName, QStringLiteral("body"));
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("idle_breathe"));
    EXPECT_FALSE(scene.companionAnimationLoops());
}

TEST_F(CompanionPlayback, AStandaloneBaseClipBringsThePacksSupportTracksOnlyWhenTheRequestHasNone)
{
    playback.setCompanionPlayback(QStringLiteral("track0/wave"), true);
    const auto& tracks = scene.companionPlayback()->tracks;
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[1], overlay(1, QStringLiteral("track1/wave_body")));
    EXPECT_EQ(tracks[2], overlay(2, QStringLiteral("track2/wave_arms")));

    playback.setCompanionPlayback(QStringLiteral("track0/wave"), true,
                                  {overlay(3, QStringLiteral("sparkle"))});
    ASSERT_EQ(scene.companionPlayback()->tracks.size(), 2u);
    EXPECT_EQ(scene.companionPlayback()->tracks[1].animationName, QStringLiteral("sparkle"));
}

TEST_F(CompanionPlayback, WithoutABaseNameTheFallbackIdleIsDrawnFromTheSelectedPack)
{
    playback.setCompanionPlayback(std::nullopt, true);
    ASSERT_TRUE(scene.companionAnimationName());
    // One-shot specials never stand in for a missing base.
    EXPECT_THAT(*scene.companionAnimationName(),
                ::testing::AnyOf(QStringLiteral("idle_breathe"), QStringLiteral("idle_look")));
    EXPECT_EQ(playback.idleMemory().recentIdleAnimationNames(),
              std::vector<QString>{*scene.companionAnimationName()});
}

TEST_F(CompanionPlayback, AGivenBaseNameDrawsNoFallbackIdle)
{
    playback.setCompanionPlayback(QStringLiteral("track0/wave"), true);
    EXPECT_TRUE(playback.idleMemory().recentIdleAnimationNames().empty());
}

TEST_F(CompanionPlayback, NoPackNoNamesNoOverlaysLeavesNothingToPlay)
{
    scene.setSelectedPack(std::nullopt);
    playback.setCompanionPlayback(std::nullopt, true, {},
                                  {NativeSpineQueuedAnimation{QStringLiteral("x"), true, 0}});
    EXPECT_FALSE(scene.companionPlayback().has_value());
    EXPECT_FALSE(scene.companionAnimationName().has_value());

    // Overlays alone still play, and the queue of a missing base is dropped.
    playback.setCompanionPlayback(std::nullopt, true, {overlay(1, QStringLiteral("body"))},
                                  {NativeSpineQueuedAnimation{QStringLiteral("x"), true, 0}});
    ASSERT_TRUE(scene.companionPlayback());
    const std::vector<NativeSpineTrackPlayback> overlaysOnly{overlay(1, QStringLiteral("body"))};
    EXPECT_EQ(scene.companionPlayback()->tracks, overlaysOnly);
}

TEST_F(CompanionPlayback, AnIdenticalRequestPublishesNothingAndKeepsNoTimelineAlive)
{
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);
    const QDateTime keptAlive = playback.desktopPlaybackKeepAliveUntil();
    advanceSeconds(5);
    QSignalSpy name(&scene, &CompanionSceneModel::companionAnimationNameChanged);
    QSignalSpy loops(&scene, &CompanionSceneModel::companionAnimationLoopsChanged);
    QSignalSpy tracks(&scene, &CompanionSceneModel::companionPlaybackChanged);

    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);

    EXPECT_EQ(name.count() + loops.count() + tracks.count(), 0);
    EXPECT_EQ(playback.desktopPlaybackKeepAliveUntil(), keptAlive);
}

TEST_F(CompanionPlayback, AChangedRequestOnTheDesktopKeepsTheTimelineAliveBriefly)
{
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);
    EXPECT_EQ(playback.desktopPlaybackKeepAliveUntil(), clock.now().addMSecs(360));
}

TEST_F(CompanionPlayback, OnlyAChangedRequestWakesTheRenderClock)
{
    QSignalSpy wakes(&playback, &CompanionPlaybackModel::desktopPlaybackKeptAlive);
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);
    EXPECT_EQ(wakes.count(), 1);
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);
    EXPECT_EQ(wakes.count(), 1) << "an identical request woke the clock";
}

TEST_F(CompanionPlayback, TheKeepAliveDeadlineNeverMovesEarlier)
{
    playback.keepDesktopPlaybackTimelineAlive(5);
    const QDateTime later = playback.desktopPlaybackKeepAliveUntil();
    playback.keepDesktopPlaybackTimelineAlive(0.1);
    EXPECT_EQ(playback.desktopPlaybackKeepAliveUntil(), later);
}

struct RestartCase
{
    const char* name;
    QString animation;
    bool loops;
    std::vector<NativeSpineQueuedAnimation> queued;
    bool restarts;
};

class CompanionPlaybackRestart : public CompanionPlayback, public ::testing::WithParamInterface<RestartCase>
{
};

// Asking again for what plays restarts it only when the caller asks and the rule allows.
TEST_P(CompanionPlaybackRestart, FollowsTheRestartRule)
{
    const RestartCase& row = GetParam();
    playback.setCompanionPlayback(row.animation, row.loops, {}, row.queued);
    advanceSeconds(2);
    const QDateTime before = playback.desktopPlaybackKeepAliveUntil();

    playback.setCompanionPlayback(row.animation, row.loops, {}, row.queued,
                                  /*restartsIdenticalPlayback=*/true);

    const QDateTime expected = row.restarts ? clock.now().addMSecs(360) : before;
    EXPECT_EQ(playback.desktopPlaybackKeepAliveUntil(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionPlaybackRestart,
    ::testing::Values(RestartCase{"oneShotBaseRestarts", "react_jump", false, {}, true},
                      RestartCase{"loopingBaseAloneKeepsPlaying", "idle_breathe", true, {}, false},
                      RestartCase{"loopingBaseWithAQueueRestarts",
                                  "idle_breathe",
                                  true,
                                  {NativeSpineQueuedAnimation{"react_jump", false, 0}},
                                  true},
                      RestartCase{"oneShotIdleSpecialNeverRestarts", "idle_stretch", false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionPlayback, NothingRestartsInTheNotch)
{
    placeInNotch();
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), false);
    const QDateTime before = playback.desktopPlaybackKeepAliveUntil();
    advanceSeconds(2);
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), false, {}, {}, true);
    EXPECT_EQ(playback.desktopPlaybackKeepAliveUntil(), before);
}

TEST_F(CompanionPlayback, TheNotchRefusesUnsafeClipsButKeepsEmptyOverlayTracks)
{
    placeInNotch();
    playback.setCompanionPlayback(QStringLiteral("walk_fast"), true,
                                  {overlay(1, std::nullopt), overlay(2, QStringLiteral("track2/wave_arms")),
                                   overlay(3, QStringLiteral("blink"))},
                                  {NativeSpineQueuedAnimation{QStringLiteral("run_loop"), true, 0},
                                   NativeSpineQueuedAnimation{QStringLiteral("idle_breathe"), true, 0}});

    const auto& tracks = scene.companionPlayback()->tracks;
    EXPECT_THAT(scene.companionAnimationName().value_or(QString()),
                ::testing::AnyOf(QStringLiteral("idle_breathe"), QStringLiteral("idle_look")));
    const std::vector<NativeSpineQueuedAnimation> safeQueue{{QStringLiteral("idle_breathe"), true, 0}};
    EXPECT_EQ(tracks[0].queued, safeQueue);
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[1], overlay(1, std::nullopt));
    EXPECT_EQ(tracks[2], overlay(3, QStringLiteral("blink")));
}

TEST_F(CompanionPlayback, TheNotchTimeScaleReplacesTheBaseSpeedAndTheRequestScaleMultipliesIt)
{
    FixedNotchFraming framing(0.8);
    const NotchFramingTimeScaleRelay::Joined joined(playback.notchFramingRelay(), framing);
    placeInNotch();
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true,
                                  {overlay(1, QStringLiteral("blink"), true, 0.5f)}, {}, false, 2.0f);
    EXPECT_FLOAT_EQ(baseTrack().timeScale, 1.6f);
    EXPECT_FLOAT_EQ(scene.companionPlayback()->tracks[1].timeScale, 0.5f);

    // A scale that is no number would freeze the figure: it is left out.
    framing.scale = std::nan("");
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true, {}, {}, false, 1.0f);
    EXPECT_FLOAT_EQ(baseTrack().timeScale, 1.0f);
}

TEST_F(CompanionPlayback, OnceTheNotchFramingLeavesTheBaseKeepsItsSpeed)
{
    FixedNotchFraming framing(0.8);
    placeInNotch();
    {
        const NotchFramingTimeScaleRelay::Joined joined(playback.notchFramingRelay(), framing);
        playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);
        EXPECT_FLOAT_EQ(baseTrack().timeScale, 0.8f);
    }
    playback.setCompanionPlayback(QStringLiteral("idle_look"), true);
    EXPECT_FLOAT_EQ(baseTrack().timeScale, 1.0f);
}

TEST_F(CompanionPlayback, PettingContinuesOnlyForItsOwnPhaseAnimation)
{
    RecordingPetting petting;
    const CompanionPettingPlaybackRelay::Joined joined(playback.pettingRelay(), petting);
    playback.setCompanionPlayback(QStringLiteral("pet_loop"), true);
    EXPECT_EQ(petting.cancels, 0);
    playback.setCompanionPlayback(QStringLiteral("idle_breathe"), true);
    EXPECT_EQ(petting.cancels, 1);
}

TEST_F(CompanionPlayback, ApplyingAPlaybackRecordsItsEmoteOnce)
{
    QSignalSpy state(&scene, &CompanionSceneModel::stateChanged);
    const CompanionAnimationPlayback happy{
        QStringLiteral("idle_breathe"), true, {}, {}, QStringLiteral("happy")};
    playback.applyCompanionPlayback(happy, false);
    playback.applyCompanionPlayback(happy, false);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("happy"));
    EXPECT_EQ(state.count(), 1);
}

TEST_F(CompanionPlayback, TheSnapshotReproducesWhatPlays)
{
    const CompanionAnimationPlayback request{
        QStringLiteral("idle_breathe"),
        false,
        {NativeSpineQueuedAnimation{QStringLiteral("idle_breathe"), true, 0}},
        {overlay(2, QStringLiteral("arms_up"))},
        QStringLiteral("curious")};
    playback.applyCompanionPlayback(request, false);
    EXPECT_EQ(playback.currentCompanionPlaybackSnapshot(QStringLiteral("idle")), request);

    scene.updateState([](CompanionRuntimeState& state) { state.lastEmote.clear(); });
    EXPECT_EQ(playback.currentCompanionPlaybackSnapshot(QStringLiteral("idle")).emote,
              QStringLiteral("idle"));
}

} // namespace
} // namespace plumora::testing
