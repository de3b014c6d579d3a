#include "PlumoraApp/Settings/BrowserAwarenessSummaries.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

namespace S = BrowserAwarenessSummaries;

ContextSnapshot capturedContext(const QString& app, std::optional<QString> identity,
                                std::optional<QString> windowTitle, QStringList tabTitles = {})
{
    ContextSnapshot value;
    value.capturedAt = QDateTime(QDate(2026, 3, 4), QTime(15, 4, 5), Qt::LocalTime);
    value.frontmostApplicationName = app;
    value.frontmostBundleIdentifier = std::move(identity);
    value.frontmostWindowTitle = std::move(windowTitle);
    for (const QString& title : tabTitles) {
        BrowserTabSnapshot tab;
        tab.browserName = app;
        tab.title = title;
        value.browserTabs.push_back(tab);
    }
    return value;
}

const QString kFirefox = QStringLiteral("org.mozilla.firefox");
const QString kEditor = QStringLiteral("org.gnome.TextEditor");

TEST(ContextSummary, NamesTheApplicationAndTheFirstTabOrTheWindow)
{
    EXPECT_EQ(S::contextSummary(std::nullopt), QStringLiteral("No context captured yet"));
    EXPECT_EQ(
        S::contextSummary(capturedContext(QStringLiteral("Firefox"), kFirefox, QStringLiteral("ignored"),
                                          {QStringLiteral("Docs"), QStringLiteral("Mail")})),
        QStringLiteral("Firefox: Docs"));
    EXPECT_EQ(
        S::contextSummary(capturedContext(QStringLiteral("Editor"), kEditor, QStringLiteral("notes.txt"))),
        QStringLiteral("Editor: notes.txt"));
    EXPECT_EQ(S::contextSummary(capturedContext(QStringLiteral("Editor"), kEditor, QString())),
              QStringLiteral("Editor"));
}

struct FactsCase
{
    const char* name;
    std::function<void(BrowserAwarenessSummaryFacts&)> arrange;
    QString observation;
    QString polling;
    QString cache;
};

class BrowserLines : public ::testing::TestWithParam<FactsCase>
{
};

TEST_P(BrowserLines, FollowTheFrontmostApplicationAndTheOutcome)
{
    BrowserAwarenessSummaryFacts facts;
    GetParam().arrange(facts);
    EXPECT_EQ(S::observationSummary(facts), GetParam().observation);
    EXPECT_EQ(S::pollingSummary(facts), GetParam().polling);
    EXPECT_EQ(S::cacheSummary(facts), GetParam().cache);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserLines,
    ::testing::Values(
        FactsCase{"otherApplicationInFront", [](auto& f) { f.frontmostApplicationIdentity = kEditor; },
                  QStringLiteral("Activation notifications + idle polling"),
                  QStringLiteral("1.8 s idle watch, 8.5 s backup poll"),
                  QStringLiteral("Browser not focused")},
        FactsCase{"browserFollowedLive",
                  [](auto& f) {
                      f.frontmostApplicationIdentity = kFirefox;
                      f.liveObservationActive = true;
                  },
                  QStringLiteral("AT-SPI events + polling backup"),
                  QStringLiteral("350 ms live browser watch"), QStringLiteral("No last-good cache")},
        FactsCase{"browserPolledWithAccessibility",
                  [](auto& f) {
                      f.frontmostApplicationIdentity = kFirefox;
                      f.accessibilityTrusted = true;
                  },
                  QStringLiteral("Polling only, AT-SPI events unavailable"),
                  QStringLiteral("350 ms live browser watch"), QStringLiteral("No last-good cache")},
        FactsCase{"hiddenOnASuppressedPage",
                  [](auto& f) {
                      f.frontmostApplicationIdentity = kFirefox;
                      f.outcome = BrowserAwarenessPolicyOutcome::suppressOverlay(
                          BrowserAwarenessSuppressionReason::adultContent);
                  },
                  QStringLiteral("Polling only, Accessibility unavailable"),
                  QStringLiteral("350 ms live watch while hidden"), QStringLiteral("No last-good cache")},
        // The raw capture says a browser, the desktop now says another program: polling follows
        // the desktop, the observation line the capture.
        FactsCase{"pollingFollowsTheDesktopNotTheCapture",
                  [](auto& f) {
                      f.rawSnapshot = capturedContext(QStringLiteral("Firefox"), kFirefox, std::nullopt);
                      f.frontmostApplicationIdentity = kEditor;
                  },
                  QStringLiteral("Polling only, Accessibility unavailable"),
                  QStringLiteral("1.8 s idle watch, 8.5 s backup poll"),
                  QStringLiteral("No last-good cache")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrowserSignalLines, DescribeTheSignalOrItsAbsence)
{
    BrowserAwarenessSummaryFacts facts;
    EXPECT_EQ(S::supportSummary(facts), QStringLiteral("Unsupported"));
    EXPECT_EQ(S::urlSummary(facts), QStringLiteral("No browser URL captured"));
    EXPECT_EQ(S::hostSummary(facts), QStringLiteral("No host captured"));
    EXPECT_EQ(S::titleSourceSummary(facts), QStringLiteral("No title source captured"));
    EXPECT_EQ(S::urlSourceSummary(facts), QStringLiteral("No URL source captured"));
    EXPECT_EQ(S::evaluationTimeSummary(facts), QStringLiteral("No capture yet"));

    BrowserAwarenessSignal signal;
    signal.supportLevel = BrowserAwarenessSupportLevel::titleAndURL;
    signal.urlString = QStringLiteral("https://www.example.com/a");
    signal.normalizedHost = QStringLiteral("example.com");
    signal.titleSource = BrowserTabMetadataSource::focusedWindowTitle;
    facts.signal = signal;
    facts.rawSnapshot = capturedContext(QStringLiteral("Firefox"), kFirefox, std::nullopt);
    EXPECT_EQ(S::supportSummary(facts), QStringLiteral("Title + URL"));
    EXPECT_EQ(S::urlSummary(facts), QStringLiteral("https://www.example.com/a"));
    EXPECT_EQ(S::hostSummary(facts), QStringLiteral("example.com"));
    EXPECT_EQ(S::titleSourceSummary(facts), QStringLiteral("Focused window title"));
    EXPECT_EQ(S::urlSourceSummary(facts), QStringLiteral("No URL source captured"));
    // Newer locale data puts a narrow no-break space before the day period.
    QString time = S::evaluationTimeSummary(facts, QLocale(QLocale::English, QLocale::UnitedStates));
    time.replace(QChar(0x202F), u' ');
    EXPECT_EQ(time, QStringLiteral("3:04 PM"));
}

// The card's own lines: the pill and the reason by outcome, each transport's attempt or its
// fallback before the first observation.
TEST(BrowserCardLines, BeforeTheFirstCaptureEachLineSaysSoByWhatIsInFront)
{
    BrowserAwarenessSummaryFacts facts;
    EXPECT_EQ(S::statusTitle(facts), QStringLiteral("Allow"));
    EXPECT_EQ(S::statusSymbol(facts), QStringLiteral("eye.fill"));
    EXPECT_EQ(S::reasonSummary(facts), QStringLiteral("No suppression"));
    EXPECT_EQ(S::frontApplicationSummary(facts), QStringLiteral("No context captured yet"));
    EXPECT_EQ(S::latestBrowserAwarenessRawSummary(facts), QStringLiteral("No context captured yet"));
    const auto scripted = &BrowserAwarenessObservation::scriptedTransport;
    const QString noAttempt = QStringLiteral("No browser-script attempt yet");
    EXPECT_EQ(S::transportSummary(facts, scripted, noAttempt), QStringLiteral("Browser not focused"));
    EXPECT_EQ(S::cacheSummary(facts), QStringLiteral("Browser not focused"));

    facts.frontmostApplicationIdentity = kFirefox;
    EXPECT_EQ(S::transportSummary(facts, scripted, noAttempt), noAttempt);
    EXPECT_EQ(S::cacheSummary(facts), QStringLiteral("No last-good cache"));
}

TEST(BrowserCardLines, ASuppressedPageHidesTheOverlayButTheRawSignalStays)
{
    BrowserAwarenessSummaryFacts facts;
    facts.frontmostApplicationIdentity = kFirefox;
    facts.outcome =
        BrowserAwarenessPolicyOutcome::suppressOverlay(BrowserAwarenessSuppressionReason::adultContent);
    facts.rawSnapshot =
        capturedContext(QStringLiteral("Firefox"), kFirefox, std::nullopt, {QStringLiteral("Raw page")});
    facts.lastContext = capturedContext(QStringLiteral("Firefox"), kFirefox, QStringLiteral("Private page"));
    EXPECT_EQ(S::statusTitle(facts), QStringLiteral("Hidden / Off"));
    EXPECT_EQ(S::statusSymbol(facts), QStringLiteral("eye.slash.fill"));
    EXPECT_EQ(S::reasonSummary(facts), QStringLiteral("Adult-content rule matched"));
    EXPECT_EQ(S::pollingSummary(facts), QStringLiteral("350 ms live watch while hidden"));
    EXPECT_EQ(S::frontApplicationSummary(facts), QStringLiteral("Firefox"));
    EXPECT_EQ(S::latestBrowserAwarenessRawSummary(facts), QStringLiteral("Firefox: Raw page"));
    EXPECT_EQ(S::lastContextSummary(facts), QStringLiteral("Firefox: Private page"));
}

TEST(BrowserCardLines, AnObservationNamesEachTransportsOutcomeAndTheCache)
{
    BrowserAwarenessSummaryFacts facts;
    BrowserAwarenessObservation observation;
    observation.focusedWindowTransport = {.status = BrowserAwarenessTransportStatus::succeeded,
                                          .value = QStringLiteral("Docs — Mozilla Firefox")};
    observation.accessibilityTransport = {.status = BrowserAwarenessTransportStatus::failed,
                                          .detail = QStringLiteral("AT-SPI timed out")};
    observation.windowServerTransport = {.status = BrowserAwarenessTransportStatus::missing};
    observation.cacheState = BrowserAwarenessCacheState::reusedLastGoodSignal(2);
    facts.observation = observation;
    const QString none = QStringLiteral("unused");
    EXPECT_EQ(S::transportSummary(facts, &BrowserAwarenessObservation::focusedWindowTransport, none),
              QStringLiteral("Success: Docs — Mozilla Firefox"));
    EXPECT_EQ(S::transportSummary(facts, &BrowserAwarenessObservation::accessibilityTransport, none),
              QStringLiteral("Failed: AT-SPI timed out"));
    EXPECT_EQ(S::transportSummary(facts, &BrowserAwarenessObservation::windowServerTransport, none),
              QStringLiteral("Missing"));
    EXPECT_EQ(S::transportSummary(facts, &BrowserAwarenessObservation::scriptedTransport, none),
              QStringLiteral("Skipped"));
    EXPECT_EQ(S::cacheSummary(facts), QStringLiteral("Reused last-good signal after 2 miss(es)"));
}

} // namespace
} // namespace plumora::testing
