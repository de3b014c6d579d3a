#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

struct LandingContextCase
{
    DesktopLandingResponseContext context;
    double holdSeconds;
    const char* status;
    bool mayRecoverQuietly;
};

class LandingContexts : public ::testing::TestWithParam<LandingContextCase>
{
};

TEST_P(LandingContexts, HoldStatusAndQuietRecoveryMatchTheTable)
{
    const auto& row = GetParam();
    EXPECT_EQ(DesktopLandingResponseContexts::holdSeconds(row.context), row.holdSeconds);
    EXPECT_EQ(DesktopLandingResponseContexts::statusFallback(row.context, QStringLiteral("Pip")),
              QString::fromUtf8(row.status));
    EXPECT_EQ(DesktopLandingResponseContexts::mayRecoverQuietly(row.context), row.mayRecoverQuietly);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandingContexts,
    ::testing::Values(
        LandingContextCase{DesktopLandingResponseContext::gentle, 2.0, "Pip landed safely", true},
        LandingContextCase{DesktopLandingResponseContext::toss, 2.4, "Pip landed safely", true},
        LandingContextCase{DesktopLandingResponseContext::hardImpact, 2.0, "Pip landed hard", false},
        LandingContextCase{DesktopLandingResponseContext::notchDrop, 1.8, "Pip landed safely", false}),
    [](const auto& info) { return rawValue(info.param.context).toStdString(); });

} // namespace
} // namespace plumora
