#include "PlumoraApp/Shell/IncomingLinkPolicy.h"

#include <gtest/gtest.h>

#include <ostream>

namespace plumora {
namespace {

struct LinkCase
{
    const char* name;
    QString text;
    // Empty for an accepted link; otherwise a word of the reason it is refused for.
    QString refusedFor;
};

void PrintTo(const LinkCase& value, std::ostream* out)
{
    *out << value.name;
}

class IncomingLinks : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(IncomingLinks, AcceptsOnlyTheProgramsOwnCallbacks)
{
    const IncomingLinkPolicy::Verdict verdict = IncomingLinkPolicy::evaluate(GetParam().text);
    const bool accepted = GetParam().refusedFor.isEmpty();
    EXPECT_EQ(verdict.url.has_value(), accepted) << verdict.refusal.toStdString();
    EXPECT_TRUE(verdict.refusal.contains(GetParam().refusedFor)) << verdict.refusal.toStdString();
    // The reason goes to the log: it must never repeat the link, which may carry a sign-in code.
    EXPECT_FALSE(verdict.refusal.contains(QStringLiteral("secret")));
}

const QString kLongestQuery = QString(IncomingLinkPolicy::maximumLinkBytes - 32, QLatin1Char('a'));

INSTANTIATE_TEST_SUITE_P(
    Links, IncomingLinks,
    ::testing::Values(
        LinkCase{"signInCallbackWithCode", QStringLiteral("fablewisp://auth-callback?code=secret"), {}},
        LinkCase{"signInCallbackWithTokensInFragment",
                 QStringLiteral("fablewisp://auth-callback#access_token=secret&type=magiclink"),
                 {}},
        LinkCase{
            "walletCallback", QStringLiteral("fablewisp://auth-callback?kind=web3-link&nonce=secret"), {}},
        LinkCase{
            "checkoutReturn", QStringLiteral("fablewisp://shop-callback?status=success&bundle=secret"), {}},
        LinkCase{"schemeAndHostInCapitals", QStringLiteral("FABLEWISP://Auth-Callback?code=secret"), {}},
        LinkCase{"atTheLengthLimit", QStringLiteral("fablewisp://auth-callback?code=") + kLongestQuery, {}},
        LinkCase{"overTheLengthLimit",
                 QStringLiteral("fablewisp://auth-callback?code=") + kLongestQuery + QStringLiteral("aaa"),
                 QStringLiteral("longer")},
        LinkCase{"overTheLimitInBytesNotCharacters",
                 QStringLiteral("fablewisp://auth-callback?code=") + QString(1100, QChar(0x00e9)),
                 QStringLiteral("longer")},
        LinkCase{"empty", QString(), QStringLiteral("empty")},
        LinkCase{"webAddress", QStringLiteral("https://auth-callback/?code=secret"),
                 QStringLiteral("not a fablewisp")},
        LinkCase{"fileAddress", QStringLiteral("file:///etc/passwd"), QStringLiteral("not a fablewisp")},
        LinkCase{"otherHost", QStringLiteral("fablewisp://welcome"), QStringLiteral("no callback")},
        LinkCase{"noHost", QStringLiteral("fablewisp:auth-callback"), QStringLiteral("no callback")},
        LinkCase{"lookalikeHost", QStringLiteral("fablewisp://auth-callback.example.com/?code=secret"),
                 QStringLiteral("no callback")},
        LinkCase{"userBeforeTheHost", QStringLiteral("fablewisp://evil@auth-callback?code=secret"),
                 QStringLiteral("user")},
        LinkCase{"port", QStringLiteral("fablewisp://auth-callback:8080?code=secret"),
                 QStringLiteral("port")},
        LinkCase{"spaceInside", QStringLiteral("fablewisp://auth-callback?code=se cret"),
                 QStringLiteral("not a valid")},
        LinkCase{"controlCharacter", QStringLiteral("fablewisp://auth-callback?code=\nsecret"),
                 QStringLiteral("not a valid")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncomingLinksAtTheLimit, TheAcceptedLinkKeepsItsQuery)
{
    const auto verdict =
        IncomingLinkPolicy::evaluate(QStringLiteral("fablewisp://shop-callback?status=cancelled"));
    ASSERT_TRUE(verdict.url);
    EXPECT_EQ(verdict.url->host(), QStringLiteral("shop-callback"));
    EXPECT_EQ(verdict.url->query(), QStringLiteral("status=cancelled"));
}

} // namespace
} // namespace plumora
