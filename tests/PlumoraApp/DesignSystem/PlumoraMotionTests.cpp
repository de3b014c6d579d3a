#include "PlumoraApp/DesignSystem/PlumoraMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace plumora {
namespace {

using PlumoraMotion::springAnimationTick;

// Runs Qt's tick rule from 0 towards 1 for `seconds` and returns the largest distance from the
// target seen in the last tenth of that time.
double residualAfter(const PlumoraMotion::QtSpring& spring, double seconds)
{
    double position = 0;
    double velocity = 0;
    double residual = 0;
    const int ticks = int(seconds / springAnimationTick);
    for (int tick = 0; tick < ticks; ++tick) {
        velocity += (spring.spring * (1 - position) - spring.damping * velocity) / spring.mass;
        position += velocity * springAnimationTick;
        if (tick > ticks * 9 / 10)
            residual = std::max(residual, std::abs(1 - position));
    }
    return residual;
}

TEST(MotionSprings, AResponseIsThePeriodOfTheUndampedSpring)
{
    const auto spring = PlumoraMotion::spring(0.5, 0.8);
    const double omega = std::sqrt(spring.spring / spring.mass / springAnimationTick);
    EXPECT_NEAR(2 * std::numbers::pi / omega, 0.5, 1e-12);
    EXPECT_NEAR(spring.damping / springAnimationTick / (2 * omega), 0.8, 1e-12)
        << "damping fraction survives the mapping";
}

// The springs the views use settle on their target under Qt's tick rule; a mapping in continuous
// units instead drives the animated value to infinity within a few ticks.
TEST(MotionSprings, SpringsTheViewsUseSettleUnderQtsTicks)
{
    const struct
    {
        double response;
        double dampingFraction;
    } cases[] = {{0.24, 0.82}, {0.35, 0.75}, {0.5, 0.8}, {0, 0.7}, {0.02, 1}};
    for (const auto& row : cases) {
        const auto spring = PlumoraMotion::spring(row.response, row.dampingFraction);
        EXPECT_LT(residualAfter(spring, 3), 1e-3) << row.response << ", " << row.dampingFraction;
    }
}

TEST(MotionSprings, DegenerateInputsStayFinite)
{
    const auto instant = PlumoraMotion::spring(0, -1);
    EXPECT_TRUE(std::isfinite(instant.spring));
    EXPECT_EQ(instant.damping, 0);
    EXPECT_EQ(instant, PlumoraMotion::spring(0.15, 0)) << "the shortest response is 0.15 s";
    EXPECT_GT(PlumoraMotion::spring(0.2, 1).spring, PlumoraMotion::spring(0.6, 1).spring)
        << "shorter is stiffer";
}

} // namespace
} // namespace plumora
