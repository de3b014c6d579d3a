#include "PlumoraPlatformKit/Browser/BrowserAwarenessEngine.h"

#include "PlumoraPlatformKit/Browser/BrowserFixtures.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <qcoro/qcorotask.h>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ScriptedTransports;

FrontmostApplicationContext firefoxInFront(std::int32_t processIdentifier = 4100,
                                           std::optional<QString> title = std::nullopt)
{
    return {QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"), processIdentifier, std::move(title),
            ContextScreenRect{10, 20, 800, 600}};
}

class BrowserAwarenessEngineTest : public testing::VirtualClockTest
{
protected:
    std::unique_ptr<BrowserAwarenessEngine> makeEngine(int threshold)
    {
        return std::make_unique<BrowserAwarenessEngine>(
            transports.provider(), threshold, clock, BrowserAwarenessEngine::CaptureRunner{},
            [this](const FrontmostApplicationContext& context) -> std::optional<BrowserApplication> {
                if (!processRuns)
                    return std::nullopt;
                return BrowserApplication{context.bundleIdentifier, context.applicationName,
                                          context.processIdentifier.value_or(0)};
            });
    }
    BrowserAwarenessCaptureResult capture(BrowserAwarenessEngine& engine, FrontmostApplicationContext context)
    {
        return QCoro::waitFor(engine.captureDetailedSnapshot(std::move(context)));
    }
    void browserShows(const QString& title) { transports.accessibility = AccessibilityBrowserContext{title}; }
    void browserShowsNothing() { transports.accessibility.reset(); }

    ScriptedTransports transports;
    bool processRuns = true;
};

TEST_F(BrowserAwarenessEngineTest, KeepsTheLastGoodTabsThroughThresholdMisses)
{
    auto engine = makeEngine(3);
    browserShows(QStringLiteral("Docs"));
    const auto fresh = capture(*engine, firefoxInFront());
    ASSERT_EQ(fresh.snapshot.browserTabs.size(), 1u);
    EXPECT_EQ(fresh.observation->cacheState, BrowserAwarenessCacheState::storedFreshSignal());
    browserShowsNothing();
    for (int miss = 1; miss <= 3; ++miss) {
        const auto reused = capture(*engine, firefoxInFront());
        EXPECT_EQ(reused.observation->cacheState, BrowserAwarenessCacheState::reusedLastGoodSignal(miss));
        EXPECT_EQ(reused.snapshot.browserTabs, fresh.snapshot.browserTabs);
        EXPECT_EQ(reused.snapshot.frontmostWindowTitle,
                  "Docs"); // the blank window title falls back to the tab
    }
    const auto cleared = capture(*engine, firefoxInFront());
    EXPECT_EQ(cleared.observation->cacheState, BrowserAwarenessCacheState::clearedAfterMissThreshold(4));
    EXPECT_TRUE(cleared.snapshot.browserTabs.empty());
    EXPECT_EQ(capture(*engine, firefoxInFront()).observation->cacheState, BrowserAwarenessCacheState::none());
}

TEST_F(BrowserAwarenessEngineTest, ThresholdsBelowTwoCountAsOne)
{
    for (const int threshold : {1, 0, -3}) {
        auto engine = makeEngine(threshold);
        EXPECT_EQ(engine->missThreshold(), 1);
        browserShows(QStringLiteral("Docs"));
        capture(*engine, firefoxInFront());
        browserShowsNothing();
        EXPECT_EQ(capture(*engine, firefoxInFront()).observation->cacheState,
                  BrowserAwarenessCacheState::reusedLastGoodSignal(1));
        EXPECT_EQ(capture(*engine, firefoxInFront()).observation->cacheState,
                  BrowserAwarenessCacheState::clearedAfterMissThreshold(2));
    }
}

TEST_F(BrowserAwarenessEngineTest, AGoodCaptureResetsTheMissCount)
{
    auto engine = makeEngine(3);
    browserShows(QStringLiteral("Docs"));
    capture(*engine, firefoxInFront());
    browserShowsNothing();
    capture(*engine, firefoxInFront());
    capture(*engine, firefoxInFront());
    browserShows(QStringLiteral("Mail"));
    capture(*engine, firefoxInFront());
    browserShowsNothing();
    EXPECT_EQ(capture(*engine, firefoxInFront()).observation->cacheState,
              BrowserAwarenessCacheState::reusedLastGoodSignal(1));
}

TEST_F(BrowserAwarenessEngineTest, ARestartedBrowserOrAnotherApplicationInheritsNothing)
{
    auto engine = makeEngine(3);
    browserShows(QStringLiteral("Docs"));
    capture(*engine, firefoxInFront(4100));
    browserShowsNothing();
    const auto restarted = capture(*engine, firefoxInFront(4101));
    EXPECT_EQ(restarted.observation->cacheState, BrowserAwarenessCacheState::none());
    EXPECT_TRUE(restarted.snapshot.browserTabs.empty());

    browserShows(QStringLiteral("Docs"));
    capture(*engine, firefoxInFront(4100));
    const auto editor =
        capture(*engine, {QStringLiteral("Text Editor"), QStringLiteral("org.gnome.TextEditor"), 77,
                          QStringLiteral("  notes.txt ")});
    EXPECT_FALSE(editor.observation);
    EXPECT_TRUE(editor.snapshot.browserTabs.empty());
    EXPECT_EQ(editor.snapshot.frontmostWindowTitle, "  notes.txt ");
    browserShowsNothing();
    EXPECT_EQ(capture(*engine, firefoxInFront(4100)).observation->cacheState,
              BrowserAwarenessCacheState::none());
}

TEST_F(BrowserAwarenessEngineTest, SnapshotCarriesTheContextAndTheTimeOfTheCacheStep)
{
    auto engine = makeEngine(3);
    advanceSeconds(12);
    const auto result =
        capture(*engine, firefoxInFront(4100, QStringLiteral("  Weather — Mozilla Firefox ")));
    EXPECT_EQ(result.snapshot.capturedAt, clock.now());
    EXPECT_EQ(result.snapshot.frontmostApplicationName, "Firefox ESR");
    EXPECT_EQ(result.snapshot.frontmostBundleIdentifier, "firefox-esr");
    EXPECT_EQ(result.snapshot.frontmostWindowTitle, "Weather — Mozilla Firefox");
    EXPECT_EQ(result.snapshot.frontmostWindowFrame, (ContextScreenRect{10, 20, 800, 600}));
    ASSERT_EQ(result.snapshot.browserTabs.size(), 1u);
    EXPECT_EQ(result.snapshot.browserTabs.front().title, "Weather");
}

TEST_F(BrowserAwarenessEngineTest, AGoneProcessIsComposedFromScriptAndWindowListAlone)
{
    auto engine = makeEngine(3);
    processRuns = false;
    transports.scripted = ScriptedTransports::script(std::nullopt, QStringLiteral("news.org/today"));
    const auto result = capture(*engine, firefoxInFront(4100, QStringLiteral("Firefox ESR")));
    EXPECT_FALSE(transports.calls.contains("accessibility"));
    EXPECT_EQ(result.observation->focusedWindowTransport,
              (BrowserAwarenessTransportDiagnostic{BrowserAwarenessTransportStatus::missing,
                                                   QStringLiteral("Firefox ESR"),
                                                   QStringLiteral("Generic browser shell title ignored")}));
    EXPECT_EQ(
        result.observation->accessibilityTransport,
        (BrowserAwarenessTransportDiagnostic{BrowserAwarenessTransportStatus::missing, std::nullopt,
                                             QStringLiteral("No browser Accessibility title or document")}));
    ASSERT_EQ(result.snapshot.browserTabs.size(), 1u);
    EXPECT_EQ(result.snapshot.browserTabs.front().title, "news.org/today");
    EXPECT_EQ(result.snapshot.browserTabs.front().titleSource, BrowserTabMetadataSource::scriptedActiveTab);
}

} // namespace
} // namespace plumora
