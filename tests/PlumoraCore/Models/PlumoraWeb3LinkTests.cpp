#include "PlumoraCore/Models/PlumoraWeb3Link.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QUuid nonce(QStringLiteral("{5F0C8C1E-2B7D-4C55-9A57-6B1F1D0E0A11}"));
const QUrl returnTo(QStringLiteral("fablewisp://auth-callback"));

TEST(WalletBridgeAddress, ReplacesOurItemsKeepsTheOthersAndAppendsInOrder)
{
    const auto url = PlumoraWeb3SignInCallback::bridgeURL(
        QUrl(QStringLiteral("https://bridge.example/connect?mode=link&theme=dark&nonce=old")), returnTo,
        nonce);
    ASSERT_TRUE(url);
    const auto items = QUrlQuery(*url).queryItems(QUrl::FullyDecoded);
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("theme"), QStringLiteral("dark")},
        {QStringLiteral("mode"), QStringLiteral("signin")},
        {QStringLiteral("return_to"), QStringLiteral("fablewisp://auth-callback")},
        {QStringLiteral("nonce"), QStringLiteral("5f0c8c1e-2b7d-4c55-9a57-6b1f1d0e0a11")},
        {QStringLiteral("source"), QStringLiteral("plumora-macos")}};
    EXPECT_EQ(items, expected);
}

TEST(WalletBridgeAddress, CarriesTheChallengeAndKeepsAReturnAddressWhole)
{
    const QUrl back(QStringLiteral("fablewisp://auth-callback?a=1&b=2"));
    const auto url = PlumoraWeb3SignInCallback::bridgeURL(QUrl(QStringLiteral("https://bridge.example/")),
                                                          back, nonce, QStringLiteral("challenge-abc"));
    ASSERT_TRUE(url);
    const QUrlQuery query(*url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("return_to"), QUrl::FullyDecoded), back.toString());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")), QStringLiteral("challenge-abc"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("s256"));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("a"))) << "the return address's items stay inside it";
}

TEST(WalletBridgeAddress, NeedsAnAbsoluteBase)
{
    EXPECT_FALSE(
        PlumoraWeb3SignInCallback::bridgeURL(QUrl(QStringLiteral("bridge/connect")), returnTo, nonce));
    EXPECT_FALSE(PlumoraWeb3SignInCallback::bridgeURL(QUrl(), returnTo, nonce));
}

TEST(WalletCallbacks, ParseOnlyTheirOwnMarker)
{
    const auto link = PlumoraWeb3LinkCallback::parse(QUrl(QStringLiteral(
        "fablewisp://auth-callback?kind=web3-link&request_id=5F0C8C1E-2B7D-4C55-9A57-6B1F1D0E0A11"
        "&status=Completed%0A&message=%20%20linked%20ok%20")));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->requestID, nonce);
    EXPECT_EQ(link->status, PlumoraWeb3LinkCallback::Status::success);
    EXPECT_EQ(link->message, QStringLiteral("linked ok"));

    EXPECT_FALSE(
        PlumoraWeb3LinkCallback::parse(QUrl(QStringLiteral("fablewisp://auth-callback?kind=WEB3-LINK"))));
    EXPECT_FALSE(
        PlumoraWeb3LinkCallback::parse(QUrl(QStringLiteral("fablewisp://auth-callback?kind=web3-link%20"))));
    EXPECT_FALSE(PlumoraWeb3LinkCallback::parse(QUrl(QStringLiteral("fablewisp://auth-callback"))));
    EXPECT_FALSE(PlumoraWeb3SignInCallback::parse(QUrl(QStringLiteral("fablewisp://auth-callback?code=1"))));

    const QUrl both(
        QStringLiteral("fablewisp://auth-callback?kind=web3-signin&kind=web3-link&status=ok&status=failed"));
    EXPECT_EQ(PlumoraWeb3LinkCallback::parse(both)->status, PlumoraWeb3LinkCallback::Status::success);
    EXPECT_EQ(PlumoraWeb3SignInCallback::parse(both)->status, PlumoraWeb3SignInCallback::Status::pending);
}

TEST(WalletCallbacks, BadValuesDegradeInsteadOfFailing)
{
    const auto link = PlumoraWeb3LinkCallback::parse(
        QUrl(QStringLiteral("fablewisp://auth-callback?kind=web3-link&request_id=nope&message=%20%0A")));
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->requestID);
    EXPECT_FALSE(link->message);
    EXPECT_EQ(link->status, PlumoraWeb3LinkCallback::Status::pending);

    const auto signIn = PlumoraWeb3SignInCallback::parse(
        QUrl(QStringLiteral("fablewisp://auth-callback?kind=web3-signin&status=canceled")));
    ASSERT_TRUE(signIn);
    EXPECT_FALSE(signIn->nonce);
    EXPECT_EQ(signIn->status, PlumoraWeb3SignInCallback::Status::cancelled);
}

struct StatusCase
{
    std::optional<const char*> word;
    PlumoraWeb3LinkCallback::Status link;
    PlumoraWeb3SignInCallback::Status signIn;
    PlumoraWeb3LinkRequestResolution::Status request;
};

TEST(WalletStatusWords, AreReadLenientlyPerType)
{
    using L = PlumoraWeb3LinkCallback::Status;
    using S = PlumoraWeb3SignInCallback::Status;
    using R = PlumoraWeb3LinkRequestResolution::Status;
    const StatusCase cases[] = {
        {std::nullopt, L::pending, S::pending, R::pending},
        {" Success ", L::success, S::pending, R::completed},
        {"completed", L::success, S::pending, R::completed},
        {"ok", L::success, S::pending, R::pending},
        {"succeeded", L::pending, S::pending, R::completed},
        {"CANCELLED", L::cancelled, S::cancelled, R::cancelled},
        {"canceled", L::cancelled, S::cancelled, R::cancelled},
        {"error", L::failed, S::failed, R::failed},
        {"expired", L::pending, S::pending, R::expired},
        {"", L::pending, S::pending, R::pending},
    };
    for (const StatusCase& row : cases) {
        const std::optional<QString> word =
            row.word ? std::optional(QString::fromUtf8(*row.word)) : std::nullopt;
        SCOPED_TRACE(row.word.value_or("<none>"));
        EXPECT_EQ(PlumoraWeb3LinkCallback::statusFromRaw(word), row.link);
        EXPECT_EQ(PlumoraWeb3SignInCallback::statusFromRaw(word), row.signIn);
        EXPECT_EQ(PlumoraWeb3LinkRequestResolution::statusFromRaw(word), row.request);
    }
}

TEST(WalletAddresses, AreTrimmedLowerCasedAndChecked)
{
    const QString digits = QStringLiteral("ABCDEF0123456789abcdef0123456789ABCDEF01");
    EXPECT_EQ(PlumoraWalletAddress::normalized(QStringLiteral(" 0x") + digits),
              QStringLiteral("0x") + digits.toLower());
    EXPECT_EQ(PlumoraWalletAddress::normalized(QStringLiteral("0X") + digits),
              QStringLiteral("0x") + digits.toLower());
    EXPECT_FALSE(PlumoraWalletAddress::normalized(QStringLiteral("0x") + digits.left(39)));
    EXPECT_FALSE(PlumoraWalletAddress::normalized(QStringLiteral("0x") + digits + QStringLiteral("a")));
    EXPECT_FALSE(
        PlumoraWalletAddress::normalized(QStringLiteral("0x") + digits.left(39) + QStringLiteral("g")));
    EXPECT_FALSE(PlumoraWalletAddress::normalized(std::nullopt));
}

} // namespace
} // namespace plumora
