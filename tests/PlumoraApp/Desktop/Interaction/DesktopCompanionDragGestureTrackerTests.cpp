#include "PlumoraApp/Desktop/Interaction/DesktopCompanionDragGestureTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace plumora {
namespace {

using Kind = DesktopCompanionDragGestureEvent::Kind;
using Sample = DesktopCompanionDragGestureSample;

DesktopCompanionDragGestureTracker pressedAt(QPointF point, double timestamp = 0)
{
    DesktopCompanionDragGestureTracker tracker;
    tracker.start({point, timestamp});
    return tracker;
}

// Where a press becomes a drag: a sample's distance from the press point.
struct ThresholdCase
{
    const char* name;
    QPointF sample;
    bool begins;
};

class DragThreshold : public ::testing::TestWithParam<ThresholdCase>
{
};

TEST_P(DragThreshold, BeginsADragOnlyAtTheThreshold)
{
    auto tracker = pressedAt({100, 100});
    const auto event = tracker.drag({GetParam().sample, 0.01});
    EXPECT_EQ(event.has_value(), GetParam().begins);
    if (event) {
        EXPECT_EQ(event->kind, Kind::dragBegan);
    }
    EXPECT_EQ(tracker.isDragging, GetParam().begins);
    // Either way the sample is the newest one.
    ASSERT_TRUE(tracker.lastSample);
    EXPECT_EQ(tracker.lastSample->point, GetParam().sample);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragThreshold,
                         ::testing::Values(ThresholdCase{"justShortOfFourPoints", {103.99, 100}, false},
                                           ThresholdCase{"exactlyFourPoints", {104, 100}, true},
                                           ThresholdCase{"justShortDiagonally", {102.82, 102.82}, false},
                                           ThresholdCase{"beyondDiagonally", {103, 103}, true},
                                           ThresholdCase{"upAndLeft", {100, 95}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Releases: what a release gives in each state.
struct ReleaseCase
{
    const char* name;
    bool dragging;
    bool allowsTap;
    std::optional<Kind> gives;
};

class Release : public ::testing::TestWithParam<ReleaseCase>
{
};

TEST_P(Release, GivesItsEventAndLeavesTheTrackerIdle)
{
    auto tracker = pressedAt({0, 0});
    if (GetParam().dragging)
        tracker.drag({{10, 0}, 0.02});
    const auto event = tracker.release({{10, 0}, 0.04}, GetParam().allowsTap);
    EXPECT_EQ(event ? std::optional<Kind>(event->kind) : std::nullopt, GetParam().gives);
    EXPECT_FALSE(tracker.mouseDownSample);
    EXPECT_FALSE(tracker.lastSample);
    EXPECT_TRUE(tracker.recentSamples.empty());
    EXPECT_FALSE(tracker.isDragging);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Release,
    ::testing::Values(ReleaseCase{"pressThatMayTapTaps", false, true, Kind::tap},
                      ReleaseCase{"pressThatMayNotTapGivesNothing", false, false, std::nullopt},
                      ReleaseCase{"dragEnds", true, false, Kind::dragEnded},
                      ReleaseCase{"dragEndsEvenWhenATapWouldBeAllowed", true, true, Kind::dragEnded}),
    [](const auto& info) { return std::string(info.param.name); });

// Release velocities from a run of samples after a press at the origin, time 0.
struct VelocityCase
{
    const char* name;
    std::vector<Sample> samples;
    Sample release;
    QPointF velocity;
};

class ReleaseVelocity : public ::testing::TestWithParam<VelocityCase>
{
};

TEST_P(ReleaseVelocity, IsTheSlopeOfTheRecentSamples)
{
    auto tracker = pressedAt({0, 0});
    for (const Sample& sample : GetParam().samples)
        tracker.drag(sample);
    ASSERT_TRUE(tracker.isDragging);
    const auto event = tracker.release(GetParam().release, false);
    ASSERT_TRUE(event);
    EXPECT_NEAR(event->state.velocity.x(), GetParam().velocity.x(), 1e-6);
    EXPECT_NEAR(event->state.velocity.y(), GetParam().velocity.y(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseVelocity,
    ::testing::Values(
        VelocityCase{"tenPointsEvery20Milliseconds",
                     {{{10, 0}, 0.02}, {{20, 0}, 0.04}, {{30, 0}, 0.06}},
                     {{40, 0}, 0.08},
                     {500, 0}},
        VelocityCase{"aFlingIsClampedTo2400InItsDirection",
                     {{{60, 80}, 0.01}, {{120, 160}, 0.02}},
                     {{180, 240}, 0.03},
                     {1440, 1920}},
        // All samples at one instant: the two-point estimate over at least 16 ms.
        VelocityCase{"simultaneousSamplesUseTheTwoPointEstimate", {{{8, 0}, 0.5}}, {{16, 0}, 0.5}, {500, 0}},
        // The press is long past: only the newest sample and the release count.
        VelocityCase{"staleSamplesLeaveOnlyTheNewest", {{{10, 0}, 0.1}}, {{30, 0}, 0.6}, {40, 0}},
        VelocityCase{"aReleaseWhereTheLastSampleWasAddsNothing",
                     {{{10, 0}, 0.02}, {{20, 0}, 0.04}},
                     {{20, 0}, 0.04},
                     {500, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DragGestureTracker, EveryLaterSampleChangesTheDragOnceHoweverSmall)
{
    auto tracker = pressedAt({0, 0});
    ASSERT_EQ(tracker.drag({{5, 0}, 0.01})->kind, Kind::dragBegan);
    for (int step = 1; step <= 3; ++step) {
        const auto event = tracker.drag({{5 + 0.1 * step, 0}, 0.01 + 0.01 * step});
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, Kind::dragChanged);
    }
}

TEST(DragGestureTracker, ADragBegunOnTheFirstSampleCarriesTheVelocityFromThePress)
{
    auto tracker = pressedAt({0, 0}, 1.0);
    const auto event = tracker.drag({{10, 0}, 1.02});
    ASSERT_TRUE(event);
    EXPECT_NEAR(event->state.velocity.x(), 500, 1e-6);
}

TEST(DragGestureTracker, KeepsAtMostFourRecentSamples)
{
    auto tracker = pressedAt({0, 0});
    for (int step = 1; step <= 6; ++step)
        tracker.drag({{10.0 * step, 0}, 0.01 * step});
    ASSERT_EQ(tracker.recentSamples.size(), 4u);
    EXPECT_EQ(tracker.recentSamples.front().point, QPointF(30, 0));
}

TEST(DragGestureTracker, IgnoresSamplesWithoutAPress)
{
    DesktopCompanionDragGestureTracker tracker;
    EXPECT_FALSE(tracker.drag({{50, 50}, 0.1}));
    EXPECT_FALSE(tracker.lastSample);
}

} // namespace
} // namespace plumora
