#include "LocalAuthTestSupport.h"

#include <QCryptographicHash>
#include <QUrl>

namespace plumora::testing {
namespace {

QString challengeOf(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

class LocalAuthCode : public LocalAuthTest
{
protected:
    // What a browser sends: no key, no bearer.
    LocalReply browse(const QString& redirect = QStringLiteral("fablewisp://auth-callback"))
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("provider"), QStringLiteral("google"));
        query.addQueryItem(QStringLiteral("redirect_to"), redirect);
        query.addQueryItem(QStringLiteral("code_challenge"), challengeOf(verifier));
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("s256"));
        LocalRequest request;
        request.method = "GET";
        request.path = QStringLiteral("/auth/v1/authorize");
        request.query = query;
        return waitForTaskResult(backend->handle(std::move(request)));
    }

    QString codeFrom(const LocalReply& reply)
    {
        EXPECT_EQ(reply.status, 302) << reply.body.toStdString();
        const QUrl location(QString::fromUtf8(reply.header("Location")));
        EXPECT_EQ(location.scheme(), QStringLiteral("fablewisp"));
        EXPECT_EQ(location.host(), QStringLiteral("auth-callback"));
        return QUrlQuery(location).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    }

    LocalReply exchange(const QString& code, const QString& codeVerifier)
    {
        return send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=pkce"),
                    Json{{"auth_code", code}, {"code_verifier", codeVerifier}});
    }

    const QString verifier = QStringLiteral("a-verifier-of-enough-length-0123456789-abcdefghijklmnop");
};

TEST_F(LocalAuthCode, WithoutAProviderTheAddressIsRefusedAsTheServiceRefusesADisabledOne)
{
    const LocalReply reply = browse();
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(errorCodeOf(reply), "validation_failed");
    EXPECT_EQ(bodyOf(reply).at("msg"), "Unsupported provider: provider is not enabled");
}

TEST_F(LocalAuthCode, TheCodeSignsInOnceWithItsVerifier)
{
    const QString ginaId =
        auth().createProviderUser(QStringLiteral("google"), QStringLiteral("gina@example.com"));
    auth().setProviderUser(ginaId);
    const QString code = codeFrom(browse());
    ASSERT_FALSE(code.isEmpty());

    const LocalReply signedIn = exchange(code, verifier);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    EXPECT_EQ(bodyOf(signedIn).at("user").at("id"), ginaId.toStdString());
    EXPECT_EQ(bodyOf(signedIn).at("user").at("app_metadata").at("provider"), "google");
    EXPECT_EQ(currentUser(bodyOf(signedIn)).status, 200);

    const LocalReply again = exchange(code, verifier);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(errorCodeOf(again), "flow_state_not_found");
}

TEST_F(LocalAuthCode, AWrongVerifierSpendsTheCode)
{
    auth().setProviderUser(adaId);
    const QString code = codeFrom(browse());
    const LocalReply wrong = exchange(code, verifier + QStringLiteral("x"));
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(errorCodeOf(wrong), "bad_code_verifier");
    EXPECT_EQ(errorCodeOf(exchange(code, verifier)), "flow_state_not_found");
    EXPECT_EQ(auth().liveRefreshTokens(), 0);
}

TEST_F(LocalAuthCode, AnOutdatedCodeIsNotFound)
{
    auth().setProviderUser(adaId);
    const QString code = codeFrom(browse());
    advanceSeconds(11 * 60);
    EXPECT_EQ(errorCodeOf(exchange(code, verifier)), "flow_state_not_found");
}

TEST_F(LocalAuthCode, AForeignRedirectGoesToTheProgramsCallbackInstead)
{
    auth().setProviderUser(adaId);
    const QString code = codeFrom(browse(QStringLiteral("https://elsewhere.example/steal")));
    EXPECT_EQ(exchange(code, verifier).status, 200);
}

} // namespace
} // namespace plumora::testing
