#include "PlumoraCore/Behavior/DesktopBreatherPolicy.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plumora {
namespace {

using Level = CompanionTalkativenessLevel;
using Category = CompanionContextCategory;

const QDateTime kNow(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

struct BreatherCase
{
    const char* name;
    Level level;
    Category category;
    // Seconds before now; absent: none recorded.
    std::optional<double> landingAgo;
    std::optional<double> shiftAgo;
    double energyDeficit;
    BehaviorSecondsRange range;
};

class BreatherRanges : public ::testing::TestWithParam<BreatherCase>
{
};

TEST_P(BreatherRanges, FollowTalkativenessContextShiftAndTiredness)
{
    const auto& row = GetParam();
    DesktopBreatherPolicy::Facts facts{
        .now = kNow,
        .lastLandingRecoveryAt =
            row.landingAgo ? kNow.addMSecs(qint64(-*row.landingAgo * 1000)) : QDateTime(),
        .latestContextShiftAt =
            row.shiftAgo ? std::optional(kNow.addMSecs(qint64(-*row.shiftAgo * 1000))) : std::nullopt,
        .talkativeness = row.level,
        .category = row.category,
        .energyDeficit = row.energyDeficit};
    const auto range = DesktopBreatherPolicy::breatherRange(facts);
    EXPECT_NEAR(range.lower, row.range.lower, 0.005);
    EXPECT_NEAR(range.upper, row.range.upper, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreatherRanges,
    ::testing::Values(
        BreatherCase{"landingASecondAgo", Level::none, Category::meeting, 1, std::nullopt, 100, {0.14, 0.32}},
        BreatherCase{
            "landingAheadCountsToo", Level::chatty, Category::unknown, -3, std::nullopt, 0, {0.14, 0.32}},
        BreatherCase{
            "landingWindowOver", Level::balanced, Category::unknown, 1.25, std::nullopt, 0, {14, 22}},
        BreatherCase{"balancedCodingSlightlyTired",
                     Level::balanced,
                     Category::coding,
                     std::nullopt,
                     std::nullopt,
                     20,
                     {15.27, 23.99}},
        BreatherCase{
            "chattyAfterASwitchIsFloored", Level::chatty, Category::interactive, std::nullopt, 10, 0, {5, 7}},
        BreatherCase{"chattyExhaustedInAMeeting",
                     Level::chatty,
                     Category::meeting,
                     std::nullopt,
                     std::nullopt,
                     100,
                     {7.55, 13.22}},
        BreatherCase{"quietExhaustedInAMeeting",
                     Level::none,
                     Category::meeting,
                     std::nullopt,
                     std::nullopt,
                     100,
                     {75.52, 113.28}},
        BreatherCase{
            "slowFloorsDecideAfterASwitch", Level::slow, Category::music, std::nullopt, 5, 0, {40, 60}},
        BreatherCase{"aSwitch18SecondsAgoIsNotRecent",
                     Level::balanced,
                     Category::unknown,
                     std::nullopt,
                     18,
                     0,
                     {14, 22}},
        BreatherCase{"tirednessBelowTheThresholdChangesNothing",
                     Level::social,
                     Category::unknown,
                     std::nullopt,
                     std::nullopt,
                     18.75,
                     {8, 14}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BreatherDraw, DrawsOnceFromTheRange)
{
    ScriptedRandomSource random{0.5};
    const DesktopBreatherPolicy::Facts facts{.now = kNow, .talkativeness = Level::balanced};
    EXPECT_NEAR(DesktopBreatherPolicy::nextDesktopBreatherDuration(facts, random), 18, 1e-9);
    EXPECT_EQ(random.remaining(), 0u);
}

} // namespace
} // namespace plumora
