#include "LocalAuthTestSupport.h"

#include "PlumoraLocalBackend/Auth/LocalJwt.h"

namespace plumora::testing {
namespace {

using LocalAuthSession = LocalAuthTest;

TEST_F(LocalAuthSession, RefreshRotatesAndASecondUseEndsTheSession)
{
    const Json first = signIn();
    EXPECT_EQ(auth().liveRefreshTokens(), 1);
    const LocalReply rotated = refresh(first);
    ASSERT_EQ(rotated.status, 200) << rotated.body.toStdString();
    const Json second = bodyOf(rotated);
    EXPECT_NE(second.at("refresh_token"), first.at("refresh_token"));
    EXPECT_EQ(second.at("user").at("id"), adaId.toStdString());
    EXPECT_EQ(auth().liveRefreshTokens(), 1);
    const Json other = signIn();

    const LocalReply reused = refresh(first);
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(bodyOf(reused).at("error"), "invalid_grant");
    EXPECT_EQ(bodyOf(reused).at("error_description"), "Invalid Refresh Token: Already Used");

    // The whole family is gone: the token handed out after the reused one, and its access token.
    EXPECT_EQ(bodyOf(refresh(second)).at("error"), "invalid_grant");
    EXPECT_EQ(currentUser(second).status, 401);
    EXPECT_EQ(errorCodeOf(currentUser(second)), "session_not_found");
    // Another session of the same user is untouched.
    EXPECT_EQ(currentUser(other).status, 200);
    EXPECT_EQ(auth().liveRefreshTokens(), 1);
}

TEST_F(LocalAuthSession, AnUnknownRefreshTokenIsAnInvalidGrant)
{
    const LocalReply reply = refresh(Json{{"refresh_token", "never-handed-out"}});
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(bodyOf(reply).at("error"), "invalid_grant");
    EXPECT_EQ(bodyOf(reply).at("error_description"), "Invalid Refresh Token: Refresh Token Not Found");
}

TEST_F(LocalAuthSession, AnExpiredAccessTokenIsRefusedAndRefreshRestoresAccess)
{
    auth().setAccessTokenLifetime(std::chrono::seconds(60));
    const Json session = signIn();
    EXPECT_EQ(session.at("expires_in"), 60);
    advanceSeconds(61);
    const LocalReply refused = currentUser(session);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(errorCodeOf(refused), "bad_jwt");

    const LocalReply renewed = refresh(session);
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(currentUser(bodyOf(renewed)).status, 200);
}

TEST_F(LocalAuthSession, ExpiringTheTokensHandedOutSparesTheNextOnes)
{
    const Json session = signIn();
    auth().expireAccessTokens();
    EXPECT_EQ(currentUser(session).status, 401);
    // Within the same second: the refreshed token is a new one and is taken.
    const LocalReply renewed = refresh(session);
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(currentUser(bodyOf(renewed)).status, 200);
}

TEST_F(LocalAuthSession, GlobalSignOutEndsEverySessionOfTheUser)
{
    const Json here = signIn();
    const Json elsewhere = signIn();
    const QString boId = auth().createUser(QStringLiteral("bo@example.com"), QStringLiteral("bo-password"));
    const Json bo = signIn("bo@example.com", "bo-password");

    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/logout"), QStringLiteral("scope=global"), nullptr,
                   accessTokenOf(here))
                  .status,
              204);
    for (const Json* ended : {&here, &elsewhere}) {
        EXPECT_EQ(currentUser(*ended).status, 401);
        EXPECT_EQ(bodyOf(refresh(*ended)).at("error"), "invalid_grant");
    }
    // Other areas refuse the revoked token too, in their own form.
    const LocalReply rest =
        send("GET", QStringLiteral("/rest/v1/profiles"), {}, nullptr, accessTokenOf(elsewhere));
    EXPECT_EQ(rest.status, 401);
    EXPECT_EQ(bodyOf(rest).at("code"), "PGRST301");
    EXPECT_EQ(currentUser(bo).status, 200);
    Q_UNUSED(boId);
}

TEST_F(LocalAuthSession, SignOutOfTheOtherSessionsKeepsThisOne)
{
    const Json here = signIn();
    const Json elsewhere = signIn();
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/logout"), QStringLiteral("scope=others"), nullptr,
                   accessTokenOf(here))
                  .status,
              204);
    EXPECT_EQ(currentUser(here).status, 200);
    EXPECT_EQ(currentUser(elsewhere).status, 401);
}

TEST_F(LocalAuthSession, BearersThatAreNotLiveTokens)
{
    const Json session = signIn();
    // Signed with another secret, with every claim right otherwise.
    const QDateTime now = clock.now();
    const QByteArray forged = LocalJwt("another-secret")
                                  .sign(Json{{"sub", adaId},
                                             {"role", "authenticated"},
                                             {"aud", "authenticated"},
                                             {"session_id", "x"},
                                             {"exp", now.toSecsSinceEpoch() + 600}});
    QString tampered = accessTokenOf(session);
    tampered[tampered.indexOf(u'.') + 3] = tampered[tampered.indexOf(u'.') + 3] == u'A' ? u'B' : u'A';
    for (const QString& bearer : {QString::fromLatin1(forged), tampered, QStringLiteral("not-a-token")}) {
        SCOPED_TRACE(bearer.toStdString());
        const LocalReply reply = send("GET", QStringLiteral("/auth/v1/user"), {}, nullptr, bearer);
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(errorCodeOf(reply), "bad_jwt");
    }
}

TEST_F(LocalAuthSession, IdentifyNamesTheCallerOfALiveToken)
{
    const Json session = signIn();
    LocalRequest request;
    request.path = QStringLiteral("/rest/v1/profiles");
    request.headers.emplaceBack("Authorization", "Bearer " + accessTokenOf(session).toUtf8());
    const LocalAuthService::Identity signedIn = auth().identify(request);
    ASSERT_FALSE(signedIn.refusal);
    EXPECT_EQ(signedIn.caller.userId, adaId);
    EXPECT_FALSE(signedIn.caller.sessionId.isEmpty());
    EXPECT_EQ(signedIn.caller.claims.at("role"), "authenticated");
    EXPECT_EQ(signedIn.caller.claims.at("email"), email);
    EXPECT_EQ(signedIn.caller.claims.at("app_metadata").at("provider"), "email");

    // The install key as the bearer, or none: an anonymous caller.
    for (const QByteArray& authorization : {QByteArray("Bearer ") + apiKey, QByteArray()}) {
        request.headers = {{"Authorization", authorization}};
        const LocalAuthService::Identity anonymous = auth().identify(request);
        EXPECT_FALSE(anonymous.refusal);
        EXPECT_FALSE(anonymous.caller.isSignedIn());
    }
}

} // namespace
} // namespace plumora::testing
