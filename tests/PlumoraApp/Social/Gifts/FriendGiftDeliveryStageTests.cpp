#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryStage.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Facing = DesktopCompanionFacing;
using Phase = PlumoraFriendGiftDeliveryPhase;
constexpr double kStageTolerance = 1e-6;

// A receiver whose centre is at `centerX`, 120 wide, and a courier as wide.
FriendGiftDeliveryRouteMetrics routeFor(double centerX, double width = 1440)
{
    return FriendGiftDeliveryStage::route(width, QPointF(centerX - 60, 700), QSizeF(120, 120), 120, 760);
}

TEST(FriendGiftDeliveryRoute, AReceiverNearTheLeftEdgeIsMetFromTheRightAndTheCourierLeavesByTheNearerEdge)
{
    const FriendGiftDeliveryRouteMetrics route = routeFor(100);
    EXPECT_NEAR(route.courierHandoffX, 169.6, kStageTolerance);
    EXPECT_NEAR(route.courierStartX, 1509.6, kStageTolerance);
    EXPECT_EQ(route.courierEntryFacing, Facing::left);
    EXPECT_NEAR(route.courierExitX, -69.6, kStageTolerance);
    EXPECT_EQ(route.courierExitFacing, Facing::left);
    EXPECT_EQ(route.receiverStartOrigin, QPointF(40, 700));
    EXPECT_EQ(route.receiverEndOrigin, QPointF(40, 760));
}

TEST(FriendGiftDeliveryRoute, SidesAndExitsAtTheBoundaries)
{
    struct Case
    {
        double receiverCenter;
        double width;
        Facing entry;
        double exitX;
        const char* why;
    };
    const Case cases[] = {
        // Exactly in the middle counts as the right half: the courier stops on the right.
        {720, 1440, Facing::left, 1509.6, "a receiver at W/2 is in the right half"},
        // Far enough from the left edge: the courier comes from the left.
        {400, 1440, Facing::right, -69.6, "room on the left"},
        // Near the right edge: no room on the right, so it comes from the left and exits right.
        {1400, 1440, Facing::right, 1509.6, "no room on the right"},
    };
    for (const Case& c : cases) {
        const FriendGiftDeliveryRouteMetrics route = routeFor(c.receiverCenter, c.width);
        EXPECT_EQ(route.courierEntryFacing, c.entry) << c.why;
        EXPECT_NEAR(route.courierExitX, c.exitX, kStageTolerance) << c.why;
    }
}

TEST(FriendGiftDeliveryRoute, AHandOffExactlyInTheMiddleExitsRight)
{
    // On a 400-wide stage a receiver at 269.6 has no room on its right, so the courier stops on
    // its left, at 200: the middle.
    const FriendGiftDeliveryRouteMetrics route = routeFor(269.6, 400);
    ASSERT_NEAR(route.courierHandoffX, 200, kStageTolerance);
    EXPECT_EQ(route.courierEntryFacing, Facing::right);
    EXPECT_EQ(route.courierExitFacing, Facing::right);
    EXPECT_NEAR(route.courierExitX, 469.6, kStageTolerance);
}

TEST(FriendGiftRouteTiming, LegsFollowThePaceTableWithTheirFloors)
{
    FriendGiftDeliveryRouteMetrics route;
    route.courierStartX = 0;
    route.courierExitX = 1000;
    struct Case
    {
        double entryDistance;
        std::optional<double> speed;
        double enter;
    };
    const Case cases[] = {
        {100, std::nullopt, 1.2}, // 0.66 s raised to the floor
        {500, std::nullopt, 3.3},
        {500, 0.05, 3.3 / 0.18}, // a speed below 0.18 counts as 0.18
        {500, 2.0, 1.65},
    };
    for (const Case& c : cases) {
        route.courierHandoffX = c.entryDistance;
        const FriendGiftRouteTiming timing =
            FriendGiftDeliveryStage::routeTiming(route, 1000, DesktopTravelPace::walk, c.speed, 2.0);
        EXPECT_NEAR(timing.enterDuration, c.enter, kStageTolerance) << c.entryDistance;
        EXPECT_NEAR(timing.deliveryDuration, timing.enterDuration + 2.0 + timing.exitDuration,
                    kStageTolerance);
    }
    route.courierHandoffX = 990;
    EXPECT_NEAR(FriendGiftDeliveryStage::routeTiming(route, 1000, DesktopTravelPace::run, std::nullopt, 0)
                    .exitDuration,
                0.7, kStageTolerance);
}

TEST(FriendGiftRouteTiming, TheWriteBackWaitsForAMoveBeyondTheThresholdWhileDelivering)
{
    PlumoraFriendGiftDeliveryState stored;
    stored.phase = Phase::delivering;
    stored.enterDuration = 2.0;
    stored.exitDuration = 3.0;
    const auto moved = [&](double enter, double exit) {
        return FriendGiftDeliveryStage::needsTimingWriteBack(stored, {enter, exit, 0});
    };
    EXPECT_FALSE(moved(2.04, 3.0));
    EXPECT_FALSE(moved(2.0, 2.96));
    EXPECT_TRUE(moved(2.06, 3.0));
    EXPECT_TRUE(moved(2.0, 3.06));
    stored.phase = Phase::boxReady;
    EXPECT_FALSE(moved(5, 5)) << "only the delivering phase is re-timed";
}

TEST(FriendGiftDeliveryFrame, TheWalkInEasesToAStopAndTheReceiverRisesEarly)
{
    EXPECT_NEAR(FriendGiftDeliveryStage::easedWalkIn(0.68), 0.8095238, 1e-6);
    EXPECT_NEAR(FriendGiftDeliveryStage::easedWalkIn(1), 1, kStageTolerance);
    EXPECT_NEAR(FriendGiftDeliveryStage::easedWalkIn(0.5), 0.5 / 0.84, kStageTolerance);

    PlumoraFriendGiftDeliveryState d;
    d.phase = Phase::delivering;
    d.enterDuration = 2.9;
    d.dropDuration = 1;
    d.exitDuration = 2;
    const FriendGiftDeliveryRouteMetrics route = routeFor(100);
    const double rest = d.enterDuration / 1.45;
    EXPECT_NEAR(FriendGiftDeliveryStage::frame(d, route, rest, rest, std::nullopt).receiver.position.y(), 760,
                kStageTolerance);
    EXPECT_NEAR(FriendGiftDeliveryStage::frame(d, route, rest / 2, 0, std::nullopt).receiver.position.y(),
                730, kStageTolerance);
    EXPECT_NEAR(
        FriendGiftDeliveryStage::frame(d, route, d.enterDuration, 0, std::nullopt).courier.position.x(),
        route.courierHandoffX, kStageTolerance);
}

TEST(FriendGiftDeliveryFrame, EachSubPhaseChoosesItsClipsTimesAndFacings)
{
    PlumoraFriendGiftDeliveryState d;
    d.phase = Phase::delivering;
    d.enterDuration = 2;
    d.dropDuration = 1;
    d.exitDuration = 2;
    d.carryingAnimationName = QStringLiteral("carry");
    d.dropAnimationName = QStringLiteral("drop");
    d.exitAnimationName = QStringLiteral("leave");
    d.receiverReceivingAnimationName = QStringLiteral("receive");
    const FriendGiftDeliveryRouteMetrics route = routeFor(100);
    struct Case
    {
        double t;
        const char* courier;
        bool courierLoops;
        double courierTime;
        Facing courierFacing;
        std::optional<QString> receiver;
        double receiverTime;
        double opacity;
    };
    const Case cases[] = {
        {1.0, "carry", true, 2 * FriendGiftDeliveryStage::easedWalkIn(0.5), Facing::left, std::nullopt, 1.0,
         1},
        {2.5, "drop", false, 0.5, Facing::left, QStringLiteral("receive"), 0.5, 1},
        {4.0, "leave", true, 1.0, Facing::left, std::nullopt, 7.0, 1},
        {5.0, "leave", true, 2.0, Facing::left, std::nullopt, 7.0, 0},
    };
    for (const Case& c : cases) {
        const FriendGiftStageFrame f = FriendGiftDeliveryStage::frame(d, route, c.t, 7.0, std::nullopt);
        EXPECT_EQ(f.courier.animationName, QString::fromLatin1(c.courier)) << c.t;
        EXPECT_EQ(f.courier.animationLoops, c.courierLoops) << c.t;
        EXPECT_NEAR(f.courier.timelineTime, c.courierTime, kStageTolerance) << c.t;
        EXPECT_EQ(f.courier.facing, c.courierFacing) << c.t;
        EXPECT_EQ(f.receiver.animationName, c.receiver) << c.t;
        EXPECT_NEAR(f.receiver.timelineTime, c.receiverTime, kStageTolerance) << c.t;
        EXPECT_EQ(f.courier.opacity, c.opacity) << c.t;
        EXPECT_EQ(f.receiver.facing, Facing::right) << "the receiver faces the courier";
    }
}

TEST(FriendGiftDeliveryFrame, LaterPhasesCelebrateThenIdleWhileTheCourierWalksOff)
{
    PlumoraFriendGiftDeliveryState d;
    d.phase = Phase::boxReady;
    d.receiverCelebrationAnimationName = QStringLiteral("cheer");
    d.receiverCelebrationDuration = 1.5;
    d.receiverIdleAnimationName = QStringLiteral("idle");
    d.exitAnimationName = QStringLiteral("leave");
    d.senderExitDuration = 2;
    const FriendGiftDeliveryRouteMetrics route = routeFor(100);

    FriendGiftStageFrame waiting = FriendGiftDeliveryStage::frame(d, route, 0, 1.0, std::nullopt);
    EXPECT_EQ(waiting.receiver.animationName, QStringLiteral("cheer"));
    EXPECT_TRUE(waiting.courier.drawn);
    EXPECT_NEAR(waiting.courier.position.x(), route.courierHandoffX, kStageTolerance);
    EXPECT_EQ(waiting.courier.timelineTime, 0);

    FriendGiftStageFrame leaving = FriendGiftDeliveryStage::frame(d, route, 0, 2.0, 1.0);
    EXPECT_EQ(leaving.receiver.animationName, QStringLiteral("idle"));
    EXPECT_NEAR(leaving.receiver.timelineTime, 0.5, kStageTolerance);
    EXPECT_NEAR(leaving.courier.position.x(), (route.courierHandoffX + route.courierExitX) / 2,
                kStageTolerance);
    EXPECT_EQ(leaving.receiver.position, route.receiverEndOrigin);

    EXPECT_FALSE(FriendGiftDeliveryStage::frame(d, route, 0, 3.0, 2.0).courier.drawn);
    d.senderExitDuration = 0;
    EXPECT_FALSE(FriendGiftDeliveryStage::frame(d, route, 0, 0, std::nullopt).courier.drawn);
}

} // namespace
} // namespace plumora::testing
