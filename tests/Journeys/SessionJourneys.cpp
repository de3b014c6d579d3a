// The account's session ending under the person: the backend refuses the stored session, and
// the whole program goes back to the guest state, from where signing in again works.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

TEST_F(Journey, ARefusedRefreshTakesTheWholeProgramToTheGuestStateAndSigningInAgainWorks)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto guestPanel = openPanel();
    ASSERT_TRUE(guestPanel);
    ASSERT_TRUE(waitForPanelToSettle());
    const QSize guestPanelSize = panel()->geometry.size();
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    closePanel();
    ASSERT_TRUE(waitForCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());

    // The backend forgets the session: its access token is refused and so is the refresh.
    ASSERT_NO_FATAL_FAILURE(changeLocalBackend(
        {QStringLiteral("DELETE FROM auth_refresh_tokens"), QStringLiteral("DELETE FROM auth_sessions")}));
    ASSERT_NO_FATAL_FAILURE(launch());
    // Not a sign-out the person chose: the account hears that the backend ended the session.
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("auth"), QStringLiteral("session_ended_by_backend"), launchTimeout))
        << "the refused session did not end the program's session";
    EXPECT_TRUE(waitForCompanionGone()) << "the companion stayed after the session ended";
    const auto signInPanel = openPanel();
    ASSERT_TRUE(signInPanel) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    EXPECT_EQ(panel()->geometry.size(), guestPanelSize) << "the panel does not show the sign-in tiles";

    ASSERT_NO_FATAL_FAILURE(signIn(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "signing in again failed";
    closePanel();
    EXPECT_TRUE(waitForCompanion()) << "the companion did not come back after signing in again";
}

// Return in the password field does what the form's filled button does: the person is signed in
// to the account that exists, and no second one is made.
TEST_F(Journey, ReturnInTheSignInFormSignsIn)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_NO_FATAL_FAILURE(changeLocalBackend(
        {QStringLiteral("DELETE FROM auth_refresh_tokens"), QStringLiteral("DELETE FROM auth_sessions")}));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("auth"), QStringLiteral("session_ended_by_backend"), launchTimeout));
    ASSERT_TRUE(waitForCompanionGone());
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());

    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::signIn));
    beginStep();
    m_hands->tap(XK_Return);
    EXPECT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "Return did not sign in";
    closePanel();
    EXPECT_TRUE(waitForCompanion()) << "the companion did not come back after signing in";
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(
        localBackendValue(QStringLiteral("SELECT count(*) FROM auth_users")).value_or(QVariant()).toInt(), 1)
        << "Return made another account";
}

} // namespace
} // namespace plumora::testing
