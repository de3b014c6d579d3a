#include "AccountFlowFixture.h"
#include "PlumoraApp/Account/AccountSignInRequest.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Mode = PlumoraProfileAuthMode;

std::exception_ptr backendRefusal(const char* text)
{
    return std::make_exception_ptr(PlumoraError(text));
}

class EmailSignIn : public AccountFlowTest
{
protected:
    void fillForm(Mode mode, const QString& email, const QString& password, const QString& name = {})
    {
        account->setProfileAuthMode(mode);
        sheet().setEmailDraft(email);
        sheet().setPasswordDraft(password);
        sheet().setDisplayNameDraft(name);
    }
};

struct FormCase
{
    const char* name;
    Mode mode;
    QString email;
    QString password;
    QString displayName;
    QString expectedStatus;
};

class IncompleteForms : public EmailSignIn, public ::testing::WithParamInterface<FormCase>
{
};

TEST_P(IncompleteForms, ExplainWhatIsMissingWithoutAskingTheBackend)
{
    const FormCase& row = GetParam();
    fillForm(row.mode, row.email, row.password, row.displayName);
    account->submitProfileAuthentication();
    EXPECT_EQ(sheetStatus(), row.expectedStatus);
    EXPECT_EQ(profile.signInCalls + profile.signUpCalls, 0);
    EXPECT_FALSE(sheet().pending());
}

INSTANTIATE_TEST_SUITE_P(Forms, IncompleteForms,
                         ::testing::Values(FormCase{"blankEmail", Mode::signIn, "   ", "secret", "",
                                                    "Add your email and password first."},
                                           FormCase{"emptyPassword", Mode::signIn, "ada@example.com", "", "",
                                                    "Add your email and password first."},
                                           FormCase{"newAccountWithoutName", Mode::createAccount,
                                                    "ada@example.com", "secret", "  ",
                                                    "Add a display name so your avatar has a name."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmailSignIn, BlankPasswordCountsAsGivenAndTheEmailIsTrimmed)
{
    profile.signInAnswer.value = signedInProfile();
    fillForm(Mode::signIn, QStringLiteral("  ada@example.com \n"), QStringLiteral("   "));
    account->submitProfileAuthentication();
    EXPECT_EQ(profile.lastEmail, QStringLiteral("ada@example.com"));
    EXPECT_EQ(profile.lastPassword, QStringLiteral("   "));
}

TEST_F(EmailSignIn, SubmittingWhileARequestRunsChangesNothing)
{
    profile.signInAnswer = {.delay = seconds(5), .value = signedInProfile()};
    fillForm(Mode::signIn, QStringLiteral("ada@example.com"), QStringLiteral("secret"));
    account->submitProfileAuthentication();
    ASSERT_TRUE(sheet().pending());
    sheet().setEmailDraft(QString());
    account->submitProfileAuthentication();
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
    EXPECT_EQ(profile.signInCalls, 1);
}

// Signing in to an account the gate blocks leaves the explanation where the person reads it,
// instead of greeting them by name over it.
TEST_F(EmailSignIn, ABlockedAccountKeepsItsExplanation)
{
    rebuild(true);
    PlumoraUserProfile blocked = signedInProfile();
    blocked.appAccessGateRecord = PlumoraAppAccessGateRecord{
        .allowedToUseApp = false, .jurisdiction = "GB", .evaluatedAt = clock.now()};
    profile.signInAnswer.value = blocked;
    fillForm(Mode::signIn, QStringLiteral("ada@example.com"), QStringLiteral("secret"));
    account->submitProfileAuthentication();
    advanceSeconds(1);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp is unavailable for this account"));
    EXPECT_EQ(sheetStatus(), access->appAccessBlockedMessage());
    EXPECT_NE(sheetStatus(), QStringLiteral("<none>"));
    EXPECT_NE(sink.find(QStringLiteral("signed_in")), nullptr) << "the account did sign in";
}

TEST_F(EmailSignIn, SuccessAppliesTheProfileAndSaysWhoSignedIn)
{
    profile.signInAnswer = {.delay = seconds(2), .value = signedInProfile()};
    fillForm(Mode::signIn, QStringLiteral("ada@example.com"), QStringLiteral("secret"));
    account->submitProfileAuthentication();
    EXPECT_TRUE(sheet().pending());
    advanceSeconds(2);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(appStatus(), QStringLiteral("Signed in as Ada"));
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
    const auto* signedIn = sink.find(QStringLiteral("signed_in"));
    ASSERT_NE(signedIn, nullptr);
    EXPECT_EQ(signedIn->metadata,
              (DiagnosticsMetadata{{QStringLiteral("provider"), QStringLiteral("email")}}));
    EXPECT_FALSE(sheet().activeRequestID().has_value());
}

TEST_F(EmailSignIn, SignUpAwaitingConfirmationReturnsToSignInWithoutApplying)
{
    profile.signUpAnswer.value = AccountSignUpResult{signedInProfile(), true};
    fillForm(Mode::createAccount, QStringLiteral("ada@example.com"), QStringLiteral("secret"),
             QStringLiteral("Ada"));
    account->submitProfileAuthentication();
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(sheet().mode(), Mode::signIn);
    EXPECT_TRUE(sheet().passwordDraft().isEmpty());
    EXPECT_EQ(sheetStatus(), QStringLiteral("Check your email to finish setup."));
    EXPECT_EQ(appStatus(), QStringLiteral("Account created. Email confirmation required."));
}

TEST_F(EmailSignIn, SignUpWithASessionWelcomesTheNewAccount)
{
    profile.signUpAnswer.value = AccountSignUpResult{signedInProfile(), false};
    fillForm(Mode::createAccount, QStringLiteral("ada@example.com"), QStringLiteral("secret"),
             QStringLiteral("Ada"));
    account->submitProfileAuthentication();
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(appStatus(), QStringLiteral("Welcome, Ada"));
}

TEST_F(EmailSignIn, FailureShowsTheErrorAndTheModesSentence)
{
    profile.signUpAnswer.error =
        backendRefusal("POST /auth/v1/signup: 422 weak_password: Password is too short");
    fillForm(Mode::createAccount, QStringLiteral("ada@example.com"), QStringLiteral("x"),
             QStringLiteral("Ada"));
    account->submitProfileAuthentication();
    EXPECT_EQ(sheetStatus(),
              QStringLiteral("POST /auth/v1/signup: 422 weak_password: Password is too short"));
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't create the account"));
    const auto* failed = sink.find(QStringLiteral("credential_auth_failed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->metadata.at(QStringLiteral("mode")), QStringLiteral("create_account"));
    EXPECT_FALSE(sheet().pending());
}

TEST_F(EmailSignIn, WatchdogEndsAStalledSignInAndTheLateAnswerIsDropped)
{
    profile.signInAnswer = {.delay = seconds(40), .value = signedInProfile()};
    fillForm(Mode::signIn, QStringLiteral("ada@example.com"), QStringLiteral("secret"));
    account->submitProfileAuthentication();
    advanceSeconds(17.9);
    EXPECT_TRUE(sheet().pending());
    advanceSeconds(0.2);
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(sheetStatus(),
              QStringLiteral("Supabase sign in timed out. Check the project's Auth logs and network "
                             "status, then try again."));
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't sign in"));
    advanceSeconds(30);
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't sign in"));
}

TEST_F(EmailSignIn, ANewRequestReplacesTheOldWatchdog)
{
    profile.signInAnswer = {.delay = seconds(60), .value = signedInProfile()};
    fillForm(Mode::signIn, QStringLiteral("ada@example.com"), QStringLiteral("secret"));
    account->submitProfileAuthentication();
    advanceSeconds(10);
    // The first request is abandoned (as choosing another method would) and a second one starts.
    account->signInRequest().resetProfileAuthRequestState();
    account->submitProfileAuthentication();
    advanceSeconds(10);
    EXPECT_TRUE(sheet().pending()) << "the first watchdog must not end the second request";
    advanceSeconds(8.5);
    EXPECT_FALSE(sheet().pending());
}

TEST_F(EmailSignIn, ChoosingAnotherMethodLeavesAnEmailRequestAlone)
{
    profile.signInAnswer = {.delay = seconds(5), .value = signedInProfile()};
    fillForm(Mode::signIn, QStringLiteral("ada@example.com"), QStringLiteral("secret"));
    account->submitProfileAuthentication();
    account->chooseAnotherProfileLoginMethod();
    EXPECT_TRUE(sheet().pending());
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
}

TEST_F(EmailSignIn, FixtureLoginWorksOnlyWhenTheAutomationVariablesNameIt)
{
    QProcessEnvironment automation;
    automation.insert(QStringLiteral("PLUMORA_AUTOMATION_FIXTURE_LOGIN"),
                      QStringLiteral("fixture@example.com"));
    automation.insert(QStringLiteral("PLUMORA_AUTOMATION_FIXTURE_PASSWORD"), QStringLiteral("fixture-pass"));
    AccountConfiguration configuration;
    configuration.fixtureLogin = AccountFixtureLogin::fromEnvironment(automation);
    rebuild(false, configuration);
    fillForm(Mode::signIn, QStringLiteral("fixture@example.com"), QStringLiteral("fixture-pass"));
    account->submitProfileAuthentication();
    EXPECT_EQ(profile.signInCalls, 0);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(access->userProfile().authProviderID, QStringLiteral("email"));
    EXPECT_EQ(appStatus(), QStringLiteral("Signed in as Fixture"));
    EXPECT_EQ(sink.find(QStringLiteral("signed_in")), nullptr);

    EXPECT_FALSE(AccountFixtureLogin::fromEnvironment(QProcessEnvironment()).has_value());
}

} // namespace
} // namespace plumora::testing
