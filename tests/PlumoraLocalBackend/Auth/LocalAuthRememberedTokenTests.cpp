// An access token's verification is remembered once it has been checked; whatever ends the token
// must still refuse it on the very next request.
#include "LocalAuthTestSupport.h"

#include <functional>

namespace plumora::testing {
namespace {

class LocalAuthRememberedToken;

struct RememberedTokenCase
{
    const char* name;
    // Ends (or changes) the signed-in token; answers the bearer the next request carries.
    std::function<QString(LocalAuthRememberedToken&, const Json& session)> afterward;
    const char* errorCode;
};

void PrintTo(const RememberedTokenCase& row, std::ostream* out)
{
    *out << row.name;
}

class LocalAuthRememberedToken : public LocalAuthTest,
                                 public ::testing::WithParamInterface<RememberedTokenCase>
{
public:
    using LocalAuthTest::accessTokenOf;
    using LocalAuthTest::advanceSeconds;
    using LocalAuthTest::auth;
    using LocalAuthTest::refresh;
    using LocalAuthTest::signIn;

    LocalReply logout(const QString& bearer, const char* scope)
    {
        return send("POST", QStringLiteral("/auth/v1/logout"),
                    QStringLiteral("scope=") + QLatin1String(scope), nullptr, bearer);
    }
};

const RememberedTokenCase rememberedTokenCases[] = {
    {"expiredAtItsExpirySecond",
     [](LocalAuthRememberedToken& test, const Json& session) {
         test.advanceSeconds(3600);
         return LocalAuthRememberedToken::accessTokenOf(session);
     },
     "bad_jwt"},
    {"signedOut",
     [](LocalAuthRememberedToken& test, const Json& session) {
         EXPECT_EQ(test.logout(LocalAuthRememberedToken::accessTokenOf(session), "local").status, 204);
         return LocalAuthRememberedToken::accessTokenOf(session);
     },
     "session_not_found"},
    {"signedOutEverywhereFromAnotherSession",
     [](LocalAuthRememberedToken& test, const Json& session) {
         const Json other = test.signIn();
         EXPECT_EQ(test.logout(LocalAuthRememberedToken::accessTokenOf(other), "global").status, 204);
         return LocalAuthRememberedToken::accessTokenOf(session);
     },
     "session_not_found"},
    {"sessionRevokedByARefreshTokenUsedTwice",
     [](LocalAuthRememberedToken& test, const Json& session) {
         EXPECT_EQ(test.refresh(session).status, 200);
         EXPECT_EQ(test.refresh(session).status, 400);
         return LocalAuthRememberedToken::accessTokenOf(session);
     },
     "session_not_found"},
    {"everyTokenHandedOutExpiredByTheInstall",
     [](LocalAuthRememberedToken& test, const Json& session) {
         test.auth().expireAccessTokens();
         return LocalAuthRememberedToken::accessTokenOf(session);
     },
     "bad_jwt"},
    // The remembered bytes vouch for that token only, not for one that differs in its signature.
    {"itsSignatureChangedInOneLetter",
     [](LocalAuthRememberedToken&, const Json& session) {
         QString tampered = LocalAuthRememberedToken::accessTokenOf(session);
         const qsizetype letter = tampered.lastIndexOf(u'.') + 2;
         tampered[letter] = tampered[letter] == u'A' ? u'B' : u'A';
         return tampered;
     },
     "bad_jwt"},
};

TEST_P(LocalAuthRememberedToken, IsRefusedOnTheVeryNextRequest)
{
    const Json session = signIn();
    // The first request verifies the token, the second is answered from what was remembered.
    ASSERT_EQ(currentUser(session).status, 200);
    ASSERT_EQ(currentUser(session).status, 200);

    const QString bearer = GetParam().afterward(*this, session);
    const LocalReply next = send("GET", QStringLiteral("/auth/v1/user"), {}, nullptr, bearer);
    EXPECT_EQ(next.status, 401) << next.body.toStdString();
    EXPECT_EQ(errorCodeOf(next), GetParam().errorCode);
    // The tables refuse it alike.
    EXPECT_EQ(send("GET", QStringLiteral("/rest/v1/profiles"), {}, nullptr, bearer).status, 401);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalAuthRememberedToken, ::testing::ValuesIn(rememberedTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

using LocalAuthRememberedExpiry = LocalAuthTest;

TEST_F(LocalAuthRememberedExpiry, ARememberedTokenIsTakenUntilItsExpirySecond)
{
    const Json session = signIn();
    ASSERT_EQ(currentUser(session).status, 200);
    advanceSeconds(3599);
    EXPECT_EQ(currentUser(session).status, 200);
    advanceSeconds(1);
    EXPECT_EQ(currentUser(session).status, 401);
}

} // namespace
} // namespace plumora::testing
