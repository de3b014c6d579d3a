#include "PlumoraApp/Gags/VacuumFlightPose.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

#include <cmath>

namespace plumora {
namespace {

const QRectF kSource(100, 200, 400, 300); // centre (300, 350)
const QPointF kMouth(1000, 800);

QPointF jitter(double t)
{
    return {4 * (std::sin(47 * t) + 0.5 * std::sin(83 * t)), 4 * (std::cos(53 * t) + 0.5 * std::cos(71 * t))};
}

TEST(VacuumFlightPose, AtTheStartThePictureCoversTheWindowsPlaceOffsetOnlyByTheWobble)
{
    const VacuumFlightPose pose = VacuumFlightPose::at(0, 2, kSource, kMouth);
    EXPECT_DOUBLE_EQ(pose.scale, 1);
    EXPECT_DOUBLE_EQ(pose.rotationDegrees, 0);
    EXPECT_DOUBLE_EQ(pose.opacity, 1);
    EXPECT_DOUBLE_EQ(pose.shadowOpacity, 0.25);
    EXPECT_DOUBLE_EQ(pose.center.x(), 300);
    EXPECT_DOUBLE_EQ(pose.center.y(), 356);
}

TEST(VacuumFlightPose, HalfwayInTimeItHasComeAnEighthOfTheWay)
{
    const VacuumFlightPose pose = VacuumFlightPose::at(1, 2, kSource, kMouth);
    EXPECT_NEAR(pose.scale, 0.8775, 1e-12);
    EXPECT_NEAR(pose.rotationDegrees, 3.25, 1e-12);
    EXPECT_DOUBLE_EQ(pose.opacity, 1);
    const QPointF expected = QPointF(300, 350) + (kMouth - QPointF(300, 350)) * 0.125 + jitter(1);
    EXPECT_NEAR(pose.center.x(), expected.x(), 1e-9);
    EXPECT_NEAR(pose.center.y(), expected.y(), 1e-9);
}

TEST(VacuumFlightPose, AtAndAfterTheEndItIsInTheMouthTinyTurnedAndGone)
{
    for (const double t : {2.0, 2.5, 10.0}) {
        const VacuumFlightPose pose = VacuumFlightPose::at(t, 2, kSource, kMouth);
        EXPECT_NEAR(pose.scale, 0.02, 1e-12) << t;
        EXPECT_DOUBLE_EQ(pose.rotationDegrees, 26) << t;
        EXPECT_DOUBLE_EQ(pose.opacity, 0) << t;
        EXPECT_DOUBLE_EQ(pose.shadowOpacity, 0) << t;
        EXPECT_NEAR(pose.center.x(), kMouth.x() + jitter(t).x(), 1e-9) << t;
        EXPECT_NEAR(pose.center.y(), kMouth.y() + jitter(t).y(), 1e-9) << t;
    }
}

TEST(VacuumFlightPose, ItFadesOnlyInTheLastSixPercentOfTheEasedWay)
{
    // e = 0.94 at t = 2 * cbrt(0.94).
    const double fadeStart = 2 * std::cbrt(0.94);
    EXPECT_DOUBLE_EQ(VacuumFlightPose::at(fadeStart - 0.001, 2, kSource, kMouth).opacity, 1);
    const double e = std::pow(1.98 / 2, 3);
    EXPECT_NEAR(VacuumFlightPose::at(1.98, 2, kSource, kMouth).opacity, (1 - e) / 0.06, 1e-9);
}

TEST(VacuumFlightPose, AClockBeforeTheStartStandsStill)
{
    const VacuumFlightPose pose = VacuumFlightPose::at(-0.5, 2, kSource, kMouth);
    EXPECT_DOUBLE_EQ(pose.scale, 1);
    EXPECT_DOUBLE_EQ(pose.opacity, 1);
}

TEST(VacuumFlightPose, AFlightWithoutDurationShowsItsEndAtOnce)
{
    const VacuumFlightPose pose = VacuumFlightPose::at(0, 0, kSource, kMouth);
    EXPECT_NEAR(pose.scale, 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(pose.opacity, 0);
    EXPECT_DOUBLE_EQ(pose.rotationDegrees, 26);
}

TEST(VacuumFlightPose, TheMouthSitsBelowTheMouthBoneOrAtTheStagesPoint)
{
    const QPointF origin(50, 60);
    const QSizeF size(200, 300);
    EXPECT_EQ(VacuumFlightPose::mouthAnchor(QPointF(100, 90), origin, size, QPointF(1, 2)),
              QPointF(150, 60 + 90 + 0.28 * 300));
    EXPECT_EQ(VacuumFlightPose::mouthAnchor(std::nullopt, origin, size, QPointF(1, 2)), QPointF(1, 2));
}

} // namespace
} // namespace plumora
