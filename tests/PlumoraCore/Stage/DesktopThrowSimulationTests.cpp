#include "PlumoraCore/Stage/DesktopThrowSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora {
namespace {

using SimulationTick = DesktopThrowSimulation::TickKind;

DesktopThrowSimulation fallingFrom(double lift)
{
    DesktopThrowLaunch launch;
    launch.configuration.throwGravity = 0;
    launch.lift = lift;
    launch.peakLift = lift;
    return DesktopThrowSimulation::launchedFrom(launch);
}

// Steps 1/60 s at a time until the result is not airborne; that result.
DesktopThrowSimulation::TickResult fallUntilContact(DesktopThrowSimulation& simulation, double floor = 0)
{
    for (int frame = 0; frame < 2000; ++frame) {
        const auto result = simulation.step(1.0 / 60, floor);
        if (result.kind != SimulationTick::airborne)
            return result;
    }
    ADD_FAILURE() << "never came down";
    return {};
}

TEST(DesktopThrowSimulation, ALowDropTouchesDownOnceWithoutBouncing)
{
    auto simulation = fallingFrom(3);
    const auto first = fallUntilContact(simulation);
    EXPECT_EQ(first.kind, SimulationTick::touchedDown);
    EXPECT_GT(first.impactSpeed, 0);
    EXPECT_LE(first.impactSpeed, 50);
    EXPECT_TRUE(simulation.isGrounded);
    EXPECT_EQ(simulation.lift, 0);
    // Later steps on the floor slide (without sideways speed they settle at once).
    EXPECT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::settled);
}

TEST(DesktopThrowSimulation, AHardFirstContactBouncesAndLaterContactsDoNotReportAnImpact)
{
    auto simulation = fallingFrom(400);
    const auto first = fallUntilContact(simulation);
    EXPECT_EQ(first.kind, SimulationTick::bounced);
    EXPECT_GT(first.impactSpeed, 50);
    EXPECT_GT(simulation.gravityVelocityY, 0); // on its way up again
    EXPECT_TRUE(simulation.hasTouchedDown);
    const auto second = fallUntilContact(simulation);
    EXPECT_NE(second.kind, SimulationTick::touchedDown);
    EXPECT_NE(second.kind, SimulationTick::bounced);
    EXPECT_EQ(second.impactSpeed, 0);
}

TEST(DesktopThrowSimulation, TheFallRampsUpToTerminalVelocity)
{
    auto simulation = fallingFrom(100000);
    simulation.step(1.0 / 60, 0);
    const double early = -simulation.gravityVelocityY;
    for (int frame = 0; frame < 600; ++frame)
        simulation.step(1.0 / 60, 0);
    EXPECT_LT(early, 0.1 * simulation.configuration.rampGravity);
    EXPECT_DOUBLE_EQ(simulation.gravityVelocityY, -simulation.configuration.pluginTerminalVelocity);
}

TEST(DesktopThrowSimulation, FrictionStopsASlideBelowTheStopSpeed)
{
    auto simulation = fallingFrom(0);
    simulation.isGrounded = true;
    simulation.velocityX = 300;
    int slides = 0;
    DesktopThrowSimulation::TickResult result;
    while ((result = simulation.step(1.0 / 60, 0)).kind == SimulationTick::sliding)
        ++slides;
    EXPECT_EQ(result.kind, SimulationTick::settled);
    EXPECT_GT(slides, 3);
    EXPECT_EQ(simulation.velocityX, 0);
    EXPECT_GT(simulation.x, 0);
}

TEST(DesktopThrowSimulation, AFigureRestingAboveALowerFloorFallsAgain)
{
    auto simulation = fallingFrom(40);
    simulation.isGrounded = true;
    // The floor under it dropped from 40 (the Dock) to 0 (the stage floor).
    EXPECT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::airborne);
    EXPECT_FALSE(simulation.isGrounded);
    EXPECT_LT(simulation.lift, 40);
    // A point of tolerance keeps it standing.
    auto standing = fallingFrom(40.5);
    standing.isGrounded = true;
    EXPECT_EQ(standing.step(1.0 / 60, 40).kind, SimulationTick::settled);
}

// The drop's trace step by step: launch-free, floor 0, 1/60 s steps.
TEST(DesktopThrowSimulation, ADropFromAHundredPointsFollowsItsTrace)
{
    auto simulation = fallingFrom(100);
    EXPECT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::airborne);
    EXPECT_NEAR(simulation.lift, 99.9599, 1e-4);
    EXPECT_NEAR(simulation.gravityVelocityY, -1.2042, 1e-4);
    EXPECT_NEAR(simulation.fallTime, 1.0 / 30, 1e-4);

    for (int step = 2; step < 28; ++step)
        ASSERT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::airborne) << "step " << step;
    const auto bounce = simulation.step(1.0 / 60, 0);
    ASSERT_EQ(bounce.kind, SimulationTick::bounced);
    EXPECT_NEAR(bounce.impactSpeed, 336.61, 0.01);
    EXPECT_NEAR(simulation.gravityVelocityY, 40.39, 0.01);

    double highest = 0;
    for (int step = 29; step < 32; ++step) {
        ASSERT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::airborne) << "step " << step;
        highest = std::max(highest, simulation.lift);
    }
    EXPECT_NEAR(highest, 0.6929, 1e-3);
    // Too slow to bounce again, and not the first contact.
    EXPECT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::sliding);
    EXPECT_TRUE(simulation.isGrounded);
    EXPECT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::settled);
    EXPECT_EQ(simulation.peakLift, 100);
}

TEST(DesktopThrowSimulation, ASlideAtAHundredStopsOnItsTenthStep)
{
    auto simulation = fallingFrom(0);
    simulation.isGrounded = true;
    simulation.velocityX = 100;
    for (int step = 1; step < 10; ++step)
        ASSERT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::sliding) << "step " << step;
    EXPECT_NEAR(simulation.x, 8.2131, 1e-3);
    EXPECT_EQ(simulation.step(1.0 / 60, 0).kind, SimulationTick::settled);
}

TEST(DesktopThrowSimulation, AnEmptyStepChangesNothing)
{
    auto airborne = fallingFrom(100);
    const auto before = airborne;
    EXPECT_EQ(airborne.step(0, 0).kind, SimulationTick::airborne);
    EXPECT_EQ(airborne, before);
    auto grounded = fallingFrom(0);
    grounded.isGrounded = true;
    EXPECT_EQ(grounded.step(-1, 0).kind, SimulationTick::sliding);
}

TEST(DesktopThrowSimulation, AThrowRisesSlowsAndKeepsItsPeak)
{
    DesktopThrowLaunch launch;
    launch.throwVelocityY = 400;
    launch.velocityX = 200;
    auto simulation = DesktopThrowSimulation::launchedFrom(launch);
    fallUntilContact(simulation);
    EXPECT_GT(simulation.peakLift, 20);
    EXPECT_GT(simulation.x, 0);
    EXPECT_EQ(simulation.lift, 0);
}

} // namespace
} // namespace plumora
