// The first launch on a desktop whose keyring asks a question nobody answers: gnome-keyring
// without a default collection, its prompter on the journey's display, and the "Choose password
// for new keyring" prompt left open. The program comes up as it would with no keyring at all,
// keeps the person's secrets in its private file, and still knows them at the next launch.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace plumora::testing {
namespace {

// How soon a person sees the tray icon, whatever the keyring does.
constexpr std::chrono::milliseconds trayPromptly = 2s;

class FirstLaunchKeyringJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.loginKeyring = false}; }

    // The prompter's dialog, shown or minimised; its leader window is 10 pixels square.
    std::optional<ScreenWindow> keyringPrompt()
    {
        for (const ScreenWindow& each : m_screen->windowsOf("gcr-prompter"))
            if (each.geometry.width() > 100)
                return each;
        return std::nullopt;
    }

    // What a person does with a dialog they will not answer now: minimises it (the window
    // manager's minimise button, as a request to the window manager). The prompter holds the
    // keyboard while it shows, so nothing else could be typed into.
    void minimise(const ScreenWindow& window)
    {
        xcb_connection_t* connection =
            xcb_connect(m_desktop->displayName().toLocal8Bit().constData(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection));
        const char name[] = "WM_CHANGE_STATE";
        xcb_intern_atom_reply_t* changeState = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        ASSERT_NE(changeState, nullptr);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.id;
        message.type = changeState->atom;
        message.data.data32[0] = 3; // IconicState
        std::free(changeState);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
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
    // Asked again until it takes: a request that comes before the window manager has taken the
    // new window on is dropped.
    const auto minimised = [&] {
        const auto shown = keyringPrompt();
        return shown && !shown->viewable;
    };
    for (int attempt = 0; attempt < 20 && !minimised(); ++attempt) {
        ASSERT_NO_FATAL_FAILURE(minimise(*keyringPrompt()));
        waitUntil(minimised, 1s);
    }
    ASSERT_TRUE(minimised()) << "the prompt did not go out of the way";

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
