// The first launch on a desktop whose keyring asks a question nobody answers: gnome-keyring
// without a default collection, its prompter on the journey's display, and the "Choose password
// for new keyring" prompt left open. The program comes up as it would with no keyring at all,
// keeps the person's secrets in its private file, and still knows them at the next launch.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace plumora::testing {
namespace {

// How soon a person sees the tray icon, whatever the keyring does.
constexpr std::chrono::milliseconds trayPromptly = 2s;

class FirstLaunchKeyringJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.loginKeyring = false}; }

    // The prompter's dialog, shown or taken off the screen; its leader window is 10 pixels
    // square. The one that shows comes first.
    std::optional<ScreenWindow> keyringPrompt()
    {
        std::optional<ScreenWindow> hidden;
        for (const ScreenWindow& each : m_screen->windowsOf("gcr-prompter")) {
            if (each.geometry.width() <= 100)
                continue;
            if (each.viewable)
                return each;
            hidden = hidden ? hidden : each;
        }
        return hidden;
    }

    // The prompt is left for later, unanswered, and out of the way. While its window shows the
    // prompter holds the keyboard and the pointer (a system prompt grabs both), so a person
    // could neither type nor click anywhere else, and a window manager need not minimise it when
    // asked (openbox here did not). So the window is taken off the screen directly: the server
    // lets go of its grabs, and the keyring still waits for the answer.
    void takeOffTheScreen(const ScreenWindow& window)
    {
        xcb_connection_t* connection =
            xcb_connect(m_desktop->displayName().toLocal8Bit().constData(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection));
        xcb_unmap_window(connection, window.id);
        // A round trip: the unmap has been carried out when it returns.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }
};

TEST_F(FirstLaunchKeyringJourney, AnUnansweredKeyringPromptHoldsUpNothingAndTheSignInOutlivesTheLaunch)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(trayShownAfterLaunch());
    RecordProperty("trayShownAfterFirstLaunchMs", int(trayShownAfterLaunch()->count()));
    EXPECT_LE(*trayShownAfterLaunch(), trayPromptly) << "the tray icon waited for the keyring";
    // The keyring did ask: otherwise this journey shows nothing of what it is about.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto shown = keyringPrompt();
            return shown && shown->viewable;
        },
        stepTimeout))
        << "the keyring never asked for a new keyring's password";
    const xcb_window_t prompt = keyringPrompt()->id;
    ASSERT_NO_FATAL_FAILURE(takeOffTheScreen(*keyringPrompt()));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto shown = keyringPrompt();
            return shown && !shown->viewable && !m_screen->inputHeldByAnotherProgram();
        },
        stepTimeout))
        << "the prompt did not go out of the way, or still holds the keyboard or the pointer";

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in while the prompt was open";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
    const auto stillOpen = keyringPrompt();
    EXPECT_TRUE(stillOpen && stillOpen->id == prompt)
        << "the prompt was answered: the journey no longer leaves it open";
    EXPECT_TRUE(launchJournalHas(QStringLiteral("secrets"), QStringLiteral("secret_store_fallback_file")))
        << "the journal does not say the secrets went to the file";
    ASSERT_NO_FATAL_FAILURE(quit());

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(trayShownAfterLaunch());
    RecordProperty("trayShownAfterRelaunchMs", int(trayShownAfterLaunch()->count()));
    EXPECT_LE(*trayShownAfterLaunch(), trayPromptly)
        << "the tray icon waited for the keyring at the relaunch";
    EXPECT_TRUE(waitForCompanion(launchTimeout)) << "the person is not signed in at the relaunch";
}

} // namespace
} // namespace plumora::testing
