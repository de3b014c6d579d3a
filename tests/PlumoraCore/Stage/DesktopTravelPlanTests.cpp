#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

struct TravelCase
{
    const char* name;
    double distance;
    DesktopTravelPace pace;
    std::optional<double> variantSpeed;
    double variance;
    double expectedSeconds;
};

class DesktopTravelDurations : public ::testing::TestWithParam<TravelCase>
{
};

TEST_P(DesktopTravelDurations, MatchTheTable)
{
    const auto& row = GetParam();
    EXPECT_NEAR(DesktopTravelPlan::travelDuration(row.distance, row.pace, row.variantSpeed, row.variance),
                row.expectedSeconds, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopTravelDurations,
    ::testing::Values(
        TravelCase{"halfTheStageAtAWalk", 0.5, DesktopTravelPace::walk, std::nullopt, 1, 3.3},
        TravelCase{"wholeStageAtATrot", 1, DesktopTravelPace::trot, std::nullopt, 1, 5.0},
        TravelCase{"wholeStageAtARun", 1, DesktopTravelPace::run, std::nullopt, 1, 3.4},
        TravelCase{"shortRunHitsTheFloor", 0.05, DesktopTravelPace::run, std::nullopt, 1, 0.75},
        TravelCase{"noDistanceStillTakesTheFloor", 0, DesktopTravelPace::walk, std::nullopt, 1, 0.75},
        TravelCase{"leftwardDistanceCountsItsLength", -0.5, DesktopTravelPace::walk, std::nullopt, 1, 3.3},
        TravelCase{"fastVariantShortens", 1, DesktopTravelPace::walk, 2.0, 1, 3.3},
        TravelCase{"slowVariantIsTreatedAs0Point18", 0.1, DesktopTravelPace::walk, 0.1, 1, 0.66 / 0.18},
        TravelCase{"varianceStretches", 0.5, DesktopTravelPace::walk, std::nullopt, 1.2, 3.96},
        TravelCase{"zeroVarianceUsesTheSmallestFactor", 1, DesktopTravelPace::walk, std::nullopt, 0, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
