#include "ToolsTestFixture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Launch = SimApplicationLauncher::Launch;

class AppLauncherTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        install("org.gnome.Calendar", "Calendar");
        install("org.gnome.Terminal", "Terminal");
        install("org.inkscape.Inkscape", "Inkscape");
    }

    MacAgentToolResult open(const char* parameters)
    {
        return call(QStringLiteral("open_mac_app"), parameters);
    }
};

struct OpenCase
{
    const char* what;
    const char* parameters;
    const char* launchedId;
    MacAgentToolResult expected;
};

class AppLauncherOpens : public AppLauncherTool, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(AppLauncherOpens, TheInstalledEntryTheNameStandsForAndPerchesOnIt)
{
    const OpenCase& row = GetParam();
    EXPECT_EQ(open(row.parameters), row.expected);
    EXPECT_EQ(launcher().launches(), (std::vector<Launch>{{row.launchedId, {}}}));
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::perchOnApp(row.launchedId));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AppLauncherOpens,
    ::testing::Values(OpenCase{"AKnownNameInCapitalsCountsAsTheCalendar",
                               R"({"appName":"CALENDAR"})",
                               "org.gnome.Calendar",
                               {true, "completed", "Opened CALENDAR.", {{"opened_app", "calendar"}}, {}}},
                      OpenCase{"TheNameIsTrimmedInTheSummary",
                               "{\"appName\":\"  Terminal \\n\"}",
                               "org.gnome.Terminal",
                               {true, "completed", "Opened Terminal.", {}, {}}},
                      OpenCase{"AnotherAppByItsName",
                               R"({"appName":"inkscape","activate":"no"})",
                               "org.inkscape.Inkscape",
                               {true, "completed", "Opened inkscape.", {}, {}}},
                      OpenCase{"AnotherAppByItsDesktopFileId",
                               R"({"appName":"org.inkscape.Inkscape"})",
                               "org.inkscape.Inkscape",
                               {true, "completed", "Opened org.inkscape.Inkscape.", {}, {}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct LaunchRefusedCase
{
    const char* what;
    const char* parameters;
    MacAgentToolResult expected;
};

class AppLauncherRefuses : public AppLauncherTool, public ::testing::WithParamInterface<LaunchRefusedCase>
{
};

TEST_P(AppLauncherRefuses, WithoutStartingAnythingOrMovingTheCompanion)
{
    const LaunchRefusedCase& row = GetParam();
    EXPECT_EQ(open(row.parameters), row.expected);
    EXPECT_TRUE(launcher().launches().empty());
    EXPECT_EQ(pendingMove(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AppLauncherRefuses,
    ::testing::Values(
        LaunchRefusedCase{"NoName", "{}", {false, "missing_parameter", "No app name provided.", {}, {}}},
        LaunchRefusedCase{"ANameOfOnlySpaces",
                          R"({"appName":"   "})",
                          {false, "missing_parameter", "No app name provided.", {}, {}}},
        LaunchRefusedCase{"ANameThatIsNotText",
                          R"({"appName":7})",
                          {false, "missing_parameter", "No app name provided.", {}, {}}},
        LaunchRefusedCase{"AnAppThatIsNotInstalled",
                          R"({"appName":"Spotify"})",
                          {false, "not_found", "Spotify is not installed.", {}, {}}},
        LaunchRefusedCase{"AnAppWithNoEntryOnThisDesktop",
                          R"({"appName":"Safari"})",
                          {false, "not_found", "Safari is not installed.", {}, {}}},
        LaunchRefusedCase{"APathIsNoName",
                          R"({"appName":"../org.gnome.Terminal"})",
                          {false, "not_found", "../org.gnome.Terminal is not installed.", {}, {}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AppLauncherTool, AStartThatFailsSaysWhyAndLeavesNoMove)
{
    launcher().setLaunchFailure(QStringLiteral("its desktop entry has no usable Exec line"));
    EXPECT_EQ(
        open(R"({"appName":"Terminal"})"),
        (MacAgentToolResult{
            false, "failed", "Failed to open Terminal: its desktop entry has no usable Exec line", {}, {}}));
    EXPECT_EQ(pendingMove(), std::nullopt);
}

} // namespace
} // namespace plumora::testing
