// The onboarding's replay, as a developer starts it with its switch: after the stored profile has
// loaded, the finished onboarding is forgotten and the companion is prepared for it again.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {

class OnboardingReplayJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_ONBOARDING_REPLAY_ON_LAUNCH"), QStringLiteral("1"));
        return environment;
    }
};

TEST_F(OnboardingReplayJourney, TheSwitchReplaysTheOnboardingOnceTheProfileHasLoaded)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    // Start-up's own lines: the launch journal, not a step's.
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"), QStringLiteral("Sign in to test onboarding"));
        },
        stepTimeout))
        << "a guest's replay did not ask for a sign-in";
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    closePanel();
    ASSERT_TRUE(waitForCompanion());

    ASSERT_NO_FATAL_FAILURE(relaunch());
    EXPECT_TRUE(waitForCompanion(launchTimeout)) << "the companion did not come back for the replay";
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"), QStringLiteral(" onboarding")) &&
                   launchJournalHas(QStringLiteral("status"), QStringLiteral("Preparing "));
        },
        stepTimeout))
        << "the replay did not prepare the companion";
    quit();
    const Json defaults = readDefaults();
    const Json completed = defaults.value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_TRUE(completed.contains(accountUserKey())) << defaults.dump();
    EXPECT_FALSE(completed.at(accountUserKey()).get<bool>())
        << "the replay did not forget the finished onboarding";
}

} // namespace
} // namespace plumora::testing
