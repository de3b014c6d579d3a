#include "LifecycleFakes.h"
#include "ShellHarness.h"

#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/IncomingLinkQueue.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/SimSleepMonitor.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "TestSupport/QtPrinters.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gmock/gmock.h>

#include <optional>

namespace plumora::testing {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public ShellTest
{
protected:
    void launch()
    {
        delegate().applicationDidFinishLaunching();
        model.calls.clear();
    }

    QString nowText() const { return clock.now().toString(Qt::ISODate); }

    RecordingModelParts& model = modelParts;
};

TEST_F(Lifecycle, BootstrapsWithTheTrayReadyAndBeforeTheOverlayExists)
{
    bool trayReady = false;
    bool overlayMade = true;
    model.duringBootstrap = [&] {
        trayReady = delegate().statusBarController() != nullptr;
        overlayMade = overlayWindow() != nullptr;
    };
    delegate().applicationDidFinishLaunching();

    EXPECT_THAT(model.calls, ElementsAre("bootstrap"));
    EXPECT_TRUE(trayReady);
    EXPECT_FALSE(overlayMade);
    ASSERT_NE(overlayWindow(), nullptr);
    EXPECT_FALSE(delegate().statusBarController()->isMenuPanelVisible()) << "no picker waits";
}

TEST_F(Lifecycle, OpensThePanelAtLaunchWhenTheCompanionPickerWaits)
{
    model.preAuthPicker = true;
    delegate().applicationDidFinishLaunching();
    EXPECT_TRUE(delegate().statusBarController()->isMenuPanelVisible());
}

// The screensaver and the lock are one inactive period: the companion rests once, at its
// start, and wakes once, at its end, whichever of the two started or ended it.
TEST_F(Lifecycle, RestsAndWakesOnceForOverlappingScreensaverAndLock)
{
    launch();
    sim.screenInactivity->setScreensaverActive(true);
    sim.screenInactivity->setLocked(true);
    sim.screenInactivity->setScreensaverActive(false);
    EXPECT_THAT(model.calls, ElementsAre("cameraInterruptedForInactiveScreen", "handleScreensaverActivated"));

    model.calls.clear();
    sim.screenInactivity->setLocked(false);
    EXPECT_THAT(model.calls, ElementsAre("handleScreensaverDeactivated"));
}

TEST_F(Lifecycle, LeavingTheProgramStopsARecordingKeepsTheComposerAndFlushesChat)
{
    launch();
    delegate().applicationDidResignActive();
    EXPECT_THAT(model.calls,
                ElementsAre("stopRecording", "dismissDesktopActionMenu preserving=1", "suspendSpeechCapture",
                            "flushPendingAppends", "flushPendingAppends done"));
}

// The overlay never takes the focus, so a click on another program's window leaves this one
// active: the press itself closes the action menu.
TEST_F(Lifecycle, APressOnAnotherWindowClosesTheActionMenu)
{
    launch();
    sim.pointer->moveTo(QPointF(700, 500));
    sim.modifierKeys->pressNonModifier(NonModifierInput::pointerButton);
    EXPECT_THAT(model.calls, ElementsAre("dismissDesktopActionMenu preserving=1"));

    model.calls.clear();
    sim.modifierKeys->pressNonModifier(NonModifierInput::key);
    EXPECT_TRUE(model.calls.isEmpty()) << "typing is no click elsewhere";
}

// The report of a press on the figure may come after its tap has opened the action menu and the
// hand has moved on towards a button, off every window of this program: the menu stays.
TEST_F(Lifecycle, TheDesktopsLateReportOfAPressOnThisProgramsWindowKeepsTheActionMenu)
{
    launch();
    QWindow figure;
    figure.setGeometry(600, 400, 200, 200);
    figure.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(700, 500), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(4711);
    QCoreApplication::sendEvent(&figure, &press);
    figure.hide();
    sim.pointer->moveTo(QPointF(1000, 300));

    sim.modifierKeys->pressNonModifier(NonModifierInput::pointerButton, 4711);
    EXPECT_TRUE(model.calls.isEmpty()) << "the late report of the figure's own press closed the menu";

    sim.modifierKeys->pressNonModifier(NonModifierInput::pointerButton, 4712);
    EXPECT_THAT(model.calls, ElementsAre("dismissDesktopActionMenu preserving=1"))
        << "a later press elsewhere still closes it";
}

// The panel's dismissal leaves a press on another of this program's windows to that window's own
// event; the desktop's report of it, which may come after the click has acted, closes nothing.
TEST_F(Lifecycle, TheDesktopsReportOfAPressOnThisProgramsWindowLeavesThePanelOpen)
{
    launch();
    StatusBarController& status = *delegate().statusBarController();
    status.showMenuPanel();
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(status.isMenuPanelVisible());
    const QRect panel = status.menuPanel().geometry();
    // On the other half of the 1440-pixel screen from the 448-pixel panel.
    QWindow own;
    own.setGeometry(panel.center().x() > 720 ? 50 : 1100, 600, 200, 100);
    own.show();
    ASSERT_FALSE(own.geometry().intersects(panel));

    sim.pointer->moveTo(QPointF(own.geometry().center()));
    sim.modifierKeys->pressNonModifier(NonModifierInput::pointerButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(status.transitionState(), StatusBarController::MenuTransitionState::idle);

    own.hide();
    sim.modifierKeys->pressNonModifier(NonModifierInput::pointerButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(status.transitionState(), StatusBarController::MenuTransitionState::animatingOut)
        << "the same press with no window of this program there is another program's";
}

TEST_F(Lifecycle, ComingBackRefreshesInOrder)
{
    launch();
    delegate().applicationDidBecomeActive();
    EXPECT_THAT(model.calls, ElementsAre("capturePermissionStatuses", "resumeSpeechCapture",
                                         "refreshFriendships", "refreshFriendRequests",
                                         "refreshPendingFriendGifts", "reconcilePlumoraIdentityIfMissing",
                                         "tickCareDecay " + nowText(), "drainRewardGrants"));
}

TEST_F(Lifecycle, FollowsQtsApplicationStateOnlyOnChanges)
{
    launch();
    const bool wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (!wasActive)
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    model.calls.clear();

    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden); // still not active: no second resign
    EXPECT_EQ(model.calls.count(QStringLiteral("suspendSpeechCapture")), 1);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(model.calls.count(QStringLiteral("resumeSpeechCapture")), 1);
}

TEST_F(Lifecycle, SleepInterruptsTheCameraAndWaitsForTheChatFlushThenWakingTicksCare)
{
    launch();
    model.flush.close();
    sim.sleep->sleep();
    EXPECT_THAT(model.calls, ElementsAre("cameraInterruptedForSleep", "flushPendingAppends"));
    EXPECT_TRUE(sim.sleep->holdsSleepDelay()) << "sleep waits while the flush runs";

    clock.advance(seconds(1));
    model.flush.open();
    EXPECT_FALSE(sim.sleep->holdsSleepDelay());

    model.calls.clear();
    sim.sleep->wake();
    EXPECT_THAT(model.calls, ElementsAre("tickCareDecay " + nowText()));
}

TEST_F(Lifecycle, SleepWaitsAtMostFiveSecondsForAFlushThatHangs)
{
    launch();
    model.flush.close();
    sim.sleep->sleep();
    clock.advance(seconds(4.9));
    EXPECT_TRUE(sim.sleep->holdsSleepDelay());
    clock.advance(seconds(0.1));
    EXPECT_FALSE(sim.sleep->holdsSleepDelay());
}

TEST_F(Lifecycle, QuittingWithNothingPendingRunsTheShutdownStepsAtOnce)
{
    launch();
    QObject::connect(&delegate(), &AppDelegate::willTerminate,
                     [this] { model.calls << QStringLiteral("willTerminate"); });
    delegate().applicationShouldTerminate();
    EXPECT_THAT(model.calls,
                ElementsAre("flushPendingAppends", "flushPendingAppends done", "stopMeetingPresence",
                            "persistDriveIfNeeded force=1", "willTerminate", "endRealtimeVoiceSession",
                            "endRealtimeVoiceSession done", "flushPendingAppends",
                            "flushPendingAppends done"));
}

TEST_F(Lifecycle, QuittingWaitsForPendingChatWrites)
{
    launch();
    model.flush.close();
    delegate().applicationShouldTerminate();
    clock.advance(seconds(2));
    EXPECT_THAT(model.calls, ElementsAre("flushPendingAppends"));

    model.flush.open();
    EXPECT_THAT(model.calls, ::testing::Contains(QStringLiteral("stopMeetingPresence")));
}

// A session or chat key still on its way to the secret store when the person quits.
class QuittingWithASecretWrite : public Lifecycle
{
protected:
    void launchWithAWriteRunning()
    {
        delegate().applicationDidFinishLaunching();
        model.calls.clear();
        write.emplace(secretWrites);
    }

    std::optional<PendingSecretWrites::Write> write;
};

TEST_F(QuittingWithASecretWrite, TheEventLoopEndsOnlyOnceTheWriteHasLanded)
{
    launchWithAWriteRunning();
    delegate().applicationShouldTerminate();
    clock.advance(seconds(2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.calls.contains(QStringLiteral("flushPendingAppends done")));
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 0);

    write.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 1);
}

TEST_F(QuittingWithASecretWrite, AWriteThatNeverEndsHoldsQuittingFiveSecondsAtMost)
{
    launchWithAWriteRunning();
    delegate().applicationShouldTerminate();
    clock.advance(seconds(4.9));
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 0);
    clock.advance(seconds(0.1));
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 1);
    write.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 1);
}

TEST_F(Lifecycle, QuittingIsBoundedAtFiveSecondsAndAskingAgainDoesNothingMore)
{
    launch();
    model.flush.close();
    delegate().applicationShouldTerminate();
    clock.advance(seconds(3));
    delegate().quit(); // the tray's Quit, then SIGTERM, while the flush runs
    delegate().applicationShouldTerminate();
    clock.advance(seconds(1.9));
    EXPECT_THAT(model.calls, ElementsAre("flushPendingAppends")) << "one flush, and not yet over";
    EXPECT_TRUE(delegate().isTerminating());

    clock.advance(seconds(0.1));
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 1);
    model.flush.open(); // the late flush must not run the shutdown a second time
    EXPECT_EQ(model.calls.count(QStringLiteral("stopMeetingPresence")), 1);
    EXPECT_EQ(model.calls.count(QStringLiteral("persistDriveIfNeeded force=1")), 1);
}

TEST_F(Lifecycle, AfterShutdownTheDesktopIsNoLongerFollowed)
{
    launch();
    delegate().applicationWillTerminate();
    delegate().removeApplicationObservers(); // again: harmless
    model.calls.clear();

    sim.screenInactivity->setLocked(true);
    sim.sleep->sleep();
    EXPECT_TRUE(model.calls.isEmpty()) << model.calls.join('\n').toStdString();
}

TEST_F(Lifecycle, OpenedLinksGoOneAtATimeInOrder)
{
    launch();
    model.link.close();
    delegate().openIncomingLinks({QStringLiteral("fablewisp://auth-callback?code=1"),
                                  QStringLiteral("https://example.com/phish"),
                                  QStringLiteral("fablewisp://shop-callback?bundle=2")});
    EXPECT_EQ(delegate().incomingLinks().pending().size(), 1) << "the foreign link is refused";

    delegate().openIncomingLinks({QStringLiteral("fablewisp://auth-callback?code=3")});
    EXPECT_THAT(model.calls, ElementsAre("link fablewisp://auth-callback?code=1"));
    model.link.open();
    EXPECT_THAT(
        model.calls,
        ElementsAre("link fablewisp://auth-callback?code=1", "link done fablewisp://auth-callback?code=1",
                    "link fablewisp://shop-callback?bundle=2", "link done fablewisp://shop-callback?bundle=2",
                    "link fablewisp://auth-callback?code=3", "link done fablewisp://auth-callback?code=3"));
}

TEST_F(Lifecycle, ALaterLaunchWithoutALinkShowsThePanel)
{
    launch();
    ASSERT_FALSE(delegate().statusBarController()->isMenuPanelVisible());
    delegate().showMenuPanelForSecondLaunch();
    EXPECT_TRUE(delegate().statusBarController()->isMenuPanelVisible());
}

} // namespace
} // namespace plumora::testing
