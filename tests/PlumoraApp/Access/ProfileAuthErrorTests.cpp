#include "PlumoraApp/Access/ProfileAuthError.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

TEST(ProfileAuthError, InsertsTheProviderNameVerbatim)
{
    EXPECT_EQ(
        ProfileAuthError::oauthLaunchFailed(QStringLiteral(" Google ")).errorDescription(),
        QStringLiteral("Fablewisp couldn't open the  Google  auth flow. Check your default browser and try "
                       "again."));
    EXPECT_EQ(
        ProfileAuthError::oauthLaunchFailed(QString()).errorDescription(),
        QStringLiteral("Fablewisp couldn't open the  auth flow. Check your default browser and try again."));
}

TEST(ProfileAuthError, EachCaseHasItsSentenceAlsoAsTheExceptionText)
{
    const std::pair<ProfileAuthError, const char*> cases[] = {
        {ProfileAuthError::invalidWeb3ReturnURL(),
         "Fablewisp couldn't build the Web3 callback URL. Check the app auth redirect configuration."},
        {ProfileAuthError::web3CallbackMismatch(),
         "Fablewisp received a wallet callback for a different link "
         "request. Start Web3 linking again from the Profile tab."},
        {ProfileAuthError::callbackTimedOut(),
         "Fablewisp couldn't finish signing in \u2014 the callback took too "
         "long. Check your connection and try again."},
        {ProfileAuthError::web3SignInNonceMismatch(),
         "Fablewisp received a Web3 sign-in callback for a different "
         "request. Start Web3 sign in again from the Profile tab."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.errorDescription(), QString::fromUtf8(text));
        EXPECT_STREQ(error.what(), text);
    }
}

} // namespace
} // namespace plumora::testing
