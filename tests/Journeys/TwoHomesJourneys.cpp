// Two people on one desktop, as the README's recipe runs them: each copy of the program with a
// home and runtime folder of its own, both on the one session bus and its one keyring, and on
// one backend. Each signs in to their own account; neither home ever finds the other's sign-in.

#include "Journeys/BackendJourney.h"

#include "TestSupport/EventLoopWait.h"

#include <QTemporaryDir>

namespace plumora::testing {
namespace {

class TwoHomesJourney : public BackendJourney
{
protected:
    const JourneyAccount m_maren{QStringLiteral("Maren"), QStringLiteral("maren@fablewisp.local"),
                                 QStringLiteral("maren-password-42")};
    QTemporaryDir m_marensHome;
};

TEST_F(TwoHomesJourney, EachHomeSignsInToItsOwnAccountThroughTheOneKeyring)
{
    const QString demosHome = homeFolder();
    std::size_t from = requestsSoFar();
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const std::set<QString> demo = signedInCallersSince(from);
    ASSERT_EQ(demo.size(), 1u) << "the first person's account did not call the backend";
    ASSERT_NO_FATAL_FAILURE(quit());

    // The second person's copy starts signed out, though the keyring holds the first one's sign-in.
    ASSERT_TRUE(m_marensHome.isValid());
    ASSERT_NO_FATAL_FAILURE(moveIntoHome(m_marensHome.path()));
    ASSERT_NO_FATAL_FAILURE(pointTheHomeAtTheBackend());
    from = requestsSoFar();
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(
        launchJournalHas(QStringLiteral("lifecycle"), QStringLiteral("optimistic_local_session_start")))
        << "the second home started with the first one's sign-in";
    EXPECT_FALSE(companionShown()) << "a guest has no companion on the desktop";
    EXPECT_TRUE(callersSince(from).empty())
        << "the second home called the backend as the first one's account";
    screenshot(QStringLiteral("second-home-signed-out"));
    ASSERT_NO_FATAL_FAILURE(signUp(m_maren));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after the second sign-up";
    const std::set<QString> maren = signedInCallersSince(from);
    ASSERT_EQ(maren.size(), 1u);
    EXPECT_NE(maren, demo) << "the second person signed in as the first";
    ASSERT_NO_FATAL_FAILURE(quit());

    // Each home comes back signed in as its own person.
    for (const auto& [home, who] : {std::pair{demosHome, demo}, std::pair{m_marensHome.path(), maren}}) {
        ASSERT_NO_FATAL_FAILURE(moveIntoHome(home));
        from = requestsSoFar();
        ASSERT_NO_FATAL_FAILURE(launch());
        EXPECT_TRUE(
            launchJournalHas(QStringLiteral("lifecycle"), QStringLiteral("optimistic_local_session_start")))
            << home.toStdString() << " lost its sign-in";
        EXPECT_TRUE(waitForCompanion()) << home.toStdString() << " has no companion";
        EXPECT_EQ(signedInCallersSince(from), who) << home.toStdString() << " came back as someone else";
        ASSERT_NO_FATAL_FAILURE(quit());
    }
}

} // namespace
} // namespace plumora::testing
