#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"

#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestFakes.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestsHarness.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct LedgeCase
{
    const char* name;
    double stageHeight;
    double lift;
};

class SyntheticLedge : public ::testing::TestWithParam<LedgeCase>
{
};

TEST_P(SyntheticLedge, IsAThirdOfTheStageWithinItsBounds)
{
    EXPECT_DOUBLE_EQ(DesktopDevTestJump::syntheticLedgeLift(GetParam().stageHeight), GetParam().lift);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyntheticLedge,
                         ::testing::Values(LedgeCase{"midSized", 700, 245}, LedgeCase{"lowStage", 300, 160},
                                           LedgeCase{"tallStage", 1000, 260}),
                         [](const auto& info) { return std::string(info.param.name); });

class DevTestJumpTest : public testing::LocomotionRequestsTest
{
public:
    void useScreenWithoutPanel()
    {
        ScreenInfo bare =
            SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 944), EdgeInsets{});
        bare.isMain = true;
        screens.setScreens({bare});
        locomotion.refreshWalkablePlatforms();
    }
    void toggleOnce()
    {
        const TaskHandle toggle =
            run([this](TaskContext context) { return jump.devPerformJumpToggle(context); });
        ASSERT_TRUE(advanceUntilFinished(toggle));
    }

    testing::FakeRequestAutonomy autonomy;
    DesktopDevTestJump jump{{locomotion, stage, scene, chat, status, clock, fakes.animationChoice, autonomy}};
};

TEST_F(DevTestJumpTest, RefusesWithAStatusLineAwayFromTheDesktop)
{
    placeIn(CompanionPlacement::notch);
    jump.devTriggerJump();
    advanceSeconds(2);
    EXPECT_EQ(status.statusMessage(), "Move Zuva to the desktop to test the jump");
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
}

TEST_F(DevTestJumpTest, WithoutADockParksOnASyntheticLedgeUntilItComesDown)
{
    useScreenWithoutPanel();
    standAt(0.3);
    toggleOnce();

    const double ledge =
        DesktopDevTestJump::syntheticLedgeLift(locomotion.metrics().desktopStageMetrics().stageSize.height());
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), ledge);
    EXPECT_EQ(status.statusMessage(),
              "Zuva hopped up (no dock detected — synthetic ledge). Press again to come down.");

    // The park hold keeps autonomy off the ledge, stepping every half second.
    advanceSeconds(30);
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_GT(*stage.desktopInteractionHoldUntil(), clock.now());

    // Put down on the floor (a drag, say): the hold stops being pushed.
    standAt(0.3, 0);
    advanceSeconds(3);
    EXPECT_LT(*stage.desktopInteractionHoldUntil(), clock.now());
}

TEST_F(DevTestJumpTest, TheParkHoldEndsAfterTenMinutes)
{
    useScreenWithoutPanel();
    standAt(0.3);
    toggleOnce();
    advanceSeconds(601);
    const QDateTime lastHold = *stage.desktopInteractionHoldUntil();
    advanceSeconds(5);
    EXPECT_EQ(*stage.desktopInteractionHoldUntil(), lastHold);
    EXPECT_LT(lastHold, clock.now());
}

TEST_F(DevTestJumpTest, AHopTakenOverMidFlightResetsTheMotionAndSaysNothing)
{
    useScreenWithoutPanel();
    standAt(0.3);
    status.setStatusMessage(QStringLiteral("before"));
    const TaskHandle toggle = run([this](TaskContext context) { return jump.devPerformJumpToggle(context); });
    advanceSeconds(0.5);
    ASSERT_TRUE(stage.desktopIsAirborne());
    stage.beginDesktopMotionSequence();
    ASSERT_TRUE(advanceUntilFinished(toggle));

    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_EQ(status.statusMessage(), "before");
}

TEST_F(DevTestJumpTest, APressWhileAirborneDoesNothing)
{
    stage.setDesktopIsAirborne(true);
    const std::uint64_t sequence = stage.desktopMotionSequenceID();
    toggleOnce();
    EXPECT_EQ(stage.desktopMotionSequenceID(), sequence);
    EXPECT_EQ(autonomy.restingWindDowns, 0);
}

TEST_F(DevTestJumpTest, TheRepeatingJumpRunsWhileTheMenuIsOpenAndStopsWhenItCloses)
{
    autonomy.menu = true;
    standAt(0.5);
    jump.setDevJumpLoopEnabled(true);
    EXPECT_TRUE(jump.jumpLab()->isLooping());
    advanceSeconds(2);
    EXPECT_TRUE(jump.jumpLab()->isLooping());

    autonomy.menu = false;
    advanceSeconds(5);
    EXPECT_FALSE(jump.jumpLab()->isLooping());
}

TEST_F(DevTestJumpTest, SwitchingTheRepeatOffClearsItAtOnce)
{
    autonomy.menu = true;
    jump.setDevJumpLoopEnabled(true);
    jump.setDevJumpLoopEnabled(false);
    EXPECT_FALSE(jump.jumpLab()->isLooping());
}

} // namespace
} // namespace plumora
