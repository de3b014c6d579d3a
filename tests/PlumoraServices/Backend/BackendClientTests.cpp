#include "BackendTestSupport.h"

#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <QNetworkReply>
#include <QSignalSpy>

namespace plumora {
namespace {

using testing::backendFailureOf;
using testing::BackendTest;
using testing::ScriptedReply;
using testing::TestBackend;
using testing::waitForTaskResult;

// A row keyed by its text.
Json ownedRow(const QString& userId, const char* text)
{
    Json row = Json::object();
    row["id"] = text;
    row["user_id"] = userId;
    row["text"] = text;
    return row;
}

TEST(BackendConfigurationFromRuntime, NeedsAddressAndNonEmptyKey)
{
    PlumoraRuntimeConfig config;
    config.supabaseURL = QUrl(QStringLiteral("https://backend.example"));
    config.supabasePublishableKey = QString();
    BackendConfiguration configuration = BackendConfiguration::from(config);
    EXPECT_FALSE(configuration.endpoint);
    EXPECT_EQ(configuration.redirectUrl, QUrl(QStringLiteral("fablewisp://auth-callback")));

    config.supabasePublishableKey = QStringLiteral("  ");
    config.supabaseRedirectURL = QUrl(QStringLiteral("fablewisp://elsewhere"));
    configuration = BackendConfiguration::from(config);
    ASSERT_TRUE(configuration.endpoint);
    EXPECT_EQ(configuration.endpoint->publishableKey, QStringLiteral("  "));
    EXPECT_EQ(configuration.redirectUrl, QUrl(QStringLiteral("fablewisp://elsewhere")));

    config.supabaseURL.reset();
    EXPECT_FALSE(BackendConfiguration::from(config).endpoint);
}

TEST(BackendClientFactoryUnconfigured, MakesNoClientAndKeepsTheRedirect)
{
    VirtualClock clock;
    QNetworkAccessManager network;
    BackendConfiguration configuration = BackendConfiguration::from(PlumoraRuntimeConfig());
    PlumoraSupabaseClientFactory factory(configuration, network, clock);
    EXPECT_EQ(factory.makeClient(BackendAdapter::profile, std::chrono::seconds(15)), nullptr);
    EXPECT_EQ(factory.session(), nullptr);
    EXPECT_EQ(factory.redirectUrl(), QUrl(QStringLiteral("fablewisp://auth-callback")));
}

class BackendPasswordSignIn : public BackendTest
{
};

TEST_F(BackendPasswordSignIn, SendsTheGrantWithTheKeyAndInstallsTheSession)
{
    auto client = makeClient();
    const Json user = waitForTaskResult(
        client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
    EXPECT_EQ(user.at("id").get<std::string>(), adaId.toStdString());
    ASSERT_TRUE(client->session().isSignedIn());
    EXPECT_EQ(client->session().tokens()->userId(), adaId);
    EXPECT_EQ(client->session().tokens()->expiresAt, clock.now().addSecs(3600));

    const auto requests = backend.requestsTo(QStringLiteral("/auth/v1/token"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("password"));
    EXPECT_EQ(requests[0].header("apikey"), TestBackend::publishableKey);
    EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer ") + TestBackend::publishableKey);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].json().at("email"), email);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(BackendPasswordSignIn, WrongPasswordFailsWithTheServerMessageAndNoSecrets)
{
    auto client = makeClient();
    const auto error =
        backendFailureOf(client->signInWithPassword(QString::fromLatin1(email), QStringLiteral("hunter2")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::invalidRequest);
    EXPECT_EQ(error->code(), QStringLiteral("invalid_credentials"));
    EXPECT_EQ(
        error->description(),
        QStringLiteral("POST /auth/v1/token: HTTP 400 (invalid_credentials): Invalid login credentials"));
    EXPECT_FALSE(client->session().isSignedIn());
}

TEST_F(BackendPasswordSignIn, EveryClientOfTheFactoryIsSignedIn)
{
    auto first = makeClient();
    auto second = makeClient(std::chrono::seconds(10));
    QSignalSpy userChanged(&second->session(), &BackendSession::userChanged);
    waitForTaskResult(first->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
    EXPECT_EQ(userChanged.count(), 1);
    const Json user = waitForTaskResult(second->currentUser());
    EXPECT_EQ(user.at("id").get<std::string>(), adaId.toStdString());
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/user")).at(0).header("Authorization"),
              QByteArray("Bearer ") + first->session().tokens()->accessToken.toUtf8());
}

class BackendCodeSignIn : public BackendTest
{
protected:
    // What the browser does with the authorisation address: the code the service redirects to.
    QString browse(const QUrl& address)
    {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        EXPECT_TRUE(testing::waitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        const QUrl location(QString::fromUtf8(reply->rawHeader("Location")));
        EXPECT_EQ(location.scheme(), QStringLiteral("fablewisp"));
        return QUrlQuery(location).queryItemValue(QStringLiteral("code"));
    }

    const QString verifier = QStringLiteral("a-verifier-of-enough-length-0123456789-abcdefghijklmnop");
};

TEST_F(BackendCodeSignIn, AuthorizeRedirectThenCodeExchangeSignsIn)
{
    backend.setProviderUser(adaId);
    auto client = makeClient();
    const QUrl address =
        client->authorizeUrl(QStringLiteral("google"), BackendClient::pkceChallenge(verifier));
    EXPECT_EQ(QUrlQuery(address).queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
              QStringLiteral("fablewisp://auth-callback"));
    const QString code = browse(address);
    ASSERT_FALSE(code.isEmpty());

    const Json user = waitForTaskResult(client->exchangeCodeForSession(code, verifier));
    EXPECT_EQ(user.at("id").get<std::string>(), adaId.toStdString());
    EXPECT_TRUE(client->session().isSignedIn());
    EXPECT_TRUE(backend.violations().empty());

    const auto reused = backendFailureOf(client->exchangeCodeForSession(code, verifier));
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->code(), QStringLiteral("flow_state_not_found"));
}

TEST_F(BackendCodeSignIn, AWrongVerifierIsRefused)
{
    backend.setProviderUser(adaId);
    auto client = makeClient();
    const QString code =
        browse(client->authorizeUrl(QStringLiteral("discord"), BackendClient::pkceChallenge(verifier)));
    const auto error = backendFailureOf(client->exchangeCodeForSession(code, verifier + QStringLiteral("x")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::invalidRequest);
    EXPECT_EQ(error->code(), QStringLiteral("bad_code_verifier"));
    EXPECT_FALSE(client->session().isSignedIn());
}

TEST(BackendPkceChallenge, IsTheUnpaddedUrlSafeDigest)
{
    // The example pair of the PKCE standard's appendix.
    EXPECT_EQ(BackendClient::pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

class BackendSignUp : public BackendTest
{
};

TEST_F(BackendSignUp, WithoutConfirmationSignsIn)
{
    auto client = makeClient();
    Json metadata = Json::object();
    metadata["display_name"] = "Grace";
    const BackendSignUpResult result = waitForTaskResult(
        client->signUp(QStringLiteral("grace@example.com"), QStringLiteral("pw-123456"), metadata));
    EXPECT_TRUE(result.signedIn);
    EXPECT_TRUE(client->session().isSignedIn());
    EXPECT_EQ(result.user.at("user_metadata").at("display_name"), "Grace");
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/signup"))
                  .at(0)
                  .query.queryItemValue(QStringLiteral("redirect_to")),
              QStringLiteral("fablewisp://auth-callback"));
}

TEST_F(BackendSignUp, WithConfirmationReturnsTheUserSignedOut)
{
    backend.setConfirmationRequired(true);
    auto client = makeClient();
    const BackendSignUpResult result = waitForTaskResult(
        client->signUp(QStringLiteral("grace@example.com"), QStringLiteral("pw-123456"), Json()));
    EXPECT_FALSE(result.signedIn);
    EXPECT_FALSE(client->session().isSignedIn());
    EXPECT_EQ(result.user.at("email"), "grace@example.com");
}

TEST_F(BackendSignUp, AnExistingAccountIsRefused)
{
    auto client = makeClient();
    const auto error = backendFailureOf(
        client->signUp(QString::fromLatin1(email), QStringLiteral("another password"), Json()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), QStringLiteral("user_already_exists"));
}

class BackendData : public BackendTest
{
};

TEST_F(BackendData, RowsAreScopedToTheCallersToken)
{
    const QString otherId = backend.addUser(QStringLiteral("bo@example.com"), QStringLiteral("bo-password"));
    backend.addTable(QStringLiteral("notes"), {ownedRow(adaId, "mine"), ownedRow(otherId, "theirs")});
    auto client = signedInClient();

    const Json rows = waitForTaskResult(client->select(QStringLiteral("notes"), {}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("text"), "mine");

    const auto error = backendFailureOf(client->insert(QStringLiteral("notes"), ownedRow(otherId, "forged")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::forbidden);
    EXPECT_EQ(error->code(), QStringLiteral("42501"));
    EXPECT_EQ(backend.rows(QStringLiteral("notes")).size(), 2u);

    const Json stored = waitForTaskResult(client->insert(QStringLiteral("notes"), ownedRow(adaId, "new")));
    EXPECT_EQ(stored.at(0).at("text"), "new");
}

TEST_F(BackendData, FiltersTravelAsQueryItems)
{
    backend.addTable(QStringLiteral("notes"), {ownedRow(adaId, "a b&c"), ownedRow(adaId, "other")});
    auto client = signedInClient();
    QUrlQuery filters;
    filters.addQueryItem(QStringLiteral("text"), QStringLiteral("eq.a b&c"));
    const Json rows = waitForTaskResult(client->select(QStringLiteral("notes"), filters));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("text"), "a b&c");
}

TEST_F(BackendData, RpcAndEdgeFunctionsSeeTheUserAndTheArguments)
{
    backend.addRpc(QStringLiteral("ensure_identity"), [](const QString& userId, const Json& arguments) {
        Json answer = Json::object();
        answer["user"] = userId;
        answer["echo"] = arguments;
        return answer;
    });
    backend.addEdgeFunction(QStringLiteral("summarise"), [](const QString& userId, const Json& body) {
        Json answer = Json::object();
        answer["user"] = userId;
        answer["words"] = body.at("text").get<std::string>().size();
        return answer;
    });
    auto client = signedInClient();
    Json arguments = Json::object();
    arguments["p_name"] = "Ada";
    const Json identity = waitForTaskResult(client->rpc(QStringLiteral("ensure_identity"), arguments));
    EXPECT_EQ(identity.at("user"), adaId.toStdString());
    EXPECT_EQ(identity.at("echo").at("p_name"), "Ada");

    Json body = Json::object();
    body["text"] = "four";
    const Json summary = waitForTaskResult(client->invokeFunction(QStringLiteral("summarise"), body));
    EXPECT_EQ(summary.at("words"), 4);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(BackendData, UpdatingMetadataRefreshesTheSessionsUser)
{
    auto client = signedInClient();
    Json changes = Json::object();
    changes["data"] = Json::object();
    changes["data"]["display_name"] = "Countess";
    const Json user = waitForTaskResult(client->updateUser(changes));
    EXPECT_EQ(user.at("user_metadata").at("display_name"), "Countess");
    EXPECT_EQ(client->session().tokens()->user.at("user_metadata").at("display_name"), "Countess");
}

TEST_F(BackendData, UploadsGoToTheBucketWithUpsert)
{
    backend.addBucket(QStringLiteral("avatars"));
    auto client = signedInClient();
    const QString path = adaId + QStringLiteral("/avatar.jpg");
    waitForTaskResult(client->upload(QStringLiteral("avatars"), path, "jpeg-1", "image/jpeg", true));
    waitForTaskResult(client->upload(QStringLiteral("avatars"), path, "jpeg-2", "image/jpeg", true));
    EXPECT_EQ(backend.objects().at(QStringLiteral("avatars/") + path), "jpeg-2");
    EXPECT_EQ(
        backend.requestsTo(QStringLiteral("/storage/v1/object/avatars/") + path).at(0).header("Content-Type"),
        "image/jpeg");
}

TEST_F(BackendData, MissingTableBucketAndFunctionAreNotFound)
{
    auto client = signedInClient();
    const auto table = backendFailureOf(client->select(QStringLiteral("absent"), {}));
    const auto bucket = backendFailureOf(
        client->upload(QStringLiteral("absent"), adaId + QStringLiteral("/a.jpg"), "x", "image/jpeg", true));
    const auto rpc = backendFailureOf(client->rpc(QStringLiteral("absent"), Json()));
    for (const auto& error : {table, bucket, rpc}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), BackendErrorKind::notFound) << error->what();
    }
    EXPECT_EQ(table->code(), QStringLiteral("PGRST205"));
    EXPECT_EQ(bucket->serverMessage(), QStringLiteral("Bucket not found"));
}

TEST_F(BackendData, ErrorTextsLeaveOutTheQueryAndTheTokens)
{
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/notes"),
                           ScriptedReply::json(Json::parse(R"({"code":"XX000","message":"boom"})"), 500));
    auto client = signedInClient();
    QUrlQuery filters;
    filters.addQueryItem(QStringLiteral("secret"), QStringLiteral("eq.hidden-value"));
    const auto error = backendFailureOf(client->select(QStringLiteral("notes"), filters));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), QStringLiteral("GET /rest/v1/notes: HTTP 500 (XX000): boom"));
}

} // namespace
} // namespace plumora
