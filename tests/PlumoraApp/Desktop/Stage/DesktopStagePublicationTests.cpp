#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace plumora {
namespace {

struct PositionWrite
{
    const char* name;
    double progress;
    double lift;
    DesktopCompanionFacing facing;
    int placeSignals;
    int facingSignals;
};

class PositionModelUpdate : public ::testing::TestWithParam<PositionWrite>
{
};

// The model starts at progress 0.25, lift 0, facing right.
// A write that moves the figure publishes its place once, however many of progress and lift
// changed: the views lay the place out once a frame.
TEST_P(PositionModelUpdate, PublishesThePlaceOnceAndOnlyWhenItReallyChanges)
{
    const PositionWrite& w = GetParam();
    DesktopCompanionPositionModel position;
    position.update(0.25, 0.0, DesktopCompanionFacing::right);
    QSignalSpy place(&position, &DesktopCompanionPositionModel::placeChanged);
    QSignalSpy facing(&position, &DesktopCompanionPositionModel::facingChanged);
    position.update(w.progress, w.lift, w.facing);
    EXPECT_EQ(place.count(), w.placeSignals);
    EXPECT_EQ(facing.count(), w.facingSignals);
    EXPECT_TRUE(std::isnan(w.progress) ? std::isnan(position.progress()) : position.progress() == w.progress);
    EXPECT_EQ(position.lift(), w.lift);

    position.update(0.25, 0.0, DesktopCompanionFacing::right);
    place.clear();
    position.setPlace(w.progress, w.lift);
    EXPECT_EQ(place.count(), w.placeSignals) << "the place alone publishes as the whole write does";
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionModelUpdate,
    ::testing::Values(
        PositionWrite{"sameValues", 0.25, 0.0, DesktopCompanionFacing::right, 0, 0},
        PositionWrite{"onlyProgress", 0.26, 0.0, DesktopCompanionFacing::right, 1, 0},
        PositionWrite{"onlyLift", 0.25, 3, DesktopCompanionFacing::right, 1, 0},
        PositionWrite{"progressAndLiftOfOneFlightFrame", 0.3, 4, DesktopCompanionFacing::right, 1, 0},
        PositionWrite{"negativeZeroLiftIsNoChange", 0.25, -0.0, DesktopCompanionFacing::right, 0, 0},
        PositionWrite{"notANumberAlwaysPublishes", kNaN, 0.0, DesktopCompanionFacing::right, 1, 0},
        PositionWrite{"allThree", 0.3, 4, DesktopCompanionFacing::left, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionModel, StartsJustBeyondTheLeftEndFacingRightAndNaNKeepsPublishing)
{
    DesktopCompanionPositionModel position;
    EXPECT_EQ(position.progress(), -0.04);
    EXPECT_EQ(position.lift(), 0);
    EXPECT_TRUE(position.facingRight());
    QSignalSpy place(&position, &DesktopCompanionPositionModel::placeChanged);
    position.setProgress(kNaN);
    position.setProgress(kNaN);
    EXPECT_EQ(place.count(), 2);
}

NativeSpinePlayback renderPlaybackOf(const char* clip, float timeScale = 1)
{
    NativeSpinePlayback playback = NativeSpinePlayback::single(QString::fromUtf8(clip), true);
    playback.tracks.front().timeScale = timeScale;
    return playback;
}

TEST(RenderPlaybackState, PublishesOnlyWhatChanges)
{
    DesktopCompanionRenderPlaybackState state;
    EXPECT_EQ(state.animationName(), std::nullopt);
    EXPECT_TRUE(state.animationLoops());
    EXPECT_EQ(state.playback(), std::nullopt);
    QSignalSpy name(&state, &DesktopCompanionRenderPlaybackState::animationNameChanged);
    QSignalSpy loops(&state, &DesktopCompanionRenderPlaybackState::animationLoopsChanged);
    QSignalSpy playback(&state, &DesktopCompanionRenderPlaybackState::playbackChanged);

    state.update(std::nullopt, true, std::nullopt);
    EXPECT_EQ(name.count() + loops.count() + playback.count(), 0);
    state.update(QStringLiteral("idle"), true, renderPlaybackOf("idle"));
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(playback.count(), 1);
    state.update(QStringLiteral("idle"), true, renderPlaybackOf("idle"));
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(playback.count(), 1);
    // A track that differs only in its time scale is another playback.
    state.update(QStringLiteral("idle"), false, renderPlaybackOf("idle", 0.55f));
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(loops.count(), 1);
    EXPECT_EQ(playback.count(), 2);
    state.update(std::nullopt, false, std::nullopt);
    EXPECT_EQ(name.count(), 2);
    EXPECT_EQ(playback.count(), 3);
}

} // namespace
} // namespace plumora
