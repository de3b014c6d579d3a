#include "AccountFlowFixture.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kCodeCallback(QStringLiteral("fablewisp://auth-callback?code=single-use"));

class ProviderSignIn : public AccountFlowTest
{
};

TEST_F(ProviderSignIn, WithoutASheetTheBrowserOpensAndTheRequestStaysPending)
{
    webAuth.setSheetAvailable(false);
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    ASSERT_EQ(webAuth.browserOpens().size(), 1);
    EXPECT_EQ(webAuth.browserOpens().front().query(), QStringLiteral("provider=google"));
    EXPECT_TRUE(sheet().pending());
    EXPECT_EQ(sheet().pendingOAuthProviderID(), QStringLiteral("google"));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Continue in your browser to finish Google sign in."));
    EXPECT_EQ(appStatus(), QStringLiteral("Google sign in started"));

    advanceSeconds(90);
    EXPECT_FALSE(sheet().pending()) << "the watchdog ends a browser sign-in that never returns";
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish Google sign in"));
}

TEST_F(ProviderSignIn, NeitherSheetNorBrowserEndsWithTheLaunchFailure)
{
    webAuth.setSheetAvailable(false);
    webAuth.setBrowserAvailable(false);
    account->startOAuthProfileAuthentication(QStringLiteral("discord"));
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(sheetStatus(),
              ProfileAuthError::oauthLaunchFailed(QStringLiteral("Discord")).errorDescription());
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't start Discord sign in"));
}

TEST_F(ProviderSignIn, ClosingTheSheetCancelsQuietly)
{
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    ASSERT_TRUE(webAuth.shownPage().has_value());
    EXPECT_EQ(webAuth.shownCallbackScheme(), QStringLiteral("fablewisp"));
    webAuth.finish(WebAuthSessionError(WebAuthSessionError::Kind::cancelled));
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(sheetStatus(), QStringLiteral("Sign in cancelled."));
    EXPECT_EQ(appStatus(), QStringLiteral("Sign in cancelled"));
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(ProviderSignIn, ASheetEndingWithoutACallbackIsReported)
{
    account->startOAuthProfileAuthentication(QStringLiteral("x"));
    webAuth.finish(WebAuthSessionError(WebAuthSessionError::Kind::noCallback));
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(sheetStatus(), WebAuthSessionError(WebAuthSessionError::Kind::noCallback).description());
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish X sign in"));
    const auto* failed = sink.find(QStringLiteral("oauth_web_auth_failed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->metadata.at(QStringLiteral("provider")), QStringLiteral("x"));
}

TEST_F(ProviderSignIn, TheSheetsCallbackSignsInAndWelcomes)
{
    profile.callbackAnswer.value = signedInProfile();
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    webAuth.deliverCallback(kCodeCallback);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(appStatus(), QStringLiteral("Welcome, Ada"));
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
    const auto* signedIn = sink.find(QStringLiteral("signed_in"));
    ASSERT_NE(signedIn, nullptr);
    EXPECT_EQ(signedIn->metadata.at(QStringLiteral("provider")), QStringLiteral("oauth"));
    EXPECT_TRUE(onProfileCard());
}

TEST_F(ProviderSignIn, NothingStartsWhileSignedInOrWhileARequestRuns)
{
    signInDirectly();
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    EXPECT_FALSE(webAuth.shownPage().has_value());

    rebuild();
    sheet().setWalletPending(true);
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    EXPECT_FALSE(webAuth.shownPage().has_value());
    EXPECT_TRUE(webAuth.browserOpens().isEmpty());
}

TEST_F(ProviderSignIn, AnUnusableProviderAddressIsReportedWithTheProvider)
{
    profile.oauthURLError = std::make_exception_ptr(PlumoraError("Supabase is not configured."));
    account->startOAuthProfileAuthentication(QStringLiteral("discord"));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Supabase is not configured."));
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't start Discord sign in"));
    const auto* failed = sink.find(QStringLiteral("oauth_url_fetch_failed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->metadata.at(QStringLiteral("provider")), QStringLiteral("discord"));
}

TEST_F(ProviderSignIn, ChoosingAnotherMethodAbandonsAPendingProvider)
{
    webAuth.setSheetAvailable(false);
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    account->chooseAnotherProfileLoginMethod();
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(sheetStatus(), QStringLiteral("Choose another login method."));
    EXPECT_EQ(appStatus(), QStringLiteral("Choose another login method"));
}

class SignInCallback : public AccountFlowTest
{
protected:
    void deliver(const QUrl& url)
    {
        startTask(clock, nullptr, QStringLiteral("test callback"), [this, url](TaskContext) -> QCoro::Task<> {
            co_await account->handleIncomingAuthCallback(url);
        });
    }
};

TEST_F(SignInCallback, ShopReturnsLeaveTheSignInAlone)
{
    webAuth.setSheetAvailable(false);
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    deliver(QUrl(QStringLiteral("fablewisp://shop-callback?status=cancelled")));
    EXPECT_TRUE(sheet().pending());
    EXPECT_TRUE(profile.callbacks.empty());
}

TEST_F(SignInCallback, AConfirmationLinkWithNoRequestSignsInSilently)
{
    profile.callbackAnswer.value =
        signedInProfile(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), "Bea");
    deliver(kCodeCallback);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(appStatus(), QStringLiteral("Welcome, Bea"));
    EXPECT_EQ(sink.find(QStringLiteral("signed_in")), nullptr);
}

TEST_F(SignInCallback, AnExchangeSlowerThanTwentySecondsFails)
{
    profile.callbackAnswer = {.delay = seconds(25), .value = signedInProfile()};
    deliver(kCodeCallback);
    advanceSeconds(20);
    EXPECT_EQ(sheetStatus(), ProfileAuthError::callbackTimedOut().errorDescription());
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish sign in"));
    EXPECT_NE(sink.find(QStringLiteral("auth_callback_failed")), nullptr);
    advanceSeconds(10);
    EXPECT_FALSE(access->userProfile().isAuthenticated) << "the late exchange is dropped";
}

TEST_F(SignInCallback, ARefusedExchangeEndsTheRequestAndForgetsTheWaitingGateRecord)
{
    access->setPendingProviderAppAccessGateRecord(PlumoraAppAccessGateRecord{
        .allowedToUseApp = true, .jurisdiction = "US", .evaluatedAt = clock.now()});
    webAuth.setSheetAvailable(false);
    account->startOAuthProfileAuthentication(QStringLiteral("google"));
    profile.callbackAnswer.error =
        std::make_exception_ptr(PlumoraError("That sign-in link is not valid for Fablewisp."));
    deliver(QUrl(QStringLiteral("fablewisp://auth-callback?code=stale")));
    EXPECT_FALSE(sheet().pending());
    EXPECT_EQ(sheetStatus(), QStringLiteral("That sign-in link is not valid for Fablewisp."));
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish sign in"));
    EXPECT_FALSE(access->pendingProviderAppAccessGateRecord().has_value());
}

TEST_F(SignInCallback, CallbackTextsFollowTheKindThatWasActiveWhenItArrived)
{
    profile.callbackAnswer = {.delay = seconds(3), .value = signedInProfile()};
    webAuth.setSheetAvailable(false);
    account->startOAuthProfileAuthentication(QStringLiteral("discord"));
    deliver(kCodeCallback);
    // The request ends meanwhile; the callback still speaks for the Discord sign-in it came back for.
    account->chooseAnotherProfileLoginMethod();
    advanceSeconds(3);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(sink.find(QStringLiteral("signed_in"))->metadata.at(QStringLiteral("provider")),
              QStringLiteral("oauth"));
}

} // namespace
} // namespace plumora::testing
