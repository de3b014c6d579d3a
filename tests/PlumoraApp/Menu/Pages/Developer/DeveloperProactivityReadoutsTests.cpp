// The proactivity card's rows: the short durations and each row's text and mark at its
// thresholds.
#include "PlumoraApp/Menu/Pages/Developer/DeveloperProactivityReadouts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora::testing {
namespace {

using namespace DeveloperProactivityReadouts;

constexpr double kNever = std::numeric_limits<double>::infinity();

ProactivityConditionState balanced()
{
    ProactivityConditionState state;
    state.level = CompanionTalkativenessLevel::balanced;
    state.featureEnabled = true;
    state.minimumGap = 2700;
    state.dailyCap = 6;
    state.sessionIdle = true;
    return state;
}

TEST(DeveloperProactivityReadouts, DurationsAreWholeSecondsThenMinutesAndPaddedSeconds)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{0, "0s"},       {42, "42s"},       {59.9, "59s"}, {60, "1m 00s"},
                 {245, "4m 05s"}, {3725, "62m 05s"}, {-5, "0s"},    {std::nan(""), "0s"}};
    for (const auto& each : cases)
        EXPECT_EQ(elapsed(each.seconds), QString::fromUtf8(each.text)) << each.seconds;
}

TEST(DeveloperProactivityReadouts, GapPassesOnceTheLevelsSilenceHasPassed)
{
    ProactivityConditionState state = balanced();
    state.secondsSinceLastCompanionMessage = kNever;
    EXPECT_EQ(gapValue(state), QStringLiteral("never / 45m ✓")) << "no message yet";
    state.secondsSinceLastCompanionMessage = 2699;
    EXPECT_EQ(gapValue(state), QStringLiteral("44m 59s / 45m ✗"));
    state.secondsSinceLastCompanionMessage = 2700;
    EXPECT_EQ(gapValue(state), QStringLiteral("45m 00s / 45m ✓"));

    state.level = CompanionTalkativenessLevel::none;
    state.minimumGap = kNever;
    state.secondsSinceLastCompanionMessage = kNever;
    EXPECT_EQ(gapValue(state), QStringLiteral("never / -- ✗")) << "level none always fails";
}

TEST(DeveloperProactivityReadouts, InputArrivalCapAndGuardRows)
{
    ProactivityConditionState state = balanced();
    state.secondsSinceLastInput = 12.7;
    EXPECT_EQ(inputValue(state), QStringLiteral("12s (need 30s) ✗"));
    state.secondsSinceLastInput = 30;
    EXPECT_EQ(inputValue(state), QStringLiteral("30s (need 30s) ✓"));

    EXPECT_EQ(arrivalValue(state), QStringLiteral("away ✗"));
    state.secondsPresent = 80;
    EXPECT_EQ(arrivalValue(state), QStringLiteral("1m 20s / 5m ✗"));
    state.secondsPresent = 300;
    EXPECT_EQ(arrivalValue(state), QStringLiteral("5m 00s / 5m ✓"));

    state.sentToday = 5;
    EXPECT_EQ(capValue(state), QStringLiteral("5 / 6 today"));
    state.sentToday = 6;
    EXPECT_EQ(capValue(state), QStringLiteral("6 / 6 today capped"));

    state.onDesktop = true;
    state.chatCollapsed = false;
    state.chatSessionReady = true;
    EXPECT_EQ(guardsValue(state, true), QStringLiteral("desk✓ voice✓ chat✗ sess✓"));
    EXPECT_EQ(guardsValue(state, false), QStringLiteral("desk✓ voice✗ chat✗ sess✓"));
}

TEST(DeveloperProactivityReadouts, PillAndStatus)
{
    ProactivityConditionState state = balanced();
    EXPECT_EQ(pillTitle(state), QStringLiteral("On · Balanced"));
    state.featureEnabled = false;
    state.level = CompanionTalkativenessLevel::none;
    EXPECT_EQ(pillTitle(state), QStringLiteral("Off · None"));
    EXPECT_EQ(statusValue(state), QStringLiteral("idle"));
    state.sessionIdle = false;
    EXPECT_EQ(statusValue(state), QStringLiteral("generating"));
}

} // namespace
} // namespace plumora::testing
