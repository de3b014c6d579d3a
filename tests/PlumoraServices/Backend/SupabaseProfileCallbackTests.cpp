#include "ProfileServiceTestSupport.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

const QString tokenPath = QStringLiteral("/auth/v1/token");

struct ScopeCase
{
    PlumoraProfileOAuthProvider provider;
    const char* providerName;
    std::optional<QString> scopes;
};

using ProfileOAuthAddress = ProfileServiceTest;

TEST_F(ProfileOAuthAddress, NamesTheProviderScopesRedirectAndChallengeWithoutARequest)
{
    const ScopeCase cases[] = {
        {PlumoraProfileOAuthProvider::discord, "discord", QStringLiteral("identify email")},
        {PlumoraProfileOAuthProvider::google, "google", QStringLiteral("email profile")},
        {PlumoraProfileOAuthProvider::x, "x", std::nullopt},
    };
    for (const ScopeCase& row : cases) {
        SCOPED_TRACE(row.providerName);
        const QUrlQuery query(service().oauthSignInURL(row.provider));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("provider")), QString::fromLatin1(row.providerName));
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("scopes")), row.scopes.has_value());
        EXPECT_EQ(query.queryItemValue(QStringLiteral("scopes"), QUrl::FullyDecoded),
                  row.scopes.value_or(QString()));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
                  QStringLiteral("fablewisp://auth-callback"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    }
    EXPECT_EQ(requestCount(), 0u);
}

using ProfileCallback = ProfileServiceTest;

TEST_F(ProfileCallback, AuthorizeRedirectThenCodeExchangeSignsInWithTheProvidersProfile)
{
    Json identity = Json::object();
    identity["full_name"] = "Grace Hopper";
    identity["avatar_url"] = "https://images.example/grace.png";
    const QString graceId =
        backend.addProviderUser(QStringLiteral("google"), QStringLiteral("grace@example.com"), identity);
    backend.setProviderUser(graceId);

    QUrl back = browse(service().oauthSignInURL(PlumoraProfileOAuthProvider::google));
    // Scheme and host compare without regard to case.
    back.setScheme(QStringLiteral("FABLEWISP"));
    back.setHost(QStringLiteral("AUTH-CALLBACK"));
    const PlumoraUserProfile profile = completeSignIn(back).result();

    EXPECT_EQ(profile.id, graceId.toUpper());
    EXPECT_EQ(profile.authProviderID, QStringLiteral("google"));
    EXPECT_EQ(profile.linkedAuthProviderIDs,
              (std::vector<QString>{QStringLiteral("google"), QStringLiteral("email")}));
    EXPECT_EQ(profile.avatarURL, QUrl(QStringLiteral("https://images.example/grace.png")));
    EXPECT_EQ(service().locallyPersistedProfile(), profile);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(ProfileCallback, TheVerifierServesOneExchangeOnly)
{
    backend.setProviderUser(adaId);
    const QUrl back = browse(service().oauthSignInURL(PlumoraProfileOAuthProvider::discord));
    completeSignIn(back).result();
    const std::size_t exchanges = backend.requestsTo(tokenPath).size();

    const auto replayed = completeSignIn(back).failure<ProfileError>();
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->kind(), ProfileError::Kind::invalidCallbackURL);
    EXPECT_EQ(backend.requestsTo(tokenPath).size(), exchanges) << "nothing was sent for the replay";
}

TEST_F(ProfileCallback, AFailedExchangeUsesUpTheVerifierToo)
{
    backend.setProviderUser(adaId);
    const QUrl back = browse(service().oauthSignInURL(PlumoraProfileOAuthProvider::x));
    QUrl forged = back;
    forged.setQuery(QStringLiteral("code=not-a-code-we-were-given"));
    EXPECT_TRUE(completeSignIn(forged).failure<BackendError>());
    const auto genuine = completeSignIn(back).failure<ProfileError>();
    ASSERT_TRUE(genuine);
    EXPECT_EQ(genuine->kind(), ProfileError::Kind::invalidCallbackURL);
    EXPECT_FALSE(service().locallyPersistedProfile());
}

// Callback addresses refused before anything is sent, with a verifier waiting.
struct RefusedCallback
{
    const char* name;
    const char* url;
};

class ProfileCallbackRefusal : public ProfileServiceTest,
                               public ::testing::WithParamInterface<RefusedCallback>
{
};

TEST_P(ProfileCallbackRefusal, IsInvalidAndSendsNothing)
{
    service().oauthSignInURL(PlumoraProfileOAuthProvider::google);
    const auto error = completeSignIn(QUrl(QString::fromLatin1(GetParam().url))).failure<ProfileError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ProfileError::Kind::invalidCallbackURL);
    EXPECT_EQ(error->description(), QStringLiteral("That sign-in link is not valid for Fablewisp."));
    EXPECT_EQ(requestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileCallbackRefusal,
    ::testing::Values(
        RefusedCallback{"anotherHost", "fablewisp://shop-callback?code=abc"},
        RefusedCallback{"theWebScheme", "https://auth-callback?code=abc"},
        RefusedCallback{"noCode", "fablewisp://auth-callback?state=1"},
        RefusedCallback{"tokensInTheFragment",
                        "fablewisp://auth-callback#access_token=aaa&refresh_token=bbb&expires_in=3600"},
        RefusedCallback{"tokensBesideACode", "fablewisp://auth-callback?code=abc&access_token=aaa"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileCallback, ACodeWithoutAnExchangeOfOursIsRefused)
{
    const auto error =
        completeSignIn(QUrl(QStringLiteral("fablewisp://auth-callback?code=abc"))).failure<ProfileError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ProfileError::Kind::invalidCallbackURL);
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(ProfileCallback, AnErrorCallbackCarriesTheProvidersMessageAndEndsTheExchange)
{
    backend.setProviderUser(adaId);
    const QUrl back = browse(service().oauthSignInURL(PlumoraProfileOAuthProvider::google));
    const auto refused =
        completeSignIn(
            QUrl(QStringLiteral(
                "fablewisp://"
                "auth-callback?error=access_denied&error_description=The%20user%20denied%0Athe%20request")))
            .failure<ProfileError>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), ProfileError::Kind::callbackRefused);
    EXPECT_EQ(refused->description(), QStringLiteral("The sign-in was refused (access_denied)."))
        << "the callback's free text is not repeated";

    const auto late = completeSignIn(back).failure<ProfileError>();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->kind(), ProfileError::Kind::invalidCallbackURL);

    const auto crafted =
        completeSignIn(QUrl(QStringLiteral("fablewisp://auth-callback?error=Call%20us%20now")))
            .failure<ProfileError>();
    ASSERT_TRUE(crafted);
    EXPECT_EQ(crafted->description(), QStringLiteral("The sign-in was refused."));
}

TEST_F(ProfileCallback, AStalledExchangeTimesOutAsCompleteSignIn)
{
    backend.setProviderUser(adaId);
    const QUrl back = browse(service().oauthSignInURL(PlumoraProfileOAuthProvider::google));
    backend.answerNextWith("POST", tokenPath, ScriptedReply::noAnswer());
    auto call = completeSignIn(back);
    ASSERT_TRUE(backend.server().waitForRequests(2));
    advanceSeconds(15);
    const auto error = call.failure<ProfileError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ProfileError::requestTimedOut(QStringLiteral("Complete sign in")));
}

using ProfileSignOut = ProfileServiceTest;

TEST_F(ProfileSignOut, RevokesEverySessionAndForgetsTheLocalOneAndTheVerifier)
{
    signIn();
    backend.setProviderUser(adaId);
    const QUrl pending = browse(service().oauthSignInURL(PlumoraProfileOAuthProvider::google));

    call<void>([this](TaskContext context) {
        return service().signOut(context, BackendSessionErasure::required);
    }).result();

    const auto logout = backend.requestsTo(QStringLiteral("/auth/v1/logout"));
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].query.queryItemValue(QStringLiteral("scope")), QStringLiteral("global"));
    EXPECT_FALSE(service().locallyPersistedProfile());
    EXPECT_EQ(backend.liveRefreshTokens(), 0u);
    const auto late = completeSignIn(pending).failure<ProfileError>();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->kind(), ProfileError::Kind::invalidCallbackURL);
}

TEST_F(ProfileSignOut, AFailedRevokeIsReportedAfterTheLocalSessionIsGone)
{
    signIn();
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/logout"),
                           ScriptedReply::json(Json::object(), 500));
    const auto error = call<void>([this](TaskContext context) {
                           return service().signOut(context, BackendSessionErasure::required);
                       }).failure<BackendError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::serverFailure);
    EXPECT_FALSE(service().locallyPersistedProfile());
}

} // namespace
} // namespace plumora::testing
