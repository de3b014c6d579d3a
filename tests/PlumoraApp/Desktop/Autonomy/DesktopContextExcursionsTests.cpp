#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursions.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora::testing {
namespace {

// The jumps' timing and height, by the distance, the perch and the hold.
struct ExcursionJumpCase
{
    const char* name;
    double distance;
    double targetLift;
    double holdSeconds;
    double upDuration;
    double upPeak;
    double downDuration;
    double downPeak;
};

class ExcursionJumps : public ::testing::TestWithParam<ExcursionJumpCase>
{
};

TEST_P(ExcursionJumps, FollowTheDistanceThePerchAndTheHold)
{
    const ExcursionJumpCase& row = GetParam();
    EXPECT_NEAR(DesktopContextExcursions::contextExcursionUpDuration(row.distance), row.upDuration, 1e-9);
    EXPECT_NEAR(DesktopContextExcursions::contextExcursionUpPeak(900, 200, row.targetLift), row.upPeak, 1e-9);
    EXPECT_NEAR(DesktopContextExcursions::contextExcursionDownDuration(row.holdSeconds), row.downDuration,
                1e-9);
    EXPECT_NEAR(DesktopContextExcursions::contextExcursionDownPeak(row.targetLift), row.downPeak, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcursionJumps,
    ::testing::Values(ExcursionJumpCase{"halfTheStageIsCapped", 0.5, 100, 5, 1.46, 36, 1.06, 40},
                      ExcursionJumpCase{"inPlace", 0, 100, 1, 0.82, 36, 0.62, 40},
                      ExcursionJumpCase{"leftward", -0.1, 300, 3, 0.96, 72, 0.84, 48},
                      ExcursionJumpCase{"highPerch", 0.2, 1000, 2.5, 1.1, 198, 0.7, 124}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
