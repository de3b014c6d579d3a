#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using DesktopStagePublication = DesktopPartsTest;

TEST_F(DesktopStagePublication, FlightWritesPublishEveryFrameWhileTheRenderPositionPublishesOnlyMoves)
{
    auto* position = stage.positionModel();
    EXPECT_EQ(position->progress(), -0.04);
    EXPECT_TRUE(position->facingRight());

    QSignalSpy progressChanged(&stage, &DesktopStageModel::desktopCompanionProgressChanged);
    QSignalSpy liftChanged(&stage, &DesktopStageModel::desktopCompanionLiftChanged);
    QSignalSpy placeChanged(&stage, &DesktopStageModel::desktopCompanionPlaceChanged);
    QSignalSpy renderPlaceChanged(position, &DesktopCompanionPositionModel::placeChanged);
    stage.setDesktopCompanionProgress(0.3);
    stage.setDesktopCompanionProgress(0.3);
    stage.setDesktopCompanionLift(12);
    stage.setDesktopCompanionLift(12);

    EXPECT_EQ(progressChanged.count(), 2);
    EXPECT_EQ(liftChanged.count(), 2);
    EXPECT_EQ(placeChanged.count(), 4);
    EXPECT_EQ(renderPlaceChanged.count(), 2);
    EXPECT_EQ(position->progress(), 0.3);
    EXPECT_EQ(position->lift(), 12);

    // A flight's frame writes both: each property publishes, the place once, the render place once.
    progressChanged.clear();
    liftChanged.clear();
    placeChanged.clear();
    renderPlaceChanged.clear();
    stage.setDesktopCompanionPlace(0.4, 20);
    stage.setDesktopCompanionPlace(0.4, 20);
    EXPECT_EQ(progressChanged.count(), 2);
    EXPECT_EQ(liftChanged.count(), 2);
    EXPECT_EQ(placeChanged.count(), 2);
    EXPECT_EQ(renderPlaceChanged.count(), 1);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.4);
    EXPECT_EQ(stage.desktopCompanionLift(), 20);
    EXPECT_EQ(position->progress(), 0.4);
    EXPECT_EQ(position->lift(), 20);
}

TEST_F(DesktopStagePublication, EveryFacingAssignmentPublishesAndTheRendererFollows)
{
    QSignalSpy facingChanged(&stage, &DesktopStageModel::desktopCompanionFacingChanged);
    QSignalSpy renderFacingChanged(stage.positionModel(), &DesktopCompanionPositionModel::facingChanged);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    EXPECT_EQ(facingChanged.count(), 2);
    EXPECT_EQ(renderFacingChanged.count(), 1);
    EXPECT_FALSE(stage.positionModel()->facingRight());
}

TEST_F(DesktopStagePublication, PlainFlagsPublishOnlyRealChanges)
{
    QSignalSpy scaleChanged(&stage, &DesktopStageModel::desktopCompanionScaleChanged);
    QSignalSpy walkingChanged(&stage, &DesktopStageModel::desktopIsWalkingChanged);
    stage.setDesktopCompanionScale(DesktopStageModel::initialScale);
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsWalking(true);
    EXPECT_EQ(scaleChanged.count(), 0);
    EXPECT_EQ(walkingChanged.count(), 1);
}

TEST_F(DesktopStagePublication, ProgressFollowsTheRunningMoveElseTheStore)
{
    stage.setDesktopCompanionProgress(0.1);
    stage.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.6, clock.now(), 2});
    EXPECT_DOUBLE_EQ(stage.currentDesktopProgress(secondsFromNow(1)), 0.4) << "half way, eased";
    EXPECT_DOUBLE_EQ(stage.currentDesktopProgress(secondsFromNow(3)), 0.6) << "arrived";
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.1) << "the stored place is the walk's to write";
    stage.setDesktopMotionSegment(std::nullopt);
    EXPECT_EQ(stage.currentDesktopProgress(clock.now()), 0.1);
}

} // namespace
} // namespace plumora::testing
