#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/GiantPeekGeometry.h"
#include "PlumoraApp/Gags/JobChaseGeometry.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using JobChaseGeometry::EntrySide;

struct RunRow
{
    const char* name;
    double start;
    bool facingRight;
    std::optional<double> variantSpeed;
    double run;
};

TEST(JobChaseGeometry, TheFlightAndTheSlideLastAsTheFormulaSays)
{
    const RunRow rows[] = {
        {"facing right at 0.4 flees 0.55 of the floor", 0.4, true, std::nullopt, 2.805},
        {"a first run variant of speed 1 changes nothing", 0.4, true, 1.0, 2.805},
        {"a slow variant is held at the lowest divisor", 0.4, true, 0.1, 1.5 * 0.55 * 3.4 / 0.18},
        {"a fast variant shortens the flight", 0.4, true, 2.0, 1.5 * 0.55 * 3.4 / 2},
        {"facing left flees to 1.15", 0.4, false, std::nullopt, 1.5 * 0.75 * 3.4},
        {"already on the target runs the shortest flight", -0.15, true, std::nullopt, 0.9},
        {"a short way is never under 0.9 s", -0.1, true, std::nullopt, 0.9},
    };
    for (const RunRow& row : rows) {
        SCOPED_TRACE(row.name);
        const double target = JobChaseGeometry::flightTarget(row.facingRight);
        const double run = JobChaseGeometry::runDuration(row.start, target, row.variantSpeed);
        EXPECT_NEAR(run, row.run, 1e-9);
        EXPECT_NEAR(JobChaseGeometry::slideDuration(run), 2 * row.run, 1e-9);
    }
    EXPECT_DOUBLE_EQ(JobChaseGeometry::flightTarget(true), -0.15);
    EXPECT_EQ(JobChaseGeometry::entrySide(true), EntrySide::trailing) << "the pursuer comes from behind";
    EXPECT_EQ(JobChaseGeometry::entrySide(false), EntrySide::leading);
}

TEST(JobChaseGeometry, ThePictureStandsOnTheDockAFifthOfTheStageHigh)
{
    const QSizeF stage(1600, 1000);
    const QRectF onDock =
        JobChaseGeometry::pictureFrame(QSizeF(400, 200), EntrySide::leading, 0, 5, stage, 70);
    EXPECT_EQ(onDock.size(), QSizeF(400, 200));
    EXPECT_DOUBLE_EQ(onDock.y(), 730);
    EXPECT_DOUBLE_EQ(onDock.x(), -400) << "a leading pursuer starts just beyond the left edge";
    const QRectF onFloor =
        JobChaseGeometry::pictureFrame(QSizeF(400, 200), EntrySide::leading, 0, 5, stage, 0);
    EXPECT_DOUBLE_EQ(onFloor.y(), 800);
    EXPECT_DOUBLE_EQ(
        JobChaseGeometry::pictureFrame(QSizeF(400, 200), EntrySide::leading, 0, 5, stage, 900).y(), 0)
        << "a Dock taller than the room left puts the picture at the top";
    EXPECT_EQ(JobChaseGeometry::pictureSize(QSizeF(0, 0), stage), QSizeF(150, 200)) << "no size: 0.75 wide";
}

TEST(JobChaseGeometry, ThePursuerSlidesLinearlyAcrossAndStaysAtTheEnd)
{
    const QSizeF stage(1000, 1000);
    const QSizeF image(100, 200);
    const auto x = [&](EntrySide side, double elapsed, double slide) {
        return JobChaseGeometry::pictureFrame(image, side, elapsed, slide, stage, 0).x();
    };
    EXPECT_DOUBLE_EQ(x(EntrySide::trailing, 0, 4), 1000);
    EXPECT_DOUBLE_EQ(x(EntrySide::trailing, 2, 4), (1000 - 100) / 2.0);
    EXPECT_DOUBLE_EQ(x(EntrySide::trailing, 9, 4), -100);
    EXPECT_DOUBLE_EQ(x(EntrySide::leading, -1, 4), -100) << "before the start it waits at the edge";
    EXPECT_DOUBLE_EQ(x(EntrySide::leading, 0.01, 0.005), 1000)
        << "a slide of 0.01 s or less is over at 0.01 s";
}

TEST(JobChaseSession, TheScareIsHeldBetweenOneAndSixSeconds)
{
    EXPECT_DOUBLE_EQ(DoruJobChaseSession::scareHold(0.4), 1);
    EXPECT_DOUBLE_EQ(DoruJobChaseSession::scareHold(2.5), 2.5);
    EXPECT_DOUBLE_EQ(DoruJobChaseSession::scareHold(9), 6);
}

TEST(GiantPeekGeometry, TheGiantLeansInFromEitherEdgeOnTheFigureFloor)
{
    const QSizeF avatar(100, 120);
    const QSizeF stage(1440, 900);
    const QRectF left =
        GiantPeekGeometry::giantFrame(GiantPeekGeometry::Side::left, avatar, stage, std::nullopt);
    const QRectF right =
        GiantPeekGeometry::giantFrame(GiantPeekGeometry::Side::right, avatar, stage, std::nullopt);
    EXPECT_EQ(left.size(), QSizeF(320, 384));
    EXPECT_NEAR(left.x(), -147.2, 1e-9);
    EXPECT_NEAR(right.x(), 1318.4, 1e-9);
    EXPECT_DOUBLE_EQ(left.y(), right.y());
    EXPECT_DOUBLE_EQ(left.y(), DesktopStageMath::avatarOriginY(stage, QSizeF(320, 384), 0, std::nullopt))
        << "it stands on the figure's floor line";
    EXPECT_TRUE(GiantPeekGeometry::facesRight(GiantPeekGeometry::Side::left));
    EXPECT_FALSE(GiantPeekGeometry::facesRight(GiantPeekGeometry::Side::right));
}

} // namespace
} // namespace plumora::testing
