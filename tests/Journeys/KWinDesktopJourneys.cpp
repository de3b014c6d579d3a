// The first launch under kwin with a tray panel and a keyring that asks for a new keyring's
// password: the prompt takes the focus from the program, and kwin may hide a program's windows
// while another program's window has it. Once the prompt is answered and the person has signed
// up, the companion is on the desktop.

#include "Journeys/Journey.h"

#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

#include <algorithm>

namespace plumora::testing {
namespace {

class KWinDesktopJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        return {.loginKeyring = false, .windowManager = JourneyDesktop::WindowManager::kwin};
    }

    // The prompter's dialog while it shows; its leader window is 10 pixels square.
    std::optional<ScreenWindow> shownKeyringPrompt()
    {
        for (const ScreenWindow& each : m_screen->windowsOf("gcr-prompter"))
            if (each.geometry.width() > 100 && each.viewable)
                return each;
        return std::nullopt;
    }

    // The overlay carries `state` (_NET_WM_STATE_HIDDEN: the window manager hid it).
    bool overlayMarked(const QByteArray& state)
    {
        for (const ScreenWindow& overlay : m_screen->windowsNamed("Fablewisp Overlay")) {
            const std::vector<QByteArray> states = m_screen->windowStates(overlay.id);
            if (std::find(states.begin(), states.end(), state) != states.end())
                return true;
        }
        return false;
    }
    bool overlayMarkedHidden() { return overlayMarked("_NET_WM_STATE_HIDDEN"); }

    // The panel drops from the tray at the top right: its top just under the tray's panel, its
    // right side by the icon.
    void expectPanelByTheTray(const QRect& shown, const char* when)
    {
        const auto icon = trayIcon();
        ASSERT_TRUE(icon) << "no tray icon";
        EXPECT_GE(shown.top(), icon->geometry.bottom()) << when << ": the panel covers the tray's panel";
        EXPECT_LE(shown.top(), icon->geometry.bottom() + 40) << when << ": the panel is not under the tray";
        EXPECT_GE(shown.right(), icon->geometry.left() - 40) << when << ": the panel is not by the tray icon";
    }
};

// kwin hides a program's tool windows while a window outside their window group has the focus
// (the keyring's prompt, an editor): the overlay is a group of its own.
TEST_F(KWinDesktopJourney, TheCompanionComesAfterTheKeyringPromptAndStaysBesideAnotherProgram)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    // The sign-in panel opens by itself, where it stands from its first showing on.
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    ASSERT_NO_FATAL_FAILURE(expectPanelByTheTray(panel()->geometry, "as it first shows"));
    // The program's first secret asks for the keyring as it starts. Once the prompt holds the
    // keyboard, Escape is its Cancel.
    ASSERT_TRUE(
        waitUntil([&] { return shownKeyringPrompt() && m_screen->inputHeldByAnotherProgram(); }, stepTimeout))
        << "the keyring never asked for a new keyring's password";
    screenshot(QStringLiteral("kwin-keyring-prompt"));
    m_hands->tap(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shownKeyringPrompt() && !m_screen->inputHeldByAnotherProgram(); },
                          stepTimeout))
        << "the prompt did not close";

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    ASSERT_TRUE(waitForCompanion()) << "no companion after the prompt was cancelled";
    EXPECT_FALSE(overlayMarkedHidden()) << "the overlay is hidden after the sign-up";
    // kwin maximises a window that maps as large as the work area, and marks one that maps while
    // another program has the focus as demanding attention.
    for (const QByteArray state :
         {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_DEMANDS_ATTENTION"})
        EXPECT_FALSE(waitUntil([&] { return overlayMarked(state); }, 500ms))
            << "the overlay carries " << state.constData();

    const auto opened = openPanel();
    ASSERT_TRUE(opened) << "a click on the tray icon did not open the panel";
    ASSERT_NO_FATAL_FAILURE(expectPanelByTheTray(opened->geometry, "opened from the tray"));
    screenshot(QStringLiteral("kwin-panel-by-the-tray"));
    ASSERT_NO_FATAL_FAILURE(closePanel());

    OtherProgramWindow editor(m_desktop->displayName(), "Editor",
                              cornerAwayFrom(companionBounds(), m_screen->size(), QSize(320, 200)),
                              qRgb(40, 40, 40));
    ASSERT_TRUE(shownWindow(editor)) << "the other program's window did not map";
    ASSERT_TRUE(waitUntil([&] { return editor.isActive(); }, stepTimeout))
        << "the other program has no focus";
    // kwin hides the tool windows of the groups that lost the focus a fifth of a second after the
    // activation, from a timer of its own: a while longer is given to show whether it does.
    EXPECT_FALSE(waitUntil([&] { return overlayMarkedHidden(); }, 2s)) << "kwin hid the overlay";
    EXPECT_TRUE(waitForCompanion()) << "the companion went while another program has the focus";
    screenshot(QStringLiteral("kwin-companion-beside-another-program"));
}

// The keyring's prompt asks while the sign-in panel, which stays above other windows, is open
// beside it: the prompt (which keeps itself above other windows) stays in front of the panel
// until it is answered.
TEST_F(KWinDesktopJourney, TheKeyringPromptStaysInFrontOfTheOpenPanel)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    std::optional<ScreenWindow> prompt;
    ASSERT_TRUE(
        waitUntil([&] { return (prompt = shownKeyringPrompt()) && m_screen->inputHeldByAnotherProgram(); },
                  stepTimeout))
        << "the keyring never asked for a new keyring's password";
    // What the screen shows where the prompt is, against the prompt's own pixels: the same once
    // its fade-in ends, and for as long as it is in front. Read afresh each time: kwin places
    // the prompt after it maps.
    const auto promptCovered = [&] {
        if (const auto now = shownKeyringPrompt())
            prompt = now;
        const QImage own = m_screen->grabWindow(*prompt);
        const QImage shown = m_screen->grab(prompt->geometry);
        return own.isNull() || changedPixels(own.convertToFormat(QImage::Format_RGB32), shown) >
                                   prompt->geometry.width() * prompt->geometry.height() / 50;
    };
    ASSERT_TRUE(waitUntil([&] { return !promptCovered(); }, stepTimeout)) << "the prompt never came in view";
    ASSERT_TRUE(panel()->geometry.intersects(prompt->geometry))
        << "the panel and the prompt do not overlap, so the journey shows nothing";
    EXPECT_FALSE(waitUntil(promptCovered, 3s)) << "the panel covered the prompt";
    ASSERT_NO_FATAL_FAILURE(clickTray());
    EXPECT_FALSE(waitUntil(promptCovered, 3s)) << "the panel covered the prompt after a click on the tray";
    screenshot(QStringLiteral("kwin-keyring-prompt-over-the-panel"));
}

// A wallet's password prompt is a plain dialog of another program, with nothing that keeps it
// above other windows. While it has the focus it stands in front of the open sign-in panel,
// which is above the other windows again once the prompt has gone.
TEST_F(KWinDesktopJourney, AnotherProgramsDialogStandsInFrontOfTheOpenPanel)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    ASSERT_TRUE(waitForPanelToSettle());
    // The keyring's own prompt is answered first: it would stand in front of both.
    ASSERT_TRUE(waitUntil([&] { return shownKeyringPrompt() && m_screen->inputHeldByAnotherProgram(); },
                          stepTimeout));
    m_hands->tap(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shownKeyringPrompt(); }, stepTimeout)) << "the prompt did not close";

    const QRect panelFrame = panel()->geometry;
    const QRgb walletColour = qRgb(200, 60, 160);
    const QRect over(panelFrame.center() - QPoint(150, 60), QSize(300, 120));
    {
        OtherProgramWindow wallet(m_desktop->displayName(), "Wallet", over, walletColour,
                                  WindowClass{.instance = "wallet", .className = "Wallet"},
                                  WindowMapping::takesFocus, WindowKind::dialog);
        ASSERT_TRUE(waitUntil([&] { return wallet.isActive() && wallet.isMapped(); }, stepTimeout))
            << "the dialog did not map with the focus";
        const auto showsTheDialog = [&] {
            return pixelsWhere(m_screen->grab(over), [&](QColor colour) {
                       return colour.rgb() == (walletColour | 0xff000000u);
                   }) > over.width() * over.height() * 9 / 10;
        };
        EXPECT_TRUE(waitUntil(showsTheDialog, stepTimeout)) << "the panel covers the dialog";
        screenshot(QStringLiteral("kwin-dialog-over-the-panel"));
        ASSERT_TRUE(panel()) << "the panel closed";
    }
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto open = panel();
            if (!open)
                return false;
            const std::vector<QByteArray> states = m_screen->windowStates(open->id);
            return std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE") != states.end();
        },
        stepTimeout))
        << "the panel is not above the other windows again after the dialog went";
}

} // namespace
} // namespace plumora::testing
