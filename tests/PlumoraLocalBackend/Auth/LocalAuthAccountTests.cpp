#include "LocalAuthTestSupport.h"

#include <QSqlQuery>

namespace plumora::testing {
namespace {

using LocalAuthAccount = LocalAuthTest;

TEST_F(LocalAuthAccount, SignUpSignInReadUpdateAndSignOut)
{
    const LocalReply signedUp = send("POST", QStringLiteral("/auth/v1/signup"),
                                     QStringLiteral("redirect_to=fablewisp://auth-callback"),
                                     Json{{"email", "Grace@Example.com"},
                                          {"password", "pw-123456"},
                                          {"data", {{"display_name", "Grace"}}}});
    ASSERT_EQ(signedUp.status, 200) << signedUp.body.toStdString();
    const Json first = bodyOf(signedUp);
    EXPECT_EQ(first.at("token_type"), "bearer");
    EXPECT_EQ(first.at("expires_in"), 3600);
    EXPECT_EQ(first.at("expires_at"), clock.now().toSecsSinceEpoch() + 3600);
    EXPECT_EQ(first.at("user").at("email"), "grace@example.com");
    EXPECT_EQ(first.at("user").at("user_metadata").at("display_name"), "Grace");
    EXPECT_EQ(first.at("user").at("app_metadata").at("provider"), "email");
    const std::string userId = first.at("user").at("id").get<std::string>();

    const Json session = signIn("grace@example.com", "pw-123456");
    EXPECT_EQ(session.at("user").at("id"), userId);
    EXPECT_NE(session.at("refresh_token"), first.at("refresh_token"));

    const LocalReply read = currentUser(session);
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(bodyOf(read).at("id"), userId);
    EXPECT_EQ(bodyOf(read).at("identities").at(0).at("identity_data").at("sub"), userId);

    // Sent keys are merged in, a key sent as null is removed.
    const LocalReply updated =
        send("PUT", QStringLiteral("/auth/v1/user"), {},
             Json{{"data", {{"display_name", nullptr}, {"avatar_path", "a/b.jpg"}}}}, accessTokenOf(session));
    ASSERT_EQ(updated.status, 200) << updated.body.toStdString();
    EXPECT_EQ(bodyOf(updated).at("user_metadata"), Json({{"avatar_path", "a/b.jpg"}}));
    EXPECT_EQ(auth().userMetadata(QString::fromStdString(userId)), Json({{"avatar_path", "a/b.jpg"}}));

    const LocalReply out = send("POST", QStringLiteral("/auth/v1/logout"), QStringLiteral("scope=local"),
                                nullptr, accessTokenOf(session));
    EXPECT_EQ(out.status, 204);
    EXPECT_EQ(currentUser(session).status, 401);
    EXPECT_EQ(refresh(session).status, 400);
    EXPECT_EQ(currentUser(first).status, 200) << "the sign-up's own session is another one";
}

TEST_F(LocalAuthAccount, SignUpsThatAreRefused)
{
    struct Case
    {
        const char* name;
        Json body;
        int status;
        const char* code;
    };
    const Case cases[] = {
        // An existing address is named even with a password too short to accept.
        {"existing address, any case", Json{{"email", "ADA@example.com"}, {"password", "x"}}, 422,
         "user_already_exists"},
        {"password below six characters", Json{{"email", "bo@example.com"}, {"password", "12345"}}, 422,
         "weak_password"},
        {"no address", Json{{"password", "123456"}}, 400, "validation_failed"},
        {"not an address", Json{{"email", "bo.example.com"}, {"password", "123456"}}, 400,
         "validation_failed"},
        {"body not JSON", Json("not an object"), 400, "bad_json"},
        {"code challenge not S256",
         Json{{"email", "bo@example.com"},
              {"password", "123456"},
              {"code_challenge", "abc"},
              {"code_challenge_method", "plain"}},
         400, "validation_failed"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const LocalReply reply = send("POST", QStringLiteral("/auth/v1/signup"), {}, row.body);
        EXPECT_EQ(reply.status, row.status);
        EXPECT_EQ(errorCodeOf(reply), row.code);
        EXPECT_EQ(bodyOf(reply).at("code"), row.status);
    }
    EXPECT_EQ(bodyOf(send("POST", QStringLiteral("/auth/v1/signup"), {},
                          Json{{"email", "bo@example.com"}, {"password", "12345"}}))
                  .at("weak_password")
                  .at("reasons"),
              Json::array({"length"}));
}

TEST_F(LocalAuthAccount, PasswordSignInRefusals)
{
    auth().createProviderUser(QStringLiteral("google"), QStringLiteral("gina@example.com"));
    struct Case
    {
        const char* name;
        const char* email;
        const char* password;
    };
    const Case cases[] = {
        {"wrong password", email, "wrong horse"},
        {"unknown address", "nobody@example.com", password},
        {"provider account has no password", "gina@example.com", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const LocalReply reply =
            send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=password"),
                 Json{{"email", row.email}, {"password", row.password}});
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(errorCodeOf(reply), "invalid_credentials");
        EXPECT_EQ(bodyOf(reply).at("msg"), "Invalid login credentials");
    }
    EXPECT_EQ(auth().liveRefreshTokens(), 0);
}

TEST_F(LocalAuthAccount, ConfirmationRequiredAnswersTheUserAndRefusesSignIn)
{
    auth().setConfirmationRequired(true);
    const LocalReply reply = send("POST", QStringLiteral("/auth/v1/signup"), {},
                                  Json{{"email", "grace@example.com"}, {"password", "pw-123456"}});
    ASSERT_EQ(reply.status, 200);
    const Json user = bodyOf(reply);
    EXPECT_FALSE(user.contains("access_token"));
    EXPECT_EQ(user.at("email"), "grace@example.com");
    EXPECT_FALSE(user.contains("email_confirmed_at"));

    const LocalReply signIn =
        send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=password"),
             Json{{"email", "grace@example.com"}, {"password", "pw-123456"}});
    EXPECT_EQ(signIn.status, 400);
    EXPECT_EQ(errorCodeOf(signIn), "email_not_confirmed");
}

TEST_F(LocalAuthAccount, PasswordsAreStoredOnlyAsSaltedHashes)
{
    const QString boId = auth().createUser(QStringLiteral("bo@example.com"), QString::fromLatin1(password));
    QSqlQuery rows(backend->store().database());
    ASSERT_TRUE(rows.exec(
        QStringLiteral("SELECT id, password_hash FROM auth_users WHERE password_hash IS NOT NULL")));
    QStringList hashes;
    while (rows.next()) {
        const QString hash = rows.value(1).toString();
        EXPECT_FALSE(hash.contains(QString::fromLatin1(password)));
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$scrypt$"))) << hash.toStdString();
        hashes << hash;
    }
    ASSERT_EQ(hashes.size(), 2);
    EXPECT_NE(hashes[0], hashes[1]) << "the same password under two salts";

    // Nor are refresh tokens.
    const Json session = signIn();
    QSqlQuery tokens(backend->store().database());
    ASSERT_TRUE(tokens.exec(QStringLiteral("SELECT token_hash FROM auth_refresh_tokens")));
    ASSERT_TRUE(tokens.next());
    EXPECT_NE(tokens.value(0).toString().toStdString(), session.at("refresh_token").get<std::string>());
    Q_UNUSED(boId);
}

TEST_F(LocalAuthAccount, PasswordAndEmailChange)
{
    const Json here = signIn();
    const Json elsewhere = signIn();
    const LocalReply weak =
        send("PUT", QStringLiteral("/auth/v1/user"), {}, Json{{"password", "123"}}, accessTokenOf(here));
    EXPECT_EQ(weak.status, 422);
    EXPECT_EQ(errorCodeOf(weak), "weak_password");

    auth().createUser(QStringLiteral("bo@example.com"), QStringLiteral("bo-password"));
    const LocalReply taken = send("PUT", QStringLiteral("/auth/v1/user"), {},
                                  Json{{"email", "Bo@example.com"}}, accessTokenOf(here));
    EXPECT_EQ(taken.status, 422);
    EXPECT_EQ(errorCodeOf(taken), "email_exists");

    const LocalReply changed =
        send("PUT", QStringLiteral("/auth/v1/user"), {},
             Json{{"email", "ada@new.example"}, {"password", "new horse"}}, accessTokenOf(here));
    ASSERT_EQ(changed.status, 200) << changed.body.toStdString();
    EXPECT_EQ(bodyOf(changed).at("email"), "ada@new.example");
    signIn("ada@new.example", "new horse");
    EXPECT_EQ(currentUser(here).status, 200);
    EXPECT_EQ(currentUser(elsewhere).status, 401) << "a new password ends the other sessions";
}

TEST_F(LocalAuthAccount, UserEndpointsNeedASignedInCaller)
{
    EXPECT_EQ(send("GET", QStringLiteral("/auth/v1/user")).status, 401);
    EXPECT_EQ(errorCodeOf(send("GET", QStringLiteral("/auth/v1/user"))), "no_authorization");
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/logout"), {}, nullptr, QString()).status, 401);
    EXPECT_EQ(send("GET", QStringLiteral("/auth/v1/nothing-here")).status, 404);
}

TEST_F(LocalAuthAccount, UserRecordOfAProviderAccount)
{
    const QString id = auth().createProviderUser(
        QStringLiteral("discord"), QStringLiteral("lady@example.com"), Json{{"global_name", "Lady A"}});
    const Json record = auth().userRecord(id);
    EXPECT_EQ(record.at("app_metadata").at("provider"), "discord");
    EXPECT_EQ(record.at("app_metadata").at("providers"), Json::array({"discord"}));
    ASSERT_EQ(record.at("identities").size(), 1u);
    EXPECT_EQ(record.at("identities").at(0).at("provider"), "discord");
    EXPECT_EQ(record.at("identities").at(0).at("identity_data").at("global_name"), "Lady A");
    EXPECT_TRUE(auth().userRecord(QStringLiteral("00000000-0000-0000-0000-000000000000")).is_null());
}

// Each sign-up makes a password hash and a row for good: a burst is allowed, then they come at
// the refill rate, answered as the hosted service answers an exhausted limit. Sign-in is not
// held back by it.
TEST_F(LocalAuthAccount, SignUpsAreRateLimited)
{
    const LocalBackendOptions defaults;
    const auto signUp = [&](int index) {
        return send(
            "POST", QStringLiteral("/auth/v1/signup"), {},
            Json{{"email", "user" + std::to_string(index) + "@example.com"}, {"password", "pw-123456"}});
    };
    int index = 0;
    for (; index < defaults.maxSignUpsPerWindow; ++index)
        ASSERT_EQ(signUp(index).status, 200) << index;

    const LocalReply refused = signUp(index);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(errorCodeOf(refused), "over_request_rate_limit");
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=password"),
                   Json{{"email", "user0@example.com"}, {"password", "pw-123456"}})
                  .status,
              200);

    clock.advance(defaults.signUpWindow / defaults.maxSignUpsPerWindow);
    EXPECT_EQ(signUp(++index).status, 200) << "one more once its share of the window has passed";
    EXPECT_EQ(signUp(++index).status, 429);
}

} // namespace
} // namespace plumora::testing
