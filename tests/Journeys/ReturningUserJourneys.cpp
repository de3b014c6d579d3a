// A person who has been through the onboarding once and signs in again: after a Log Out on this
// machine, or in a new home on an account that finished it elsewhere. The companion picker the
// signed-out panel shows gives way, the panel closes, the companion comes back, and no part of
// the onboarding plays again, neither then nor at the next launch.

#include "Journeys/BackendJourney.h"

#include "TestSupport/EventLoopWait.h"

#include <QTemporaryDir>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// Zuva's tile in the picker, from the panel's top-left corner.
constexpr QPoint pickerZuvaTile(74, 446);
// Where Log Out is on the signed-in settings page once its user section is closed, from the
// panel's left and bottom.
constexpr int logOutFromLeft = 228;
constexpr int logOutFromBottom = 46;

class ReturningUserJourney : public BackendJourney
{
protected:
    // Zuva has an intro before the sign-in, which is what makes the picker open.
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,zuva"); }

    // The last tab of the bar, which is the settings tab whoever is signed in.
    void openTheSettingsTab(int tabCount)
    {
        ASSERT_TRUE(openPanel()) << "the panel did not open";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        // The selected pill is tinted blue, the others a near-grey lilac.
        const auto selected = [&] {
            const auto open = panel();
            if (!open)
                return false;
            const QPoint pill = tabPillPoint(open->geometry, tabCount - 1, tabCount);
            const QColor colour = m_screen->grab(QRect(pill, QSize(1, 1))).pixelColor(0, 0);
            return colour.blue() - colour.red() > 30;
        };
        if (!selected())
            m_hands->click(tabPillPoint(panel()->geometry, tabCount - 1, tabCount));
        ASSERT_TRUE(waitUntil(selected, stepTimeout)) << "the settings tab did not open";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    }

    // A new person's first day: Zuva confirmed in the picker, its intro before the sign-in (the
    // narrator, the two taps that wake it, its greeting), the account made on the form that
    // follows, and the tour after the sign-in up to its hand-off, left there without a word.
    void meetZuvaAndSignUp()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout));
        ASSERT_TRUE(openPanel());
        ASSERT_TRUE(waitForPanelToSettle());
        clickInPanel(pickerZuvaTile);
        ASSERT_TRUE(waitForPanelToSettle());
        // The choose-confirm card takes Return.
        beginStep();
        m_hands->tap(XK_Return);
        notePickerChoiceMade();
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Zuva to wake up"), 60s))
            << "the companion never lay down asleep";
        beginStep();
        ASSERT_TRUE(clickTheSleepingFigure());
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tap Zuva again")));
        // Clicks under 0.36 s apart count as one.
        waitUntil([] { return false; }, 600ms);
        beginStep();
        ASSERT_TRUE(clickTheSleepingFigure());
        ASSERT_TRUE(
            waitForEvent(QStringLiteral("status"), QStringLiteral("Sign in to start onboarding"), 40s))
            << "the greeting did not end in the sign-in";
        ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout));
        ASSERT_TRUE(waitForPanelToSettle());
        ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::createAccount));
        pressCreateAccount();
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Ctrl + Alt lets Zuva hear you"),
                                 launchTimeout))
            << "the tour after the sign-in did not reach its hand-off";
    }

    // The person leaves the picker alone and signs in on the settings tab.
    void signInPastThePicker()
    {
        ASSERT_TRUE(
            waitForEvent(QStringLiteral("status"), QStringLiteral("Choose a companion"), launchTimeout))
            << "the signed-out panel did not offer the companion picker";
        ASSERT_NO_FATAL_FAILURE(openTheSettingsTab(2));
        screenshot(QStringLiteral("returning-user-picker-settings"));
        notePickerChoiceMade();
        ASSERT_NO_FATAL_FAILURE(signIn(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
            << "signing in again failed";
    }

    // What a returning person meets once signed in: the panel closes like any other, the
    // companion comes back, and for a while nothing of the onboarding begins.
    void expectNoOnboarding(const char* when)
    {
        closePanel();
        EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout))
            << "the panel stayed open " << when;
        EXPECT_TRUE(waitForCompanion()) << "the companion did not come back " << when;
        screenshot(QStringLiteral("returning-user-") + QString::fromLatin1(when).replace(u' ', u'-'));
        waitUntil([] { return false; }, std::chrono::seconds(4));
        for (const char* beat : {"narrator", "Zuva is ready to talk", "Choose a companion"})
            EXPECT_FALSE(waitForEvent(QStringLiteral("status"), QString::fromLatin1(beat), 0ms))
                << "\"" << beat << "\" came " << when;
    }
};

// Zuva's onboarding taken to its hand-off and left there: that person has been through it. After
// a Log Out the signed-out panel offers the picker again; signed in from the settings tab, they
// meet their companion and nothing of the onboarding, then or at the next launch.
TEST_F(ReturningUserJourney, AfterLogOutSigningInAgainBringsNoOnboarding)
{
    ASSERT_NO_FATAL_FAILURE(meetZuvaAndSignUp());
    ASSERT_NO_FATAL_FAILURE(openTheSettingsTab(5));
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    clickInPanel(QPoint(logOutFromLeft, panel()->geometry.height() - logOutFromBottom));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_out")))
        << "Log Out did not sign out";
    ASSERT_NO_FATAL_FAILURE(signInPastThePicker());
    expectNoOnboarding("after signing in again");
    ASSERT_NO_FATAL_FAILURE(quit());

    ASSERT_NO_FATAL_FAILURE(launch());
    expectNoOnboarding("at the next launch");
    ASSERT_NO_FATAL_FAILURE(quit());
    const Json completed = readDefaults().value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_EQ(completed.size(), 1u) << completed.dump();
    EXPECT_TRUE(completed.begin().value().get<bool>()) << "the finished tour was not recorded";
}

// A new home, as a new machine is: its first launch offers the picker, and the account that
// finished the onboarding in another home signs in past it to its companion.
TEST_F(ReturningUserJourney, AnAccountThatFinishedTheOnboardingElsewhereMeetsNoneInANewHome)
{
    const std::size_t from = requestsSoFar();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi is on the way")))
        << "the companion chosen in the picker was not brought";
    closePanel();
    ASSERT_TRUE(waitForCompanion());
    const std::set<QString> account = signedInCallersSince(from);
    ASSERT_EQ(account.size(), 1u);
    EXPECT_TRUE(waitUntil(
        [&] { return m_backend.userMetadata(*account.begin()).value("plumora_onboarding_completed", false); },
        stepTimeout))
        << "the account does not know its user finished the onboarding";
    ASSERT_NO_FATAL_FAILURE(quit());

    QTemporaryDir newHome;
    ASSERT_TRUE(newHome.isValid());
    ASSERT_NO_FATAL_FAILURE(moveIntoHome(newHome.path()));
    ASSERT_NO_FATAL_FAILURE(pointTheHomeAtTheBackend());
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signInPastThePicker());
    expectNoOnboarding("in the new home");
}

} // namespace
} // namespace plumora::testing
