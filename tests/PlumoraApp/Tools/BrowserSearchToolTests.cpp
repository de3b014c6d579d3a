#include "ToolsTestFixture.h"

#include "PlumoraApp/Tools/WebAddress.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Launch = SimApplicationLauncher::Launch;

struct AddressCase
{
    const char* what;
    QString text;
    std::optional<QUrl> expected;
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(WebAddressTest, OnlySitesWithADottedHostAreAddresses)
{
    EXPECT_EQ(normalizedWebAddress(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebAddressTest,
    ::testing::Values(AddressCase{"AHostGetsTheSecureScheme", "fablewisp.app", QUrl("https://fablewisp.app")},
                      AddressCase{"ASchemeInCapitalsIsKept", "HTTP://Example.com/a",
                                  QUrl("http://example.com/a")},
                      AddressCase{"ABareWordIsNoSite", "localhost", std::nullopt},
                      AddressCase{"AnotherSchemeIsNoSite", "file:///etc/passwd", std::nullopt},
                      AddressCase{"AScriptIsNoSite", "javascript:alert(1)", std::nullopt},
                      AddressCase{"SpacesInTheHostAreNoSite", "exa mple.com", std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(WebSearchAddressTest, KeepsTheWholeQueryAsOneValue)
{
    EXPECT_EQ(
        webSearchAddress("www.google.com", "/search", "q", "rock & roll = c++").toString(QUrl::FullyEncoded),
        "https://www.google.com/search?q=rock%20%26%20roll%20%3D%20c%2B%2B");
}

class BrowserSearchTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        install("firefox-esr", "Firefox ESR");
        install("google-chrome", "Google Chrome");
        launcher().setDefaultHandler("https", "firefox-esr");
    }

    MacAgentToolResult search(const char* parameters)
    {
        return call(QStringLiteral("open_browser_search"), parameters);
    }
};

struct BrowserSearchCase
{
    const char* what;
    const char* parameters;
    Launch launched;
    MacAgentToolResult expected;
};

class BrowserSearchOpens : public BrowserSearchTool, public ::testing::WithParamInterface<BrowserSearchCase>
{
};

TEST_P(BrowserSearchOpens, TheAddressInTheBrowserAndPerchesOnIt)
{
    const BrowserSearchCase& row = GetParam();
    EXPECT_EQ(search(row.parameters), row.expected);
    EXPECT_EQ(launcher().launches(), std::vector<Launch>{row.launched});
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::perchOnApp(row.launched.desktopFileId));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrowserSearchOpens,
    ::testing::Values(
        BrowserSearchCase{"ASiteWithoutScheme",
                          R"({"url":" fablewisp.app ","query":"ignored"})",
                          {"firefox-esr", QUrl("https://fablewisp.app")},
                          {true, "completed", "Opened fablewisp.app.", {}, {}}},
        BrowserSearchCase{"AUrlOfSpacesFallsBackToTheQuery",
                          R"({"url":"  ","query":"rock & roll"})",
                          {"firefox-esr", QUrl("https://www.google.com/search?q=rock%20%26%20roll")},
                          {true, "completed", "Opened Google search for rock & roll.", {}, {}}},
        BrowserSearchCase{"AVideoSearch",
                          R"({"query":"cats","destination":"youtube"})",
                          {"firefox-esr", QUrl("https://www.youtube.com/results?search_query=cats")},
                          {true, "completed", "Opened YouTube search results for cats.", {}, {}}},
        BrowserSearchCase{"AnyOtherDestinationSearchesTheWeb",
                          R"({"query":"cats","destination":"YouTube"})",
                          {"firefox-esr", QUrl("https://www.google.com/search?q=cats")},
                          {true, "completed", "Opened Google search for cats.", {}, {}}},
        BrowserSearchCase{"TheShortVideoSiteIsMarked",
                          R"({"url":"www.tiktok.com/tag/fablewisp"})",
                          {"firefox-esr", QUrl("https://www.tiktok.com/tag/fablewisp")},
                          {true,
                           "completed",
                           "Opened www.tiktok.com.",
                           {{"companion_destination", "tiktok_fablewisp"}},
                           {}}},
        BrowserSearchCase{"ANamedBrowser",
                          R"({"query":"cats","browser":"chrome"})",
                          {"google-chrome", QUrl("https://www.google.com/search?q=cats")},
                          {true, "completed", "Opened Google search for cats.", {}, {}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct BrowserRefusedCase
{
    const char* what;
    const char* parameters;
    MacAgentToolResult expected;
};

class BrowserSearchRefuses : public BrowserSearchTool,
                             public ::testing::WithParamInterface<BrowserRefusedCase>
{
};

TEST_P(BrowserSearchRefuses, WithoutOpeningAnything)
{
    const BrowserRefusedCase& row = GetParam();
    EXPECT_EQ(search(row.parameters), row.expected);
    EXPECT_TRUE(launcher().launches().empty());
    EXPECT_EQ(pendingMove(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrowserSearchRefuses,
    ::testing::Values(
        BrowserRefusedCase{"NeitherSiteNorQuery",
                           R"({"url":" ","query":""})",
                           {false, "missing_parameter", "No website or search query provided.", {}, {}}},
        BrowserRefusedCase{
            "ABareWordIsNoSiteAndTheQueryIsNotTried",
            R"({"url":"intranet","query":"cats"})",
            {false, "invalid_parameters", "That doesn't look like a valid website address.", {}, {}}},
        BrowserRefusedCase{"ABrowserWithNoEntryOnThisDesktop",
                           R"({"query":"cats","browser":"safari"})",
                           {false, "not_found", "Safari is not installed.", {}, {}}},
        BrowserRefusedCase{"ABrowserThatIsNotInstalled",
                           R"({"query":"cats","browser":"Firefox Nightly"})",
                           {false, "not_found", "Firefox Nightly is not installed.", {}, {}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BrowserSearchTool, NoDefaultBrowserOrAFailedStartIsAFailureWithoutTheSiteMark)
{
    launcher().setLaunchFailure(QStringLiteral("firefox could not be started"));
    EXPECT_EQ(search(R"({"url":"www.tiktok.com"})"),
              (MacAgentToolResult{false, "failed", "Failed to open the browser.", {}, {}}));
    EXPECT_EQ(search(R"({"url":"www.tiktok.com","browser":"chrome"})"),
              (MacAgentToolResult{
                  false, "failed", "Failed to open Google Chrome: firefox could not be started", {}, {}}));
    launcher().setLaunchFailure(std::nullopt);
    launcher().setDefaultHandler("https", "not-installed");
    EXPECT_EQ(search(R"({"query":"cats"})"),
              (MacAgentToolResult{false, "failed", "Failed to open the browser.", {}, {}}));
    EXPECT_EQ(pendingMove(), std::nullopt);
}

} // namespace
} // namespace plumora::testing
