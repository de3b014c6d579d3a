#include "PlumoraApp/DesignSystem/PlumoraMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace plumora {
namespace {

TEST(MotionSprings, AResponseIsThePeriodOfTheUndampedSpring)
{
    const auto spring = PlumoraMotion::spring(0.5, 0.8);
    const double omega = std::sqrt(spring.spring / spring.mass);
    EXPECT_NEAR(2 * std::numbers::pi / omega, 0.5, 1e-12);
    EXPECT_NEAR(spring.damping / (2 * omega), 0.8, 1e-12) << "damping fraction survives the mapping";
}

TEST(MotionSprings, DegenerateInputsStayFinite)
{
    const auto instant = PlumoraMotion::spring(0, -1);
    EXPECT_TRUE(std::isfinite(instant.spring));
    EXPECT_EQ(instant.damping, 0);
    EXPECT_GT(PlumoraMotion::spring(0.2, 1).spring, PlumoraMotion::spring(0.6, 1).spring)
        << "shorter is stiffer";
}

} // namespace
} // namespace plumora
