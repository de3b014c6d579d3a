#include "PlumoraApp/DesignSystem/PlumoraMenuPulseDriver.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuSupportMotion.h"
#include "TestSupport/VirtualClockTest.h"

#include "PlumoraAppSupport/ReferenceDate.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <numbers>

namespace plumora::testing {
namespace {

constexpr double kPi = std::numbers::pi;

struct RippleCase
{
    const char* name;
    double progress;
    double amplitude;
    double phase;
    double displacement;
};

class WaterRipple : public ::testing::TestWithParam<RippleCase>
{
};

TEST_P(WaterRipple, BobsAndStretchesLessAsItSettles)
{
    const auto& row = GetParam();
    const auto ripple = PlumoraMenuWaterRipple::at(row.progress);
    EXPECT_NEAR(ripple.amplitude, row.amplitude, 1e-9);
    EXPECT_NEAR(ripple.phase, row.phase, 1e-9);
    EXPECT_NEAR(ripple.displacement, row.displacement, 1e-9);
    EXPECT_NEAR(ripple.horizontalScale, 1 + 0.003 * row.displacement, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Samples, WaterRipple,
                         ::testing::Values(RippleCase{"atRest", 0, 3, 0, 0},
                                           RippleCase{"earlyCrest", 0.1, 2.7, 0.5 * kPi, 2.7},
                                           RippleCase{"halfway", 0.5, 1.5, 2.5 * kPi, 1.5},
                                           RippleCase{"settled", 1, 0, 5 * kPi, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaterRippleTransform, MovesPointsDownAndStretchesAboutTheCentreLine)
{
    const QTransform transform = PlumoraMenuWaterRipple::transform(0.1, 200, 100);
    // δ = 2.7, sx = 1.0081: the centre line stays, the edges move out by 0.81 % of half the width.
    EXPECT_NEAR(transform.map(QPointF(100, 0)).x(), 100, 1e-9);
    EXPECT_NEAR(transform.map(QPointF(100, 0)).y(), 2.7, 1e-9);
    EXPECT_NEAR(transform.map(QPointF(0, 50)).x(), 100 - 100 * 1.0081, 1e-9);
    EXPECT_NEAR(transform.map(QPointF(200, 50)).x(), 100 + 100 * 1.0081, 1e-9);
    EXPECT_NEAR(transform.map(QPointF(200, 50)).y(), 52.7, 1e-9);
}

TEST(WaterRippleTransform, IsTheIdentityAtBothEnds)
{
    for (const double progress : {0.0, 1.0}) {
        const QTransform transform = PlumoraMenuWaterRipple::transform(progress, 320, 480);
        EXPECT_NEAR(transform.map(QPointF(7, 9)).x(), 7, 1e-9) << progress;
        EXPECT_NEAR(transform.map(QPointF(7, 9)).y(), 9, 1e-9) << progress;
    }
}

TEST(PulseLight, BreathesFromTheSeedAndTheTime)
{
    // Seed 0 at the reference instant: both sines are 0, e = 0.5.
    const auto start = PlumoraMenuPulseSample::breathing(0, 0);
    EXPECT_NEAR(start.opacity, 0.64, 1e-12);
    EXPECT_NEAR(start.scale, 1.07, 1e-12);

    // One second later, and another seed at the same instant.
    const auto later = PlumoraMenuPulseSample::breathing(0, 1);
    EXPECT_NEAR(later.opacity, 0.695231, 1e-6);
    EXPECT_NEAR(later.scale, 1.101864, 1e-6);
    const auto seeded = PlumoraMenuPulseSample::breathing(100, 0);
    EXPECT_NEAR(seeded.opacity, 0.806625, 1e-6);
    EXPECT_NEAR(seeded.scale, 1.166130, 1e-6);
}

TEST(PulseLight, StaysWithinItsRangeOverTime)
{
    for (double t = 0; t < 20; t += 0.05) {
        const auto sample = PlumoraMenuPulseSample::breathing(7, t);
        ASSERT_GE(sample.opacity, 0.38 - 1e-12) << t;
        ASSERT_LE(sample.opacity, 0.90 + 1e-12) << t;
        ASSERT_GE(sample.scale, 0.92 - 1e-12) << t;
        ASSERT_LE(sample.scale, 1.22 + 1e-12) << t;
    }
}

TEST(PulseLight, InactiveShowsTheRestingFrameWhateverTheTime)
{
    EXPECT_DOUBLE_EQ(PlumoraMenuSupportMotion::pulseOpacity(false, 3, 123.4), 0.34);
    EXPECT_DOUBLE_EQ(PlumoraMenuSupportMotion::pulseScale(false, 3, 123.4), 1);
    EXPECT_DOUBLE_EQ(PlumoraMenuSupportMotion::pulseOpacity(true, 0, 0), 0.64);
}

class PulseDriver : public VirtualClockTest
{
protected:
    PlumoraViewClock viewClock{clock};
    PlumoraMenuPulseDriver driver;
    QSignalSpy frames{&driver, &PlumoraMenuPulseDriver::secondsChanged};
};

TEST_F(PulseDriver, StepsTwentyTimesASecondOnTheClockWhileActive)
{
    driver.setClock(&viewClock);
    driver.setActive(true);
    EXPECT_DOUBLE_EQ(driver.seconds(), ReferenceDate(clock.now()).secondsSinceReference());
    frames.clear();
    advanceSeconds(1);
    EXPECT_EQ(frames.count(), 20);
    EXPECT_DOUBLE_EQ(driver.seconds(), ReferenceDate(clock.now()).secondsSinceReference());
}

TEST_F(PulseDriver, SchedulesNothingWhileInactiveOrWithoutAClock)
{
    driver.setActive(true);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
    driver.setClock(&viewClock);
    EXPECT_EQ(clock.pendingTimerCount(), 1);
    driver.setActive(false);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
    frames.clear();
    advanceSeconds(5);
    EXPECT_EQ(frames.count(), 0);
}

} // namespace
} // namespace plumora::testing
