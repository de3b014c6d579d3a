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
    int progressSignals;
    int liftSignals;
    int facingSignals;
};

class PositionModelUpdate : public ::testing::TestWithParam<PositionWrite>
{
};

// The model starts at progress 0.25, lift 0, facing right.
TEST_P(PositionModelUpdate, PublishesOnlyThePropertiesThatReallyChange)
{
    const PositionWrite& w = GetParam();
    DesktopCompanionPositionModel position;
    position.update(0.25, 0.0, DesktopCompanionFacing::right);
    QSignalSpy progress(&position, &DesktopCompanionPositionModel::progressChanged);
    QSignalSpy lift(&position, &DesktopCompanionPositionModel::liftChanged);
    QSignalSpy facing(&position, &DesktopCompanionPositionModel::facingChanged);
    position.update(w.progress, w.lift, w.facing);
    EXPECT_EQ(progress.count(), w.progressSignals);
    EXPECT_EQ(lift.count(), w.liftSignals);
    EXPECT_EQ(facing.count(), w.facingSignals);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionModelUpdate,
    ::testing::Values(
        PositionWrite{"sameValues", 0.25, 0.0, DesktopCompanionFacing::right, 0, 0, 0},
        PositionWrite{"onlyProgress", 0.26, 0.0, DesktopCompanionFacing::right, 1, 0, 0},
        PositionWrite{"negativeZeroLiftIsNoChange", 0.25, -0.0, DesktopCompanionFacing::right, 0, 0, 0},
        PositionWrite{"notANumberAlwaysPublishes", kNaN, 0.0, DesktopCompanionFacing::right, 1, 0, 0},
        PositionWrite{"allThree", 0.3, 4, DesktopCompanionFacing::left, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionModel, StartsJustBeyondTheLeftEndFacingRightAndNaNKeepsPublishing)
{
    DesktopCompanionPositionModel position;
    EXPECT_EQ(position.progress(), -0.04);
    EXPECT_EQ(position.lift(), 0);
    EXPECT_TRUE(position.facingRight());
    QSignalSpy progress(&position, &DesktopCompanionPositionModel::progressChanged);
    position.setProgress(kNaN);
    position.setProgress(kNaN);
    EXPECT_EQ(progress.count(), 2);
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
