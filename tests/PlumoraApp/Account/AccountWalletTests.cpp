#include "AccountFlowFixture.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "PlumoraApp/Account/AccountWalletLink.h"
#include "TestSupport/QtPrinters.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUuid kRequest = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}"));

class WalletFlows : public AccountFlowTest
{
protected:
    WalletFlows()
    {
        AccountConfiguration configuration;
        configuration.web3AuthEnabled = true;
        configuration.web3LinkURL = QUrl(QStringLiteral("https://bridge.test/connect"));
        rebuild(false, configuration);
    }

    void deliver(const QUrl& url)
    {
        startTask(clock, nullptr, QStringLiteral("test callback"), [this, url](TaskContext) -> QCoro::Task<> {
            co_await account->handleIncomingAuthCallback(url);
        });
    }

    QUrl signInCallback(const QString& status, const std::optional<QUuid>& nonce, const QString& message = {})
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("kind"), QStringLiteral("web3-signin"));
        query.addQueryItem(QStringLiteral("status"), status);
        if (nonce)
            query.addQueryItem(QStringLiteral("nonce"), nonce->toString(QUuid::WithoutBraces));
        if (!message.isEmpty())
            query.addQueryItem(QStringLiteral("message"), message);
        QUrl url(QStringLiteral("fablewisp://auth-callback"));
        url.setQuery(query);
        return url;
    }

    QUrl linkCallback(const QString& status, const std::optional<QUuid>& requestID,
                      const QString& message = {})
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("kind"), QStringLiteral("web3-link"));
        query.addQueryItem(QStringLiteral("status"), status);
        if (requestID)
            query.addQueryItem(QStringLiteral("request_id"), requestID->toString(QUuid::WithoutBraces));
        if (!message.isEmpty())
            query.addQueryItem(QStringLiteral("message"), message);
        QUrl url(QStringLiteral("fablewisp://auth-callback"));
        url.setQuery(query);
        return url;
    }

    std::optional<QUuid> activeNonce()
    {
        const auto& kind = sheet().activeRequestKind();
        return kind ? kind->identifier() : std::nullopt;
    }
};

TEST_F(WalletFlows, TheWalletButtonOpensTheBridgeWithANonceAndOurChallenge)
{
    account->startWeb3ProfileAuthentication();
    ASSERT_EQ(webAuth.browserOpens().size(), 1);
    const QUrlQuery query(webAuth.browserOpens().front());
    ASSERT_TRUE(activeNonce().has_value());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("nonce")), activeNonce()->toString(QUuid::WithoutBraces));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")), QStringLiteral("challenge-1"));
    EXPECT_TRUE(sheet().pending());
    EXPECT_EQ(appStatus(), QStringLiteral("Web3 sign in started"));
}

TEST_F(WalletFlows, TheWalletButtonDoesNothingWhenSwitchedOffOrSignedIn)
{
    rebuild();
    account->startWeb3ProfileAuthentication();
    EXPECT_TRUE(webAuth.browserOpens().isEmpty());

    AccountConfiguration configuration;
    configuration.web3AuthEnabled = true;
    configuration.web3LinkURL = QUrl(QStringLiteral("https://bridge.test/connect"));
    rebuild(false, configuration);
    signInDirectly();
    account->startWeb3ProfileAuthentication();
    EXPECT_TRUE(webAuth.browserOpens().isEmpty());
}

TEST_F(WalletFlows, ASignInCallbackForAnotherNonceIsRefused)
{
    account->startWeb3ProfileAuthentication();
    deliver(signInCallback(QStringLiteral("failed"), QUuid::createUuid()));
    EXPECT_EQ(sheetStatus(), ProfileAuthError::web3SignInNonceMismatch().errorDescription());
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish Web3 sign in"));
    EXPECT_FALSE(sheet().pending());
}

TEST_F(WalletFlows, ALateSignInCallbackAfterTheWatchdogIsAMismatch)
{
    account->startWeb3ProfileAuthentication();
    const QUuid nonce = *activeNonce();
    advanceSeconds(150);
    ASSERT_FALSE(sheet().pending());
    deliver(signInCallback(QStringLiteral("cancelled"), nonce));
    EXPECT_EQ(sheetStatus(), ProfileAuthError::web3SignInNonceMismatch().errorDescription());
}

TEST_F(WalletFlows, ASuccessfulWalletSignInMustEchoTheActiveNonce)
{
    profile.callbackAnswer.value = signedInProfile();
    account->startWeb3ProfileAuthentication();
    deliver(QUrl(QStringLiteral("fablewisp://auth-callback?code=bridge&nonce=") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces)));
    EXPECT_TRUE(profile.callbacks.empty()) << "a code for another wallet request is never exchanged";
    EXPECT_EQ(sheetStatus(), ProfileAuthError::web3SignInNonceMismatch().errorDescription());
    EXPECT_FALSE(access->userProfile().isAuthenticated);

    account->startWeb3ProfileAuthentication();
    deliver(QUrl(QStringLiteral("fablewisp://auth-callback?code=bridge&nonce=") +
                 activeNonce()->toString(QUuid::WithoutBraces)));
    EXPECT_EQ(profile.callbacks.size(), 1u);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(sink.find(QStringLiteral("signed_in"))->metadata.at(QStringLiteral("provider")),
              QStringLiteral("web3"));
}

TEST_F(WalletFlows, APendingBridgeEndsTheRequestWithItsOwnText)
{
    account->startWeb3ProfileAuthentication();
    deliver(signInCallback(QStringLiteral("pending"), activeNonce()));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Web3 sign in is still pending in the browser bridge."));
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish Web3 sign in"));
    EXPECT_FALSE(sheet().pending());
}

TEST_F(WalletFlows, ACancelledLinkShowsTheBridgeMessageWithoutAskingTheBackend)
{
    signInDirectly();
    deliver(linkCallback(QStringLiteral("cancelled"), kRequest, QStringLiteral("User closed the wallet")));
    EXPECT_EQ(sheetStatus(), QStringLiteral("User closed the wallet"));
    EXPECT_EQ(appStatus(), QStringLiteral("Web3 link cancelled"));
    EXPECT_TRUE(wallet.statusPolls.empty());
}

TEST_F(WalletFlows, ALinkStillPendingIsPolledFiveTimesOverAboutThreeSeconds)
{
    signInDirectly();
    wallet.lastStatusAnswer.value = PlumoraWeb3LinkRequestResolution{.requestID = kRequest};
    deliver(linkCallback(QStringLiteral("success"), kRequest));
    advanceSeconds(4);
    ASSERT_EQ(wallet.statusPolls.size(), 5u);
    EXPECT_EQ(wallet.statusPolls.back().at - wallet.statusPolls.front().at, std::chrono::milliseconds(3050));
    EXPECT_EQ(appStatus(), QStringLiteral("Web3 link still pending"));
}

TEST_F(WalletFlows, ACompletedLinkReloadsTheWalletAndShortensItsAddress)
{
    signInDirectly();
    wallet.lastStatusAnswer.value = PlumoraWeb3LinkRequestResolution{
        .requestID = kRequest, .status = PlumoraWeb3LinkRequestResolution::Status::completed};
    wallet.walletAnswer.value = std::optional<PlumoraLinkedWallet>(PlumoraLinkedWallet{
        .walletType = QStringLiteral("thirdweb"), .walletAddress = QStringLiteral("0x1234567890abcdef")});
    deliver(linkCallback(QStringLiteral("success"), kRequest));
    EXPECT_EQ(account->linkedWeb3WalletAddress(), QStringLiteral("0x1234567890abcdef"));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Web3 wallet linked to 0x1234...cdef."));
    EXPECT_EQ(appStatus(), QStringLiteral("Wallet linked: 0x1234...cdef"));
}

TEST_F(WalletFlows, ALinkWithoutAnyRequestIdentifierIsReported)
{
    signInDirectly();
    deliver(linkCallback(QStringLiteral("success"), std::nullopt));
    EXPECT_NE(sink.find(QStringLiteral("web3_link_resolve_failed")), nullptr);
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't finish Web3 link"));
    EXPECT_TRUE(wallet.statusPolls.empty());
}

TEST_F(WalletFlows, ALinkCallbackEndsAnEmailSignInThatIsRunning)
{
    profile.signInAnswer = {.delay = seconds(10), .value = signedInProfile()};
    sheet().setEmailDraft(QStringLiteral("ada@example.com"));
    sheet().setPasswordDraft(QStringLiteral("secret"));
    account->submitProfileAuthentication();
    deliver(linkCallback(QStringLiteral("failed"), kRequest));
    EXPECT_FALSE(sheet().pending());
    advanceSeconds(10);
    EXPECT_FALSE(access->userProfile().isAuthenticated);
}

class LinkedWalletLoading : public AccountFlowTest
{
protected:
    void load(bool suppress)
    {
        const std::uint64_t generation = sheet().loadGeneration();
        startTask(clock, nullptr, QStringLiteral("wallet load"),
                  [=, this](TaskContext context) -> QCoro::Task<> {
                      co_await account->walletLink().loadLinkedWeb3Wallet(context, generation,
                                                                          access->userProfile(), suppress);
                  });
    }
};

TEST_F(LinkedWalletLoading, AGuestHasNoWalletAndNoRequestIsSent)
{
    access->setLinkedWeb3Wallet(PlumoraLinkedWallet{.walletAddress = QStringLiteral("0xabc")});
    load(false);
    EXPECT_EQ(wallet.walletLoads, 0);
    EXPECT_FALSE(access->linkedWeb3Wallet().has_value());
}

TEST_F(LinkedWalletLoading, AMissingWalletBackendIsQuietOnlyWhenAsked)
{
    signInDirectly();
    wallet.quietFailure =
        std::make_exception_ptr(PlumoraError("Wallet linking is not provisioned on Supabase yet."));
    wallet.walletAnswer = {.error = wallet.quietFailure};
    load(true);
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
    load(false);
    EXPECT_EQ(sheetStatus(), QStringLiteral("Wallet linking is not provisioned on Supabase yet."));
}

TEST_F(LinkedWalletLoading, ALoadOvertakenByANewerGenerationChangesNothing)
{
    signInDirectly();
    wallet.walletAnswer = {.delay = seconds(2),
                           .value = std::optional<PlumoraLinkedWallet>(
                               PlumoraLinkedWallet{.walletAddress = QStringLiteral("0xabc")})};
    load(false);
    sheet().incrementLoadGeneration();
    advanceSeconds(2);
    EXPECT_FALSE(access->linkedWeb3Wallet().has_value());
}

} // namespace
} // namespace plumora::testing
