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

// The e-mail confirmation of a sign-up: the mailed link confirms the address and sends the
// browser back to the program with a code for the sign-up's own verifier.
class LocalAuthConfirmationLink : public LocalAuthCode
{
protected:
    void SetUp() override { auth().setConfirmationRequired(true); }

    void signUp(bool withChallenge)
    {
        Json body{{"email", "grace@example.com"}, {"password", "pw-123456"}};
        if (withChallenge) {
            body["code_challenge"] = challengeOf(verifier);
            body["code_challenge_method"] = "s256";
        }
        const LocalReply reply = send("POST", QStringLiteral("/auth/v1/signup"),
                                      QStringLiteral("redirect_to=fablewisp://auth-callback"), body);
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        EXPECT_FALSE(bodyOf(reply).contains("access_token"));
    }

    // What the browser gets for the link: where it is sent back to.
    QUrl follow()
    {
        const auto& sent = auth().sentConfirmations();
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty())
            return {};
        EXPECT_EQ(sent.back().email, QStringLiteral("grace@example.com"));
        const QUrl link(sent.back().link);
        LocalRequest request;
        request.method = "GET";
        request.path = link.path();
        request.query = QUrlQuery(link);
        const LocalReply reply = waitForTaskResult(backend->handle(std::move(request)));
        EXPECT_EQ(reply.status, 302);
        return QUrl(QString::fromUtf8(reply.header("Location")));
    }

    int passwordSignInStatus()
    {
        return send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=password"),
                    Json{{"email", "grace@example.com"}, {"password", "pw-123456"}})
            .status;
    }
};

TEST_F(LocalAuthConfirmationLink, ConfirmsAndItsCodeSignsInOnceWithTheSignUpsVerifier)
{
    signUp(true);
    EXPECT_EQ(passwordSignInStatus(), 400);

    const QUrl back = follow();
    EXPECT_EQ(back.scheme(), QStringLiteral("fablewisp"));
    EXPECT_EQ(back.host(), QStringLiteral("auth-callback"));
    const QString code = QUrlQuery(back).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    ASSERT_FALSE(code.isEmpty());
    const LocalReply signedIn = exchange(code, verifier);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    EXPECT_EQ(bodyOf(signedIn).at("user").at("email"), "grace@example.com");
    EXPECT_TRUE(bodyOf(signedIn).at("user").contains("email_confirmed_at"));
    EXPECT_EQ(passwordSignInStatus(), 200);

    // The link works once: the second time the browser comes back with the service's error.
    const QUrlQuery again(follow());
    EXPECT_EQ(again.queryItemValue(QStringLiteral("error_code")), QStringLiteral("otp_expired"));
    EXPECT_FALSE(again.hasQueryItem(QStringLiteral("code")));
}

TEST_F(LocalAuthConfirmationLink, WithoutAChallengeItOnlyConfirms)
{
    signUp(false);
    const QUrl back = follow();
    EXPECT_EQ(back.host(), QStringLiteral("auth-callback"));
    EXPECT_FALSE(QUrlQuery(back).hasQueryItem(QStringLiteral("code")));
    EXPECT_FALSE(QUrlQuery(back).hasQueryItem(QStringLiteral("error")));
    EXPECT_EQ(passwordSignInStatus(), 200);
}

TEST_F(LocalAuthConfirmationLink, AfterADayItIsRefusedAndTheAddressStaysUnconfirmed)
{
    signUp(true);
    clock.advance(std::chrono::hours(25));
    const QUrlQuery back(follow());
    EXPECT_EQ(back.queryItemValue(QStringLiteral("error")), QStringLiteral("access_denied"));
    EXPECT_FALSE(back.hasQueryItem(QStringLiteral("code")));
    EXPECT_EQ(passwordSignInStatus(), 400);
}

} // namespace
} // namespace plumora::testing
