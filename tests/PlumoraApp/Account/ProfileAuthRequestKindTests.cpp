#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Kind = ProfileAuthRequestKind;
using Provider = PlumoraProfileOAuthProvider;

const QUuid kNonce = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));

struct KindTextCase
{
    const char* name;
    Kind kind;
    std::optional<QString> providerDisplayName;
    std::optional<QString> pendingOAuthProviderID;
    std::optional<QString> launchProfileStatusMessage;
    QString launchStatusMessage;
    QString launchFailureStatusMessage;
    QString statusFailureMessage;
    QString callbackFailureStatusMessage;
};

class RequestKindTexts : public ::testing::TestWithParam<KindTextCase>
{
};

TEST_P(RequestKindTexts, EachKindNamesItsProviderAndItsOutcomes)
{
    const KindTextCase& row = GetParam();
    EXPECT_EQ(row.kind.providerDisplayName(), row.providerDisplayName);
    EXPECT_EQ(row.kind.pendingOAuthProviderID(), row.pendingOAuthProviderID);
    EXPECT_EQ(row.kind.launchProfileStatusMessage(), row.launchProfileStatusMessage);
    EXPECT_EQ(row.kind.launchStatusMessage(), row.launchStatusMessage);
    EXPECT_EQ(row.kind.launchFailureStatusMessage(), row.launchFailureStatusMessage);
    EXPECT_EQ(row.kind.statusFailureMessage(), row.statusFailureMessage);
    EXPECT_EQ(row.kind.callbackFailureStatusMessage(), row.callbackFailureStatusMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RequestKindTexts,
    ::testing::Values(
        KindTextCase{"emailSignIn", Kind::credentials(PlumoraProfileAuthMode::signIn), std::nullopt,
                     std::nullopt, std::nullopt, "Fablewisp auth started", "Fablewisp couldn't start auth",
                     "Fablewisp couldn't sign in", "Fablewisp couldn't finish sign in"},
        KindTextCase{"emailCreateAccountOnlyChangesTheFailure",
                     Kind::credentials(PlumoraProfileAuthMode::createAccount), std::nullopt, std::nullopt,
                     std::nullopt, "Fablewisp auth started", "Fablewisp couldn't start auth",
                     "Fablewisp couldn't create the account", "Fablewisp couldn't finish sign in"},
        KindTextCase{"googleSignIn", Kind::oauthSignIn(Provider::google), QStringLiteral("Google"),
                     QStringLiteral("google"),
                     QStringLiteral("Continue in your browser to finish Google sign in."),
                     "Google sign in started", "Fablewisp couldn't start Google sign in",
                     "Fablewisp couldn't finish Google sign in", "Fablewisp couldn't finish sign in"},
        KindTextCase{"discordLink", Kind::oauthLink(Provider::discord), QStringLiteral("Discord"),
                     QStringLiteral("discord"),
                     QStringLiteral("Continue in your browser to link Discord to this profile."),
                     "Discord link started", "Fablewisp couldn't start Discord link",
                     "Fablewisp couldn't finish Discord link", "Fablewisp couldn't finish Discord link"},
        KindTextCase{"walletSignInIgnoresItsNonce", Kind::web3SignIn(kNonce), QStringLiteral("Web3"),
                     QStringLiteral("web3"),
                     QStringLiteral("Continue in your browser to finish Web3 sign in."),
                     "Web3 sign in started", "Fablewisp couldn't start Web3 sign in",
                     "Fablewisp couldn't finish Web3 sign in", "Fablewisp couldn't finish Web3 sign in"},
        KindTextCase{"walletLink", Kind::web3Link(kNonce), QStringLiteral("Web3"), QStringLiteral("web3"),
                     QStringLiteral("Continue in your browser to link a wallet to this profile."),
                     "Web3 link started", "Fablewisp couldn't start Web3 link",
                     "Fablewisp couldn't finish Web3 link", "Fablewisp couldn't finish Web3 link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestKindTimeouts, ProviderTimeoutNamesTheProviderTwice)
{
    EXPECT_EQ(
        Kind::oauthSignIn(Provider::x).profileTimeoutMessage(),
        QStringLiteral("X sign in timed out before Fablewisp received the callback. Check the X provider "
                       "settings, Supabase Auth logs, and callback URL, then try again."));
    EXPECT_EQ(Kind::credentials(PlumoraProfileAuthMode::createAccount).profileTimeoutMessage(),
              QStringLiteral("Supabase signup timed out while creating the account. Check Auth logs, SMTP "
                             "delivery, and any auth hooks, then try again."));
}

TEST(RequestKindCallbackTexts, LinksSayLinkedAndSignInsWelcomeTheProfile)
{
    PlumoraUserProfile pixel;
    pixel.displayName = QStringLiteral("Pixel");
    EXPECT_EQ(Kind::oauthLink(Provider::google).callbackStatusMessage(pixel),
              QStringLiteral("Google account linked"));
    EXPECT_EQ(Kind::oauthLink(Provider::google).callbackProfileStatusMessage(),
              QStringLiteral("Google account linked."));
    EXPECT_EQ(Kind::web3SignIn(kNonce).callbackStatusMessage(pixel), QStringLiteral("Welcome, Pixel"));
    EXPECT_EQ(Kind::web3SignIn(kNonce).callbackProfileStatusMessage(), std::nullopt);
    EXPECT_EQ(Kind::credentials(PlumoraProfileAuthMode::signIn).callbackStatusMessage(PlumoraUserProfile()),
              QStringLiteral("Welcome, "));
}

} // namespace
} // namespace plumora::testing
