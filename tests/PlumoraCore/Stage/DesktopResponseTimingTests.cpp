#include "PlumoraCore/Stage/DesktopResponseTiming.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

struct ResponseCase
{
    const char* name;
    DesktopReactionPlaybackShape playback;
    double hold;
    DesktopResponseTiming expected;
};

class DesktopResponseDurations : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P(DesktopResponseDurations, ResponseAndHoldMatchTheTable)
{
    const auto& row = GetParam();
    const auto timing = DesktopResponseTiming::response(row.playback, row.hold);
    EXPECT_EQ(timing.expires, row.expected.expires);
    EXPECT_NEAR(timing.responseSeconds, row.expected.responseSeconds, 1e-12);
    EXPECT_NEAR(timing.interactionHoldSeconds, row.expected.interactionHoldSeconds, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopResponseDurations,
    ::testing::Values(
        ResponseCase{"oneShotBaseOutlastsAShortHold", {1.5, false, false}, 1, {1.85, true, 1.85}},
        ResponseCase{"oneShotBaseWithinALongHold", {1.5, false, false}, 4, {4, true, 4}},
        ResponseCase{
            "loopingBaseWithOneShotOverlayTakesTheShortTail", {1.5, true, true}, 1, {1.7, true, 1.7}},
        ResponseCase{"longOneShotUnderALoopIsCutAt8Point2", {12, true, true}, 3, {8.2, true, 8.2}},
        ResponseCase{"longOneShotBaseIsCutAt8Point35", {12, false, false}, 3, {8.35, true, 8.35}},
        ResponseCase{"holdLongerThanTheCutWins", {12, true, true}, 9, {9, true, 9}},
        ResponseCase{
            "loopingOverlaysAloneExpireWithinTheirRange", {std::nullopt, true, true}, 5, {2.4, true, 5}},
        ResponseCase{
            "shortHoldOverOverlaysIsRaisedToOneSecond", {std::nullopt, true, true}, 0.2, {1, true, 1}},
        ResponseCase{"loopingBaseAloneNeverExpires", {std::nullopt, false, true}, 5, {0, false, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LandingCase
{
    const char* name;
    std::optional<double> expiration;
    double hold;
    DesktopResponseTiming expected;
};

class LandingReactionDurations : public ::testing::TestWithParam<LandingCase>
{
};

TEST_P(LandingReactionDurations, ExpiryAndHoldMatchTheTable)
{
    const auto& row = GetParam();
    const auto timing = DesktopResponseTiming::landingReaction(row.expiration, row.hold);
    EXPECT_TRUE(timing.expires);
    EXPECT_NEAR(timing.responseSeconds, row.expected.responseSeconds, 1e-12);
    EXPECT_NEAR(timing.interactionHoldSeconds, row.expected.interactionHoldSeconds, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandingReactionDurations,
    ::testing::Values(LandingCase{"expiryBeyondTheHoldExtendsIt", 3.1, 2.4, {3.1, true, 3.1}},
                      LandingCase{"expiryWithinTheHoldKeepsTheHold", 2.4, 2.8, {2.4, true, 2.8}},
                      LandingCase{"withoutExpiryTheReactionEndsSoon", std::nullopt, 1.8, {0.9, true, 1.8}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
