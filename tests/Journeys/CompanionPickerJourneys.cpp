// The companion picker a new person meets first: the panel opens itself on it; a companion
// chosen there is met once the account exists.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {

class CompanionPickerJourney : public Journey
{
protected:
    // Zuva has an intro before the sign-in, which is what makes the picker open.
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,zuva"); }
};

TEST_F(CompanionPickerJourney, MochiChosenBeforeTheSignInComesOnceTheAccountExists)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout)) << "the panel did not open itself";
    EXPECT_TRUE(waitUntil([&] { return companionPickerWaiting(); }, stepTimeout))
        << "the panel did not open on the companion picker";
    ASSERT_TRUE(waitForPanelToSettle());
    EXPECT_FALSE(companionShown()) << "a guest has no companion on the desktop";
    screenshot(QStringLiteral("companion-picker"));

    ASSERT_NO_FATAL_FAILURE(chooseMochiInThePicker());
    screenshot(QStringLiteral("companion-picker-sign-in"));
    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::createAccount));
    pressCreateAccount();
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in"))) << "the sign-up did not sign in";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi is on the way")))
        << "the chosen companion was not brought";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
    ASSERT_NO_FATAL_FAILURE(quit());

    const Json defaults = readDefaults();
    const Json completed = defaults.value("plumora.onboarding.completedByUserKey", Json::object());
    ASSERT_TRUE(completed.contains(accountUserKey())) << defaults.dump();
    EXPECT_TRUE(completed.at(accountUserKey()).get<bool>()) << "Mochi's onboarding did not count as done";
    EXPECT_FALSE(defaults.contains("plumora.onboarding.signInFirstCompanionID")) << "the choice was not used up";
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT email FROM auth_users"))->toString(), m_account.email);
}

} // namespace
} // namespace plumora::testing
