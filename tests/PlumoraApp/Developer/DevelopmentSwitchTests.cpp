#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace plumora::testing {
namespace {

TEST(ParseDevModeBool, ReadsTheSwitchWordsPaddedInAnyCase)
{
    const std::vector<std::pair<const char*, std::optional<bool>>> cases = {
        {"1", true},        {" TRUE\n", true},         {"Yes", true},       {"on", true},
        {"0", false},       {"False", false},          {" no ", false},     {"OFF", false},
        {"", std::nullopt}, {"enabled", std::nullopt}, {"y", std::nullopt}, {"1 0", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DevelopmentSwitch::parseDevModeBool(QString::fromUtf8(text)), expected)
            << '"' << text << '"';
}

struct DevTabCase
{
    const char* name;
    QStringList arguments;
    std::vector<std::pair<const char*, const char*>> environment;
    bool enabled;
};

class DevTabSwitch : public ::testing::TestWithParam<DevTabCase>
{
};

TEST_P(DevTabSwitch, ComesFromTheArgumentsThenTheNewerVariableThenTheOlder)
{
    QProcessEnvironment environment;
    for (const auto& [key, value] : GetParam().environment)
        environment.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    EXPECT_EQ(DevelopmentSwitch::resolveDevTabEnabled(environment, GetParam().arguments), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevTabSwitch,
    ::testing::Values(
        DevTabCase{"nothingGiven", {}, {}, false},
        DevTabCase{"argumentInCapitalsWithSpaces", {"fablewisp", "  --DEV "}, {}, true},
        DevTabCase{"shortArgument", {"-dev"}, {}, true}, DevTabCase{"longArgument", {"--dev-mode"}, {}, true},
        DevTabCase{"argumentThatOnlyBeginsWithDev", {"--developer", "--dev=1"}, {}, false},
        DevTabCase{"argumentBeatsAVariableSayingOff", {"--dev"}, {{"PLUMORA_DEV_MODE", "0"}}, true},
        DevTabCase{"unreadableNewerVariableHidesTheOlder",
                   {},
                   {{"PLUMORA_DEV_MODE", "maybe"}, {"PLUMORA_DEV_TAB_ENABLED", "1"}},
                   false},
        DevTabCase{"newerVariableOffHidesTheOlderOn",
                   {},
                   {{"PLUMORA_DEV_MODE", "0"}, {"PLUMORA_DEV_TAB_ENABLED", "1"}},
                   false},
        DevTabCase{"olderVariablePadded", {}, {{"PLUMORA_DEV_TAB_ENABLED", " Yes\n"}}, true},
        DevTabCase{
            "newerVariableOn", {}, {{"PLUMORA_DEV_MODE", "on"}, {"PLUMORA_DEV_TAB_ENABLED", "0"}}, true},
        DevTabCase{"emptyNewerVariableIsOff",
                   {},
                   {{"PLUMORA_DEV_MODE", ""}, {"PLUMORA_DEV_TAB_ENABLED", "1"}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// A benchmark's fixed walk: every point read or none at all, so a typo never walks half a route.
TEST(WalkRouteSwitch, ReadsEveryPointOrNone)
{
    const std::vector<std::pair<const char*, std::vector<double>>> cases{
        {"0.3,0.7", {0.3, 0.7}},
        {" 0 , 1 ,0.5 ", {0, 1, 0.5}},
        {"", {}},
        {"0.3,,0.7", {}},
        {"0.3,left", {}},
        {"0.3,1.2", {}},
        {"-0.1", {}},
    };
    for (const auto& [text, route] : cases) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_WALK_ROUTE"), QString::fromLatin1(text));
        EXPECT_EQ(DevelopmentSwitch::resolveWalkRoute(environment), route) << text;
    }
    EXPECT_TRUE(DevelopmentSwitch::resolveWalkRoute(QProcessEnvironment()).empty());
}

// A benchmark's pinned idle: the name as given, padding aside; nothing when there is no name.
TEST(HeldIdleSwitch, ReadsTheNameOrNone)
{
    const std::vector<std::pair<const char*, std::optional<QString>>> cases{
        {"mochi_idle_C", QStringLiteral("mochi_idle_C")},
        {"  mochi_idle_A \t", QStringLiteral("mochi_idle_A")},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [text, name] : cases) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_IDLE"), QString::fromLatin1(text));
        EXPECT_EQ(DevelopmentSwitch::resolveHeldIdle(environment), name) << text;
    }
    EXPECT_EQ(DevelopmentSwitch::resolveHeldIdle(QProcessEnvironment()), std::nullopt);
}

} // namespace
} // namespace plumora::testing
