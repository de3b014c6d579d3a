// What follows the sign-in for a companion met before it: on the next launch, with the account
// restored, Zuva stands on the floor, turns to the person and speaks its intro lines with its
// waves, snack walk and dance, then waits with the ask to press the voice hotkey once, which
// stays while nothing is said.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {

class PostSignInIntroJourney : public Journey
{
protected:
    // Zuva has an intro before the sign-in, which is what makes the picker open.
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,zuva"); }
};

TEST_F(PostSignInIntroJourney, ZuvaMetBeforeTheSignInSpeaksItsIntroAndWaitsForTheVoiceHotkey)
{
    ASSERT_NO_FATAL_FAILURE(signUpAfterAnIntroOf(QStringLiteral("zuva")));

    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(
        waitForEvent(QStringLiteral("status"), QStringLiteral("Zuva is ready to talk"), launchTimeout))
        << "the continuation did not start for Zuva";
    ASSERT_TRUE(waitForCompanion(launchTimeout)) << "Zuva did not come to the desktop";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Zuva")));
    screenshot(QStringLiteral("post-sign-in-intro-line"));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Ctrl + Alt lets Zuva hear you"),
                             launchTimeout))
        << "the intro did not end on the voice hotkey";
    screenshot(QStringLiteral("post-sign-in-voice-hint"));
    // Parked: the ask stays while the person says nothing.
    waitUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_TRUE(companionShown());
    screenshot(QStringLiteral("post-sign-in-voice-hint-waiting"));
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT count(*) FROM auth_users"))->toInt(), 1);
    EXPECT_FALSE(readDefaults().contains("plumora.onboarding.preAuthCompletedIntroCompanionID"))
        << "the intro's record was not used up";
}

} // namespace
} // namespace plumora::testing
