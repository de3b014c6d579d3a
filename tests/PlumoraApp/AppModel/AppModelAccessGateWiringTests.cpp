#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The access gate in the production composition: the service at the configured address, the
// onboarding the sign-up opens through the account, and the panel's overlay slot.
using AppModelAccessGateWiring = AppModelTestEnvironment;

TEST_F(AppModelAccessGateWiring, ACreateAccountWithTheGateOnAsksTheGateAndShowsTheCard)
{
    LoopbackServer gate;
    gate.on("POST", "/gate/requirements",
            ScriptedReply::json({{"jurisdiction", "US"},
                                 {"shouldDisplay", true},
                                 {"approvedAgeCollectionMethods", {"date-of-birth"}}}));
    configuration.runtimeConfig.kIDAppGateEnabled = true;
    configuration.runtimeConfig.kIDAppGateURL = gate.url(QStringLiteral("/gate"));
    AppModel model(environment());
    MenuScaffoldModel& scaffold = *model.menuParts().menuScaffold;
    AccountModel& account = *model.accountParts().account;

    const QUrl overlay = scaffold.appAccessOnboardingOverlay();
    ASSERT_FALSE(overlay.isEmpty()) << "the overlay slot is filled";
    EXPECT_EQ(scaffold.pageModel(overlay), &account) << "the card gets the account's onboarding";

    model.stateParts().access->setAppAccessOnboardingCountryCode(QStringLiteral("US"));
    account.setProfileAuthMode(PlumoraProfileAuthMode::createAccount);
    account.setDisplayNameDraft(QStringLiteral("Ada"));
    account.setEmailDraft(QString::fromLatin1(kAdaEmail));
    account.setPasswordDraft(QString::fromLatin1(kAdaPassword));
    account.submitProfileAuthentication();

    ASSERT_TRUE(gate.waitForRequests(1));
    EXPECT_EQ(gate.requests()[0].path, QStringLiteral("/gate/requirements"));
    EXPECT_TRUE(waitUntil([&] { return scaffold.appAccessOnboardingPresented(); }));
    EXPECT_EQ(account.appAccessOnboarding()->collectionMethodName(), QStringLiteral("dateOfBirth"));
}

TEST_F(AppModelAccessGateWiring, WithTheGateOffTheSignUpGoesStraightToTheBackend)
{
    AppModel model(environment());
    AccountModel& account = *model.accountParts().account;
    account.setProfileAuthMode(PlumoraProfileAuthMode::createAccount);
    account.setDisplayNameDraft(QStringLiteral("Ada"));
    account.setEmailDraft(QString::fromLatin1(kAdaEmail));
    account.setPasswordDraft(QString::fromLatin1(kAdaPassword));
    account.submitProfileAuthentication();
    EXPECT_FALSE(account.appAccessOnboarding()->isOpen());
    EXPECT_FALSE(model.stateParts().access->appAccessOnboardingPresented());
}

} // namespace
} // namespace plumora::testing
