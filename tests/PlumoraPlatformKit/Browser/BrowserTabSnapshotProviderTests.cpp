#include "PlumoraPlatformKit/Browser/BrowserFixtures.h"
#include "PlumoraPlatformKit/Browser/ScriptedBrowserCapture.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using Status = BrowserAwarenessTransportStatus;
using testing::chromeApplication;
using testing::firefoxApplication;
using testing::ScriptedTransports;

class BrowserTabCapture : public ::testing::Test
{
protected:
    std::optional<ObservedBrowserContext> capture(std::optional<BrowserApplication> application,
                                                  std::optional<QString> focusedTitle = std::nullopt)
    {
        return transports.provider().captureObservedActiveBrowserContext(application, focusedTitle);
    }

    ScriptedTransports transports;
};

TEST_F(BrowserTabCapture, IgnoresApplicationsThatAreNoSupportedBrowserAndCallsNoTransport)
{
    EXPECT_FALSE(capture(std::nullopt));
    EXPECT_FALSE(capture(BrowserApplication{QStringLiteral("microsoft-edge"), QStringLiteral("Edge"), 7}));
    EXPECT_FALSE(capture(BrowserApplication{std::nullopt, QStringLiteral("Firefox"), 7}));
    EXPECT_TRUE(transports.calls.isEmpty());
}

TEST_F(BrowserTabCapture, AsksEveryTransportInOrderEvenWhenTheWindowTitleSuffices)
{
    transports.scripted =
        ScriptedTransports::script(QStringLiteral("Scripted"), QStringLiteral("https://a.org"));
    const auto observed = capture(firefoxApplication(), QStringLiteral("Weather — Mozilla Firefox"));
    ASSERT_TRUE(observed);
    EXPECT_EQ(transports.calls, (QStringList{"permission", "accessibility", "script", "windowServer"}));
    ASSERT_EQ(observed->browserTabs.size(), 1u);
    const BrowserTabSnapshot& tab = observed->browserTabs.front();
    EXPECT_EQ(tab.title, "Weather");
    EXPECT_EQ(tab.titleSource, BrowserTabMetadataSource::focusedWindowTitle);
    EXPECT_EQ(tab.urlString, "https://a.org");
    EXPECT_EQ(tab.urlSource, BrowserTabMetadataSource::scriptedActiveTab);
    EXPECT_EQ(tab.browserName, "Firefox ESR");
    EXPECT_TRUE(tab.isActive);
    EXPECT_EQ(observed->observation.focusedWindowTransport,
              (BrowserAwarenessTransportDiagnostic{Status::succeeded, QStringLiteral("Weather")}));
    EXPECT_EQ(observed->observation.cacheState, BrowserAwarenessCacheState::none());
}

TEST_F(BrowserTabCapture, WithoutPermissionSkipsAccessibilityButStillAsksTheOthers)
{
    transports.permitted = false;
    transports.windowServerTitle = QStringLiteral("Docs - Google Chrome");
    const auto observed = capture(chromeApplication());
    ASSERT_TRUE(observed);
    EXPECT_EQ(transports.calls, (QStringList{"permission", "script", "windowServer"}));
    EXPECT_EQ(observed->observation.focusedWindowTransport,
              (BrowserAwarenessTransportDiagnostic{
                  Status::skipped, std::nullopt,
                  QStringLiteral("Accessibility unavailable for focused window title")}));
    EXPECT_EQ(
        observed->observation.accessibilityTransport,
        (BrowserAwarenessTransportDiagnostic{Status::skipped, std::nullopt,
                                             QStringLiteral("Accessibility unavailable for browser title")}));
    ASSERT_EQ(observed->browserTabs.size(), 1u);
    EXPECT_EQ(observed->browserTabs.front().title, "Docs");
    EXPECT_EQ(observed->browserTabs.front().titleSource, BrowserTabMetadataSource::windowServerTitle);
}

TEST_F(BrowserTabCapture, GenericShellTitlesAreIgnoredAndTheNextTransportWins)
{
    for (const QString& title : {QStringLiteral("firefox esr"), QStringLiteral("Firefox ESR (Private)"),
                                 QStringLiteral("Firefox ESR - Profile 1"), QStringLiteral("Mozilla Firefox"),
                                 QStringLiteral("Mozilla Firefox Private Browsing")}) {
        transports.accessibility = AccessibilityBrowserContext{QStringLiteral("Mail"), std::nullopt};
        const auto observed = capture(firefoxApplication(), title);
        ASSERT_TRUE(observed);
        EXPECT_EQ(
            observed->observation.focusedWindowTransport,
            (BrowserAwarenessTransportDiagnostic{Status::missing, title.trimmed(),
                                                 QStringLiteral("Generic browser shell title ignored")}))
            << title.toStdString();
        ASSERT_EQ(observed->browserTabs.size(), 1u);
        EXPECT_EQ(observed->browserTabs.front().title, "Mail");
        EXPECT_EQ(observed->browserTabs.front().titleSource,
                  BrowserTabMetadataSource::accessibilityWindowTitle);
    }
}

TEST_F(BrowserTabCapture, OnLinuxTheScriptedTransportIsSkippedNeverFailed)
{
    transports.scripted = ScriptedBrowserCapture::unavailable();
    const auto observed = capture(firefoxApplication(), QStringLiteral("Page — Mozilla Firefox"));
    ASSERT_TRUE(observed);
    EXPECT_EQ(observed->observation.scriptedTransport,
              (BrowserAwarenessTransportDiagnostic{Status::skipped, std::nullopt,
                                                   QStringLiteral("Browser script adapter unavailable")}));
}

TEST_F(BrowserTabCapture, WithoutAnyTitleTheAddressNamesTheTab)
{
    transports.accessibility = AccessibilityBrowserContext{std::nullopt, QStringLiteral("www.example.org/"),
                                                           BrowserTabMetadataSource::browserUIAdapter,
                                                           BrowserTabMetadataSource::browserUIAdapter};
    const auto observed = capture(chromeApplication());
    ASSERT_TRUE(observed);
    ASSERT_EQ(observed->browserTabs.size(), 1u);
    EXPECT_EQ(observed->browserTabs.front().title, "www.example.org");
    EXPECT_EQ(observed->browserTabs.front().urlString, "https://www.example.org/");
    EXPECT_EQ(observed->browserTabs.front().titleSource, BrowserTabMetadataSource::browserUIAdapter);
    EXPECT_EQ(observed->browserTabs.front().urlSource, BrowserTabMetadataSource::browserUIAdapter);
    EXPECT_EQ(
        observed->observation.accessibilityTransport,
        (BrowserAwarenessTransportDiagnostic{Status::succeeded, QStringLiteral("Browser UI URL captured")}));
}

TEST_F(BrowserTabCapture, WithNothingKnownTheObservationIsStillComplete)
{
    const auto observed = capture(chromeApplication());
    ASSERT_TRUE(observed);
    EXPECT_TRUE(observed->browserTabs.empty());
    EXPECT_EQ(observed->observation.focusedWindowTransport,
              (BrowserAwarenessTransportDiagnostic{Status::missing, std::nullopt,
                                                   QStringLiteral("No focused window title")}));
    EXPECT_EQ(observed->observation.scriptedTransport,
              (BrowserAwarenessTransportDiagnostic{Status::missing, std::nullopt,
                                                   QStringLiteral("No browser-script metadata")}));
    EXPECT_EQ(
        observed->observation.accessibilityTransport,
        (BrowserAwarenessTransportDiagnostic{Status::missing, std::nullopt,
                                             QStringLiteral("No browser Accessibility title or document")}));
    EXPECT_EQ(observed->observation.windowServerTransport,
              (BrowserAwarenessTransportDiagnostic{Status::missing, std::nullopt,
                                                   QStringLiteral("No window-server title")}));
}

struct AttemptCase
{
    const char* name;
    std::optional<ScriptedBrowserTabContext> context;
    std::optional<QString> failure;
    BrowserAwarenessTransportDiagnostic expected;
};

class ScriptedAttempt : public ::testing::TestWithParam<AttemptCase>
{
};

TEST_P(ScriptedAttempt, RanksWhatTheScriptDelivered)
{
    const auto attempt = BrowserTabSnapshotProvider::scriptedAttempt(
        QStringLiteral("google-chrome"), QStringLiteral("Google Chrome"),
        ScriptedBrowserTabCapture{GetParam().context, GetParam().failure, false});
    EXPECT_EQ(attempt.diagnostic, GetParam().expected);
}

const auto ui = BrowserTabMetadataSource::browserUIAdapter;
const auto direct = BrowserTabMetadataSource::scriptedActiveTab;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedAttempt,
    ::testing::Values(
        AttemptCase{"failureWins",
                    ScriptedBrowserTabContext{QStringLiteral("T")},
                    QStringLiteral("denied (5)"),
                    {Status::failed, std::nullopt, QStringLiteral("denied (5)")}},
        AttemptCase{"titleAndAddress",
                    ScriptedBrowserTabContext{QStringLiteral("T"), QStringLiteral("a.org"), direct, direct},
                    std::nullopt,
                    {Status::succeeded, QStringLiteral("Title + URL captured")}},
        AttemptCase{"interfaceTitleAndAddress",
                    ScriptedBrowserTabContext{QStringLiteral("T"), QStringLiteral("a.org"), ui, ui},
                    std::nullopt,
                    {Status::succeeded, QStringLiteral("System Events UI title + URL captured")}},
        AttemptCase{"titleOnly",
                    ScriptedBrowserTabContext{QStringLiteral("T"), QString(), direct, direct},
                    std::nullopt,
                    {Status::succeeded, QStringLiteral("Browser script title captured")}},
        AttemptCase{"addressOnly",
                    ScriptedBrowserTabContext{QString(), QStringLiteral("a.org"), direct, direct},
                    std::nullopt,
                    {Status::succeeded, QStringLiteral("Browser script URL captured")}},
        AttemptCase{
            "genericTitle",
            ScriptedBrowserTabContext{QStringLiteral(" Google Chrome "), std::nullopt, direct, direct},
            std::nullopt,
            {Status::missing, QStringLiteral("Google Chrome"),
             QStringLiteral("Generic browser shell title ignored")}},
        AttemptCase{"nothing",
                    std::nullopt,
                    std::nullopt,
                    {Status::missing, std::nullopt, QStringLiteral("No browser-script metadata")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedAttemptFamily, BrowsersWithoutScriptFamilyAreSkipped)
{
    const auto attempt = BrowserTabSnapshotProvider::scriptedAttempt(
        QStringLiteral("kate"), QStringLiteral("Kate"),
        testing::ScriptedTransports::script(QStringLiteral("T"), {}));
    EXPECT_EQ(attempt.diagnostic.status, Status::skipped);
}

TEST(DerivedBrowserTitle, IsHostAndPathWithoutABareSlash)
{
    EXPECT_EQ(BrowserTabSnapshotProvider::derivedBrowserTitle(QStringLiteral("https://news.org/")),
              "news.org");
    EXPECT_EQ(BrowserTabSnapshotProvider::derivedBrowserTitle(QStringLiteral("https://news.org/a/b?x#y")),
              "news.org/a/b");
    EXPECT_EQ(BrowserTabSnapshotProvider::derivedBrowserTitle(QStringLiteral(" about:blank ")),
              "about:blank");
    EXPECT_EQ(BrowserTabSnapshotProvider::derivedBrowserTitle(QStringLiteral("  ")), std::nullopt);
}

} // namespace
} // namespace plumora
