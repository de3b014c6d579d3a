#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kRightScreen = QStringLiteral("HDMI-1");

class CrossDisplayWalk : public LocomotionTest
{
protected:
    CrossDisplayWalk()
    {
        QList<ScreenInfo> attached = screens.screens();
        attached.append(screenWithBottomPanel(kRightScreen, QRectF(1512, 0, 1920, 1080), 0, std::nullopt));
        screens.setScreens(attached);
    }
    TaskHandle walkAcross()
    {
        return run([this](TaskContext context) -> QCoro::Task<> {
            co_await locomotion.crossDisplayWalk().performCrossDisplayWalk(context);
        });
    }
};

TEST_F(CrossDisplayWalk, IsConsideredOnlyNearAnEdgeWithADisplayBeside)
{
    // Draws taken in order: one below the one-in-ten chance, one above it.
    ScriptedRandomSource draws{0.05, 0.2};
    DesktopLocomotionController chooser(locomotionPartsOver(*this, draws));

    standAt(0.9);
    EXPECT_TRUE(chooser.crossDisplayWalk().shouldAttemptCrossDisplayWalk());
    EXPECT_FALSE(chooser.crossDisplayWalk().shouldAttemptCrossDisplayWalk()) << "the draw missed the chance";
    standAt(0.5);
    EXPECT_FALSE(chooser.crossDisplayWalk().shouldAttemptCrossDisplayWalk()) << "away from the edges";
    standAt(0.1);
    EXPECT_FALSE(chooser.crossDisplayWalk().shouldAttemptCrossDisplayWalk()) << "nothing lies to the left";
    screens.setScreens({screens.screens().front()});
    standAt(0.9);
    EXPECT_FALSE(chooser.crossDisplayWalk().shouldAttemptCrossDisplayWalk()) << "a single display";
}

// With a second screen to the right, a forced crossing runs off the edge, moves the overlay and
// runs in on the new screen.
TEST_F(CrossDisplayWalk, AForcedCrossingMovesTheOverlayAndEntersFromTheEdge)
{
    standAt(0.9);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    std::optional<double> enteredAt;
    overlay.afterMigration = [this, &enteredAt] {
        EXPECT_TRUE(locomotion.desktopCrossDisplayTransit());
        EXPECT_EQ(locomotion.desktopCrossDisplayTransit()->targetScreen.name, kRightScreen);
        EXPECT_GE(stage.desktopInteractionHoldUntil().value_or(QDateTime()), clock.now());
        locomotion.refreshWalkablePlatforms();
        enteredAt = stage.desktopCompanionProgress();
    };
    const auto task = walkAcross();
    ASSERT_TRUE(advanceUntilFinished(task));

    EXPECT_EQ(overlay.migrations, QStringList{kRightScreen});
    ASSERT_TRUE(enteredAt);
    EXPECT_EQ(*enteredAt, 1.15) << "the exit leg ended beyond the right edge";
    EXPECT_GE(stage.desktopCompanionProgress(), 0.18);
    EXPECT_LE(stage.desktopCompanionProgress(), 0.42);
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::right);
    EXPECT_FALSE(locomotion.desktopCrossDisplayTransit());
    EXPECT_EQ(drive.outcomes, std::vector{DesktopLocomotionOutcome::freeRoam});
    EXPECT_EQ(locomotion.metrics().companionScreen()->name, kRightScreen);
}

TEST_F(CrossDisplayWalk, TheTransitKeepsTheFigureOffstageWhileItRuns)
{
    standAt(0.9);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const auto task = walkAcross();
    advanceSeconds(0.2);
    std::optional<DesktopStagePresenceEnforcement> answer;
    run([this, &answer](TaskContext context) -> QCoro::Task<> {
        answer = co_await locomotion.stagePresence().enforceDesktopStagePresence(context);
    });
    EXPECT_EQ(answer, DesktopStagePresenceEnforcement::proceed);
    EXPECT_EQ(locomotion.stagePresence().desktopStagePresence(),
              DesktopStagePresence::offstage(DesktopOffstageReason::crossDisplayTransit));
    ASSERT_TRUE(advanceUntilFinished(task));
}

TEST_F(CrossDisplayWalk, ADragDuringTheExitLegEndsTheWalkOnTheOldDisplay)
{
    standAt(0.9);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const auto task = walkAcross();
    advanceSeconds(0.4);
    ASSERT_TRUE(stage.desktopIsWalking());
    stage.setDesktopIsDragging(true);
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_TRUE(overlay.migrations.isEmpty());
    EXPECT_FALSE(locomotion.desktopCrossDisplayTransit());
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    // The leg is checked once it has run: the figure is held beyond the edge, where the next
    // stage presence check walks it back in.
    EXPECT_EQ(stage.desktopCompanionProgress(), 1.15);
    EXPECT_TRUE(drive.outcomes.empty());
}

TEST_F(CrossDisplayWalk, LeavingLeftEntersFromTheRightFacingLeft)
{
    QList<ScreenInfo> attached = screens.screens();
    attached.append(
        screenWithBottomPanel(QStringLiteral("DP-2"), QRectF(-1920, 0, 1920, 1080), 0, std::nullopt));
    screens.setScreens(attached);
    standAt(0.1);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    const auto task = walkAcross();
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(overlay.migrations, QStringList{QStringLiteral("DP-2")});
    EXPECT_GE(stage.desktopCompanionProgress(), 0.58);
    EXPECT_LE(stage.desktopCompanionProgress(), 0.82);
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::left);
}

} // namespace
} // namespace plumora::testing
