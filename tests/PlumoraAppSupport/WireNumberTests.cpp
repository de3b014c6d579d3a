#include "PlumoraAppSupport/WireNumbers.h"

#include "PlumoraAppSupport/Json.h"

#include <gtest/gtest.h>

#include <limits>

using namespace plumora;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

struct WireIntegerCase
{
    const char* json;
    std::int64_t low;
    std::int64_t high;
    std::optional<std::int64_t> expected;
};

TEST(WireNumbers, AWireNumberBecomesAnIntegerWithinTheRange)
{
    const WireIntegerCase cases[] = {
        {"42", 0, 100, 42},
        {"-7", -10, 10, -7},
        {"3.99", 0, 100, 3},
        {"-3.99", -10, 10, -3},
        {"1e300", 0, 3600, 3600},
        {"-1e300", -5, 5, -5},
        {"1e300", int64Min, int64Max, int64Max},
        {"-1e300", int64Min, int64Max, int64Min},
        {"9223372036854775807", 0, int64Max, int64Max},
        {"18446744073709551615", 0, 1000, 1000},
        {"18446744073709551615", -10, -1, -1},
        {"-9223372036854775808", 0, 10, 0},
        {"9.3e18", 0, int64Max, int64Max},
        {"5", 10, 20, 10},
        {"true", 0, 10, std::nullopt},
        {"\"12\"", 0, 100, std::nullopt},
        {"null", 0, 100, std::nullopt},
        {"[1]", 0, 100, std::nullopt},
    };
    for (const auto& [text, low, high, expected] : cases)
        EXPECT_EQ(clampedWireInteger(parseJson(std::string_view(text)), low, high), expected) << text;
}

TEST(WireNumbers, ADoubleOutsideTheRangeIsClampedAndNaNIsTheLowEnd)
{
    EXPECT_EQ(clampedInteger(std::numeric_limits<double>::quiet_NaN(), 1, 9), 1);
    EXPECT_EQ(clampedInteger(std::numeric_limits<double>::infinity(), 1, 9), 9);
    EXPECT_EQ(clampedInteger(-std::numeric_limits<double>::infinity(), 1, 9), 1);
    EXPECT_EQ(clampedInteger(0x1p63, int64Min, int64Max), int64Max);
    EXPECT_EQ(clampedInteger(0x1p62, int64Min, int64Max), std::int64_t(1) << 62);
}

TEST(WireNumbers, WireSecondsBecomeADurationNoLongerThanTheLongest)
{
    const struct
    {
        const char* json;
        std::optional<Duration> expected;
    } cases[] = {
        {"30", 30s},
        {"1.5", 1500ms},
        {"0", 0s},
        {"-20", 0s},
        {"1e300", 1h},
        {"18446744073709551615", 1h},
        {"\"30\"", std::nullopt},
        {"false", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(clampedWireSeconds(parseJson(std::string_view(text)), 1h), expected) << text;
}

} // namespace
