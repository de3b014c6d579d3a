// The shell on desktops that lack something people take for granted: a tray to reach the panel
// from, a compositing manager to draw the companion over the desktop, a window manager that keeps
// the overlay above other windows.

#include "MenuPanelTestSupport.h"
#include "ShellHarness.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/DesktopSessionNotices.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraPlatformKit/Tray/SimTrayHost.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopSession : public ShellTest
{
protected:
    void launch() { delegate().applicationDidFinishLaunching(); }
    bool panelOpen() { return delegate().statusBarController()->isMenuPanelVisible(); }
};

struct NoTrayLaunchCase
{
    const char* name;
    std::optional<bool> trayHost;
    bool signedIn;
    bool compositing;
    bool panelOpens;
};

class LaunchWithoutTray : public DesktopSession, public ::testing::WithParamInterface<NoTrayLaunchCase>
{
};

TEST_P(LaunchWithoutTray, OpensThePanelOnlyWhenNothingElseReachesIt)
{
    const NoTrayLaunchCase& example = GetParam();
    sim.trayHost->setTrayHostPresent(example.trayHost);
    platform.compositing = example.compositing;
    if (!example.signedIn)
        menuModel.becomeGuest();
    launch();
    EXPECT_EQ(panelOpen(), example.panelOpens);
    EXPECT_EQ(status.statusMessage() == DesktopSessionNotices::noTrayStatus, example.panelOpens)
        << status.statusMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, LaunchWithoutTray,
    ::testing::Values(NoTrayLaunchCase{"signedOutWithATray", true, false, true, false},
                      NoTrayLaunchCase{"signedOutWithoutATray", false, false, true, true},
                      NoTrayLaunchCase{"signedInWithTheCompanionOnTheDesktop", false, true, true, false},
                      NoTrayLaunchCase{"signedInButTheCompanionHiddenWithoutCompositing", false, true, false,
                                       true},
                      NoTrayLaunchCase{"theDesktopHasNotAnsweredYet", std::nullopt, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopSession, ALateAnswerOpensThePanelOnceAndALaterChangeNoMore)
{
    sim.trayHost->setTrayHostPresent(std::nullopt);
    menuModel.becomeGuest();
    launch();
    ASSERT_FALSE(panelOpen());

    sim.trayHost->setTrayHostPresent(false);
    ASSERT_TRUE(panelOpen()) << "the desktop's answer came after start-up";

    // The guest's sign-in panel stays open by itself; a signed-in person closes it.
    menuModel.authenticated = true;
    menuModel.featuresUnlocked = true;
    delegate().statusBarController()->closeMenuPanel();
    clock.advance(seconds(2));
    ASSERT_FALSE(panelOpen());
    sim.trayHost->setTrayHostPresent(true);
    sim.trayHost->setTrayHostPresent(false);
    EXPECT_FALSE(panelOpen()) << "a tray host that comes and goes later is not a new launch";
}

TEST_F(DesktopSession, WithoutCompositingThePanelSaysWhatToInstallUntilOneRuns)
{
    platform.compositing = false;
    launch();
    ASSERT_NE(overlayWindow(), nullptr);
    EXPECT_FALSE(overlayWindow()->isVisible());
    EXPECT_EQ(status.statusMessage(), DesktopSessionNotices::noCompositorStatus);
    ASSERT_TRUE(status.desktopNotice());
    EXPECT_TRUE(status.desktopNotice()->contains(QStringLiteral("compositing manager")));
    EXPECT_TRUE(status.desktopNotice()->contains(QStringLiteral("picom")));

    // Another line replaces the status line; the notice stays while nothing changed.
    status.setStatusMessage(QStringLiteral("Signed in"));
    clock.advance(seconds(30));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Signed in")) << "said once, not every retry";
    EXPECT_TRUE(status.desktopNotice());

    platform.compositing = true;
    clock.advance(seconds(5));
    EXPECT_TRUE(overlayWindow()->isVisible());
    EXPECT_FALSE(status.desktopNotice());
    EXPECT_EQ(status.statusMessage(), DesktopSessionNotices::compositorBackStatus);
}

TEST_F(DesktopSession, ACompositingManagerRunningFromTheStartIsNotMentioned)
{
    launch();
    EXPECT_TRUE(overlayWindow()->isVisible());
    EXPECT_FALSE(status.desktopNotice());
    EXPECT_NE(status.statusMessage(), DesktopSessionNotices::compositorBackStatus);
}

TEST_F(DesktopSession, SaysOnceThatTheSessionCannotKeepTheCompanionAboveOtherWindows)
{
    platform.keepsAbove = false;
    launch();
    ASSERT_TRUE(overlayWindow()->isVisible());
    EXPECT_EQ(status.statusMessage(), DesktopSessionNotices::aboveNotKeptStatus);

    status.setStatusMessage(QStringLiteral("Signed in"));
    overlayWindow()->hide();
    delegate().desktopOverlay().syncOverlayVisibility();
    ASSERT_TRUE(overlayWindow()->isVisible());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Signed in"));
}

TEST_F(DesktopSession, TheOverlayIsHeldAtItsFrame)
{
    launch();
    DesktopOverlayWindow* overlay = overlayWindow();
    ASSERT_NE(overlay, nullptr);
    const QRect frame = overlay->geometry();
    ASSERT_EQ(platform.heldFrames[overlay], frame);

    // Where weston maps an X11 window.
    platform.windowManagerMoves(*overlay, QPoint(32, 32));
    EXPECT_EQ(overlay->geometry(), frame);
}

} // namespace
} // namespace plumora::testing
