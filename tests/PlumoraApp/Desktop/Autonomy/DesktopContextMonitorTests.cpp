#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorFixture.h"

#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

namespace plumora::testing {
namespace {

using ContextRefresh = DesktopContextMonitorTest;

TEST_F(ContextRefresh, OnlyTheNewestCaptureIsApplied)
{
    capture.immediate = false;
    startTask(clock, nullptr, QStringLiteral("first"),
              [this](TaskContext) -> QCoro::Task<> { co_await monitor.refreshContext(); });
    startTask(clock, nullptr, QStringLiteral("second"),
              [this](TaskContext) -> QCoro::Task<> { co_await monitor.refreshContext(); });
    ASSERT_EQ(capture.started(), 2u);

    const ContextSnapshot newer = editor(QStringLiteral("newer.txt"));
    capture.release(1, newer);
    capture.release(0, firefoxTab(QStringLiteral("Older"), QStringLiteral("https://github.com/x")));
    ASSERT_TRUE(waitUntil([&] { return capture.finished() == 2; }));

    EXPECT_EQ(scene.state().lastContext, newer);
    EXPECT_EQ(monitor.latestBrowserAwarenessRawSnapshot(), newer);
    ASSERT_EQ(monitor.contextReferencePoints().size(), 1u);
    EXPECT_EQ(monitor.contextRefreshGeneration(), 2u);
}

TEST_F(ContextRefresh, PeriodicRefreshRunsEvery8Point5Seconds)
{
    capture.next = editor(QStringLiteral("a.txt"));
    monitor.startContextMonitoring();
    advanceSeconds(8.4);
    EXPECT_EQ(capture.started(), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(capture.started(), 1u);
    advanceSeconds(8.5);
    EXPECT_EQ(capture.started(), 2u);
}

TEST_F(ContextRefresh, EachActivationRefreshes)
{
    capture.next = editor(QStringLiteral("a.txt"));
    monitor.startContextMonitoring();
    applications.activate({QStringLiteral("org.gnome.TextEditor"), QStringLiteral("gnome-text-editor"),
                           QStringLiteral("Gnome-text-editor"), 41, QStringLiteral("a.txt")});
    applications.activate({QStringLiteral("org.gnome.Nautilus"), QStringLiteral("nautilus"),
                           QStringLiteral("Nautilus"), 42, QStringLiteral("Home")});
    EXPECT_EQ(capture.started(), 2u);
    EXPECT_EQ(scene.state().lastContext, capture.next);
}

TEST_F(ContextRefresh, TheFrontBrowserIsObservedAndItsChangesRefresh)
{
    capture.next = firefoxTab(QStringLiteral("Docs"), QStringLiteral("https://example.org"));
    browserObserver.setFocusedWindow(77, 9001);
    applications.activate({QStringLiteral("firefox-esr"), QStringLiteral("Navigator"),
                           QStringLiteral("firefox-esr"), 77, QStringLiteral("Docs — Mozilla Firefox")});
    monitor.startBrowserAwarenessMonitoring();
    EXPECT_TRUE(monitor.browserAwarenessLiveObservationActive());
    EXPECT_EQ(browserObserver.observedProcess(), 77);

    browserObserver.announceTitleChange(9001);
    EXPECT_EQ(capture.started(), 1u);

    applications.activate({QStringLiteral("org.gnome.Nautilus"), QStringLiteral("nautilus"),
                           QStringLiteral("Nautilus"), 42, QStringLiteral("Home")});
    monitor.refreshBrowserAwarenessObservation();
    EXPECT_FALSE(monitor.browserAwarenessLiveObservationActive());
    EXPECT_FALSE(browserObserver.isObserving());
}

TEST_F(ContextRefresh, BrowserPollRunsOnlyForABrowserOrWhileHidden)
{
    EXPECT_EQ(monitor.browserAwarenessPollInterval(), std::nullopt) << "no application in front";
    applications.activate({QStringLiteral("org.gnome.Nautilus"), QStringLiteral("nautilus"),
                           QStringLiteral("Nautilus"), 42, QStringLiteral("Home")});
    EXPECT_EQ(monitor.browserAwarenessPollInterval(), std::nullopt);
    // Known by its WM_CLASS when no desktop file matched.
    applications.activate({QString(), QStringLiteral("Navigator"), QStringLiteral("firefox"), 77, QString()});
    EXPECT_EQ(monitor.browserAwarenessPollInterval(),
              DesktopContextMonitor::browserAwarenessFastPollInterval);

    applications.activate({QStringLiteral("org.gnome.Nautilus"), QStringLiteral("nautilus"),
                           QStringLiteral("Nautilus"), 42, QStringLiteral("Home")});
    apply(firefoxTab(QStringLiteral("Pornhub"), QStringLiteral("https://www.pornhub.com/")));
    EXPECT_EQ(monitor.browserAwarenessPollInterval(),
              DesktopContextMonitor::browserAwarenessFastPollInterval);
}

// Elsewhere the events tell every change, and the periodic refresh is the only poll.
TEST_F(ContextRefresh, WithoutABrowserInFrontNothingPolls)
{
    capture.next = editor(QStringLiteral("a.txt"));
    applications.activate({QStringLiteral("org.gnome.TextEditor"), QStringLiteral("gnome-text-editor"),
                           QStringLiteral("Gnome-text-editor"), 41, QStringLiteral("a.txt")});
    monitor.startBrowserAwarenessMonitoring();
    advanceSeconds(60);
    EXPECT_EQ(capture.started(), 0u);
}

TEST_F(ContextRefresh, BrowserPollRunsWhileABrowserIsInFront)
{
    capture.next = firefoxTab(QStringLiteral("Docs"), QStringLiteral("https://example.org"));
    monitor.startBrowserAwarenessMonitoring();
    applications.activate({QStringLiteral("firefox-esr"), QStringLiteral("Navigator"),
                           QStringLiteral("firefox-esr"), 77, QStringLiteral("Docs — Mozilla Firefox")});
    advanceSeconds(0.3);
    EXPECT_EQ(capture.started(), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(capture.started(), 1u);
    advanceSeconds(0.35);
    EXPECT_EQ(capture.started(), 2u);

    capture.next = editor(QStringLiteral("a.txt"));
    applications.activate({QStringLiteral("org.gnome.TextEditor"), QStringLiteral("gnome-text-editor"),
                           QStringLiteral("Gnome-text-editor"), 41, QStringLiteral("a.txt")});
    // The look already due still happens; then the poll ends.
    advanceSeconds(0.35);
    const std::size_t afterTheBrowser = capture.started();
    advanceSeconds(30);
    EXPECT_EQ(capture.started(), afterTheBrowser);
}

TEST_F(ContextRefresh, BrowserPollWatchesThePageLeftWhileHidden)
{
    monitor.startBrowserAwarenessMonitoring();
    capture.next = editor(QStringLiteral("a.txt"));
    apply(firefoxTab(QStringLiteral("Pornhub"), QStringLiteral("https://www.pornhub.com/")));
    ASSERT_FALSE(monitor.browserAwarenessOutcome().isAllow());
    advanceSeconds(0.35);
    EXPECT_EQ(capture.started(), 1u);
    EXPECT_TRUE(monitor.browserAwarenessOutcome().isAllow()) << "the page was left";
    advanceSeconds(30);
    EXPECT_EQ(capture.started(), 1u);
}

TEST_F(ContextRefresh, ABurstOfWindowChangesRefreshesOnce)
{
    capture.next = editor(QStringLiteral("a.txt"));
    monitor.startContextMonitoring();
    for (int step = 0; step < 5; ++step) {
        WindowListEntry window;
        window.windowID = 5;
        window.ownerProcessID = 41;
        window.frame = QRectF(100 + step * 10, 100, 640, 480);
        windows.setWindows({window});
    }
    advanceSeconds(0.3);
    EXPECT_EQ(capture.started(), 0u);
    advanceSeconds(0.05);
    EXPECT_EQ(capture.started(), 1u);
    EXPECT_EQ(scene.state().lastContext, capture.next);
    advanceSeconds(5);
    EXPECT_EQ(capture.started(), 1u);
}

using ContextHistory = DesktopContextMonitorTest;

TEST_F(ContextHistory, TheSameContextAgainUpdatesItsPoint)
{
    apply(editor(QStringLiteral("a.txt")));
    QSignalSpy shifts(&monitor, &DesktopContextMonitor::latestContextShiftChanged);
    advanceSeconds(5);
    const ContextSnapshot again = editor(QStringLiteral("  a.txt "));
    apply(again);

    ASSERT_EQ(monitor.contextReferencePoints().size(), 1u);
    const ContextReferencePoint& point = monitor.contextReferencePoints().back();
    EXPECT_EQ(point.snapshot, again);
    EXPECT_EQ(point.lastSeenAt, again.capturedAt);
    EXPECT_LT(point.startedAt, point.lastSeenAt);
    EXPECT_EQ(shifts.count(), 0);
}

TEST_F(ContextHistory, FirstContextShiftsFromNothing)
{
    apply(editor(QStringLiteral("a.txt")));
    const auto shift = monitor.latestContextShift();
    ASSERT_TRUE(shift);
    EXPECT_FALSE(shift->from);
    EXPECT_EQ(shift->to.signature, QStringLiteral("org.gnome.TextEditor::a.txt::"));
}

TEST_F(ContextHistory, KeepsTheNewestTwentyRuns)
{
    for (int index = 0; index < 21; ++index)
        apply(editor(QStringLiteral("file%1.txt").arg(index)));
    const auto& points = monitor.contextReferencePoints();
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(points.front().signature, QStringLiteral("org.gnome.TextEditor::file1.txt::"));
    const auto shift = monitor.latestContextShift();
    ASSERT_TRUE(shift && shift->from);
    EXPECT_EQ(shift->from->signature, QStringLiteral("org.gnome.TextEditor::file19.txt::"));
    // A return to an earlier context is a new run.
    apply(editor(QStringLiteral("file19.txt")));
    EXPECT_EQ(monitor.contextReferencePoints().back().signature,
              QStringLiteral("org.gnome.TextEditor::file19.txt::"));
}

TEST(ContextSignature, JoinsIdentityAndTrimmedTitles)
{
    ContextSnapshot blank;
    blank.frontmostApplicationName = QStringLiteral("Editor");
    blank.frontmostBundleIdentifier = QStringLiteral("org.example.Editor");
    blank.frontmostWindowTitle = QStringLiteral("   ");
    EXPECT_EQ(DesktopContextMonitor::contextSignature(blank), QStringLiteral("org.example.Editor::::"));

    ContextSnapshot named;
    named.frontmostApplicationName = QStringLiteral("Editor");
    named.browserTabs.push_back({{}, {}, QStringLiteral(" Tab\n"), std::nullopt, {}, {}, true});
    EXPECT_EQ(DesktopContextMonitor::contextSignature(named), QStringLiteral("Editor::::Tab"));
}

using ContextNeeds = DesktopContextMonitorTest;

TEST_F(ContextNeeds, ChangeOfContextNudgesTheNeeds)
{
    const CompanionNeeds before = drive.needs();
    apply(editor(QStringLiteral("a.txt")));
    EXPECT_EQ(drive.needs(), before) << "no previous context";
    apply(editor(QStringLiteral("a.txt")));
    EXPECT_EQ(drive.needs(), before) << "same context";
    apply(editor(QStringLiteral("b.txt")));
    EXPECT_DOUBLE_EQ(drive.needs().energyDeficit, before.energyDeficit - 3);
    EXPECT_DOUBLE_EQ(drive.needs().curiosityDeficit, before.curiosityDeficit + 3);
    EXPECT_DOUBLE_EQ(drive.needs().playDeficit, before.playDeficit);
}

TEST_F(ContextNeeds, SameSignatureInAnotherCategoryNudgesToo)
{
    apply(firefoxTab(QStringLiteral("Clip"), QStringLiteral("https://example.org/clip")));
    ASSERT_EQ(monitor.currentContextCategory(), CompanionContextCategory::browser);
    const CompanionNeeds before = drive.needs();
    apply(firefoxTab(QStringLiteral("Clip"), QStringLiteral("https://www.youtube.com/watch?v=1")));
    EXPECT_EQ(monitor.currentContextCategory(), CompanionContextCategory::video);
    EXPECT_DOUBLE_EQ(drive.needs().energyDeficit, before.energyDeficit - 3);
}

TEST_F(ContextNeeds, MusicBoostArmsOnlyLongAfterTheLastDance)
{
    const ContextSnapshot music =
        snapshot(QStringLiteral("Spotify"), QStringLiteral("spotify"), QStringLiteral("x"));
    monitor.setDesktopLastMusicDanceAt(clock.now());
    advanceSeconds(60);
    apply(music);
    EXPECT_FALSE(monitor.pendingMusicDanceBoostArmedAt()) << "danced 60 s ago";

    apply(editor(QStringLiteral("a.txt")));
    advanceSeconds(30);
    monitor.setDesktopMusicSettledStartedAt(clock.now());
    apply(music);
    EXPECT_EQ(monitor.pendingMusicDanceBoostArmedAt(), clock.now()) << "danced 90 s ago";

    apply(editor(QStringLiteral("a.txt")));
    EXPECT_FALSE(monitor.pendingMusicDanceBoostArmedAt());
    EXPECT_FALSE(monitor.desktopMusicSettledStartedAt());
}

TEST_F(ContextNeeds, FirstMusicContextArmsTheBoost)
{
    apply(snapshot(QStringLiteral("Spotify"), QStringLiteral("spotify"), QStringLiteral("x")));
    EXPECT_TRUE(monitor.pendingMusicDanceBoostArmedAt());
}

using RenderClockStart = DesktopContextMonitorTest;

TEST_F(RenderClockStart, WithoutAShellTheClockRunsOnATimer)
{
    overlayJoined.reset();
    monitor.startRenderClock();
    EXPECT_TRUE(renderClock.isFallbackRunning());
    renderClock.stop();
}

TEST_F(RenderClockStart, WithAShellTheOverlayAttachesIt)
{
    monitor.startRenderClock();
    EXPECT_FALSE(renderClock.isFallbackRunning());
    EXPECT_TRUE(fakes.journal.contains(QStringLiteral("rebuildOverlay")));
}

// Each new active tab's address is journaled on this machine, once, and never handed on.
TEST_F(ContextRefresh, ANewlyReadAddressIsJournaledOnceAndStaysOnThisMachine)
{
    diagnostics.startSession();
    const QString login = QStringLiteral("file:///home/robin/login.html");
    apply(firefoxTab(QStringLiteral("Sign in"), login));
    apply(firefoxTab(QStringLiteral("Sign in"), login));
    apply(editor(QStringLiteral("notes.txt")));
    apply(firefoxTab(QStringLiteral("News"), QStringLiteral("https://news.example/today")));

    QStringList addresses;
    for (const DiagnosticsEventRecord& event : journal())
        if (event.message == QStringLiteral("Active browser tab read") && event.metadata)
            addresses.push_back(event.metadata->at(QStringLiteral("address")));
    EXPECT_EQ(addresses, (QStringList{login, QStringLiteral("https://news.example/today")}));
    EXPECT_FALSE(reported.messages.contains(QStringLiteral("Active browser tab read")));
    for (const QString& value : reported.values)
        EXPECT_FALSE(value.contains(QStringLiteral("login.html"))) << value.toStdString();
}

TEST_F(ContextRefresh, AnAddressThePolicyHidesIsNotJournaled)
{
    diagnostics.startSession();
    apply(firefoxTab(QStringLiteral("Pornhub"), QStringLiteral("https://www.pornhub.com/view")));
    for (const DiagnosticsEventRecord& event : journal())
        EXPECT_NE(event.message, QStringLiteral("Active browser tab read"));
}

// The desktop's accessibility switch off: the browser's tabs cannot be read, and the person is
// told once how the browser features are turned on.

BrowserAwarenessObservation observationWithAccessibility(BrowserAwarenessTransportStatus status)
{
    BrowserAwarenessObservation observation;
    observation.accessibilityTransport.status = status;
    return observation;
}

TEST_F(ContextRefresh, ABrowserReadWithAccessibilityOffSaysOnceHowToTurnItOn)
{
    const ContextSnapshot tab = firefoxTab(QStringLiteral("News"), QStringLiteral("https://news.example"));
    monitor.applyContextSnapshot(tab, observationWithAccessibility(BrowserAwarenessTransportStatus::skipped));
    EXPECT_EQ(status.statusMessage(), accessibilityIsOffMessage);

    status.setStatusMessage(QStringLiteral("Something else happened"));
    monitor.applyContextSnapshot(tab, observationWithAccessibility(BrowserAwarenessTransportStatus::skipped));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Something else happened")) << "said once a run";
}

TEST_F(ContextRefresh, NothingIsSaidWhileAccessibilityWorksOrNoBrowserIsInFront)
{
    const QString before = status.statusMessage();
    const ContextSnapshot tab = firefoxTab(QStringLiteral("News"), QStringLiteral("https://news.example"));
    for (const auto transport :
         {BrowserAwarenessTransportStatus::succeeded, BrowserAwarenessTransportStatus::missing,
          BrowserAwarenessTransportStatus::failed})
        monitor.applyContextSnapshot(tab, observationWithAccessibility(transport));
    monitor.applyContextSnapshot(editor(QStringLiteral("notes.txt")), std::nullopt);
    EXPECT_EQ(status.statusMessage(), before);
}

} // namespace
} // namespace plumora::testing
