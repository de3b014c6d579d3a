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

    // The overlay carries _NET_WM_STATE_HIDDEN: the window manager hid it.
    bool overlayMarkedHidden()
    {
        for (const ScreenWindow& overlay : m_screen->windowsNamed("Fablewisp Overlay")) {
            const std::vector<QByteArray> states = m_screen->windowStates(overlay.id);
            if (std::find(states.begin(), states.end(), "_NET_WM_STATE_HIDDEN") != states.end())
                return true;
        }
        return false;
    }
};

// kwin hides a program's tool windows while a window outside their window group has the focus
// (the keyring's prompt, an editor): the overlay is a group of its own.
TEST_F(KWinDesktopJourney, TheCompanionComesAfterTheKeyringPromptAndStaysBesideAnotherProgram)
{
    ASSERT_NO_FATAL_FAILURE(launch());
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

} // namespace
} // namespace plumora::testing
