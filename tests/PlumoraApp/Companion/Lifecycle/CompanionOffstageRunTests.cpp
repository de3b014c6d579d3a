#include "PlumoraApp/Companion/Lifecycle/CompanionOffstageRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plumora {
namespace {

struct RunCase
{
    const char* name;
    double progress;
    std::optional<double> variantSpeed;
    bool rightEdge;
    double seconds;
};

class OffstageRun : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(OffstageRun, LeavesByTheNearerEdgeForTheDistanceAtTheVariantsSpeed)
{
    const RunCase& row = GetParam();
    const auto exit = CompanionOffstageRun::exitFor(row.progress);
    EXPECT_EQ(exit.rightEdge, row.rightEdge);
    EXPECT_NEAR(CompanionOffstageRun::runSeconds(row.progress, exit.targetProgress(), row.variantSpeed),
                row.seconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffstageRun,
    ::testing::Values(RunCase{"theMiddleLeavesRight", 0.5, 1.0, true, 3.4 * 0.72},
                      RunCase{"leftOfTheMiddleLeavesLeft", 0.3, 1.0, false, 3.4 * 0.52},
                      RunCase{"aShortRunTakesTheShortestTime", 1.0, 1.0, true, 1.35},
                      RunCase{"alreadyPartlyOffstage", 1.1, std::nullopt, true, 1.35},
                      RunCase{"noRunVariantDividesByOne", 0.7, std::nullopt, true, 3.4 * 0.52},
                      RunCase{"aVerySlowVariantCountsAsTheSlowest", 0.3, 0.1, false, 3.4 * 0.52 / 0.18},
                      RunCase{"aFastVariantShortensTheRun", 0.0, 2.0, false, 1.35}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OffstageRunExit, TheNewcomerEntersFacingTheStage)
{
    const auto right = CompanionOffstageRun::exitFor(0.5);
    EXPECT_EQ(right.targetProgress(), 1.22);
    EXPECT_EQ(right.exitFacing(), DesktopCompanionFacing::right);
    EXPECT_EQ(right.entryFacing(), DesktopCompanionFacing::left);
    const auto left = CompanionOffstageRun::exitFor(0.49);
    EXPECT_EQ(left.targetProgress(), -0.22);
    EXPECT_EQ(left.entryFacing(), DesktopCompanionFacing::right);
}

} // namespace
} // namespace plumora
