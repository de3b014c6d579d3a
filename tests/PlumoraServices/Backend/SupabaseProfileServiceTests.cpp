#include "ProfileServiceTestSupport.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

const QString signInPath = QStringLiteral("/auth/v1/token");

TEST(ProfileServiceUnconfigured, EveryOperationFailsAtOnceAndSendsNothing)
{
    VirtualClock clock;
    SupabaseProfileService service(nullptr, clock);
    const QString expected = QStringLiteral(
        "Supabase is not configured. Add the publishable key and project URL to Fablewisp runtime config.");

    EXPECT_FALSE(service.locallyPersistedProfile());
    EXPECT_THROW(service.currentProfile(), ProfileError);
    EXPECT_THROW(service.oauthSignInURL(PlumoraProfileOAuthProvider::google), ProfileError);
    EXPECT_EQ(service.redirectURL(), QUrl(QStringLiteral("fablewisp://auth-callback")));

    std::vector<std::function<QCoro::Task<bool>(TaskContext)>> calls = {
        [&](TaskContext c) -> QCoro::Task<bool> {
            co_await service.signIn(c, QStringLiteral("a@b.c"), QStringLiteral("pw"));
            co_return true;
        },
        [&](TaskContext c) -> QCoro::Task<bool> {
            co_await service.signUp(c, QStringLiteral("a@b.c"), QStringLiteral("pw"), {}, std::nullopt);
            co_return true;
        },
        [&](TaskContext c) -> QCoro::Task<bool> {
            co_await service.handleCallback(c, QUrl(QStringLiteral("fablewisp://auth-callback?code=x")));
            co_return true;
        },
        [&](TaskContext c) -> QCoro::Task<bool> {
            co_await service.signOut(c, BackendSessionErasure::required);
            co_return true;
        },
        [&](TaskContext c) -> QCoro::Task<bool> {
            co_await service.updateDisplayName(c, QStringLiteral("Ada"));
            co_return true;
        },
    };
    for (auto& body : calls) {
        ServiceCall<bool> call(clock, body);
        const auto error = call.failure<ProfileError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), ProfileError::Kind::missingConfiguration);
        EXPECT_EQ(error->description(), expected);
    }
}

using ProfileSignIn = ProfileServiceTest;

TEST_F(ProfileSignIn, AnswersTheProfileOfTheStoredSession)
{
    EXPECT_FALSE(service().currentProfile()) << "no stored session is no profile, not a failure";

    const PlumoraUserProfile profile = signIn();
    EXPECT_EQ(profile.id, adaId.toUpper());
    EXPECT_EQ(profile.email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(profile.displayName, QStringLiteral("Ada"));
    EXPECT_TRUE(profile.isAuthenticated);
    EXPECT_EQ(profile.authProviderID, QStringLiteral("email"));
    EXPECT_EQ(profile.linkedAuthProviderIDs, std::vector<QString>{QStringLiteral("email")});
    EXPECT_EQ(profile.registeredAt, clock.now()) << "the account was made as the test began";
    EXPECT_FALSE(profile.plumoraUsername);
    EXPECT_EQ(service().locallyPersistedProfile(), profile);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(ProfileSignIn, ARefusalPassesTheBackendsErrorUnchanged)
{
    auto call = ServiceCall<PlumoraUserProfile>(clock, [this](TaskContext context) {
        return service().signIn(context, QString::fromLatin1(email), QStringLiteral("wrong"));
    });
    const auto error = call.failure<BackendError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), QStringLiteral("invalid_credentials"));
    EXPECT_FALSE(service().locallyPersistedProfile());
}

TEST_F(ProfileSignIn, AStalledRequestEndsAtFifteenSecondsOnTheClock)
{
    backend.answerNextWith("POST", signInPath, ScriptedReply::noAnswer());
    auto call = ServiceCall<PlumoraUserProfile>(clock, [this](TaskContext context) {
        return service().signIn(context, QString::fromLatin1(email), QString::fromLatin1(password));
    });
    ASSERT_TRUE(backend.server().waitForRequests(1));
    advanceSeconds(14.9);
    EXPECT_FALSE(call.done());
    advanceSeconds(0.1);
    const auto error = call.failure<ProfileError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ProfileError::requestTimedOut(QStringLiteral("Sign in")));
    EXPECT_TRUE(error->description().startsWith(QStringLiteral(
        "Sign in timed out while waiting for Supabase. If a confirmation email arrives anyway")));
    EXPECT_FALSE(service().locallyPersistedProfile());
}

TEST_F(ProfileSignIn, CancellingTheCallerEndsTheCall)
{
    backend.answerNextWith("POST", signInPath, ScriptedReply::noAnswer());
    auto call = ServiceCall<PlumoraUserProfile>(clock, [this](TaskContext context) {
        return service().signIn(context, QString::fromLatin1(email), QString::fromLatin1(password));
    });
    ASSERT_TRUE(backend.server().waitForRequests(1));
    call.cancel();
    EXPECT_TRUE(call.done());
}

// What a failed sign-in becomes, decided by status and service code.
struct MappingCase
{
    const char* name;
    int status;
    Json body;
    std::optional<ProfileError::Kind> expected; // none: the backend's error unchanged
};

class ProfileErrorMapping : public ProfileServiceTest, public ::testing::WithParamInterface<MappingCase>
{
};

Json authBody(const char* code, const char* message)
{
    Json body = Json::object();
    body["error_code"] = code;
    body["msg"] = message;
    return body;
}

TEST_P(ProfileErrorMapping, FollowsStatusAndCode)
{
    backend.answerNextWith("POST", signInPath, ScriptedReply::json(GetParam().body, GetParam().status));
    auto call = ServiceCall<PlumoraUserProfile>(clock, [this](TaskContext context) {
        return service().signIn(context, QString::fromLatin1(email), QString::fromLatin1(password));
    });
    if (GetParam().expected) {
        const auto error = call.failure<ProfileError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), *GetParam().expected);
    } else {
        const auto error = call.failure<BackendError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status(), GetParam().status);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileErrorMapping,
    ::testing::Values(MappingCase{"gatewayTimeout", 504, authBody("", "upstream request timeout"),
                                  ProfileError::Kind::requestTimedOut},
                      MappingCase{"emailRateLimit", 429,
                                  authBody("over_email_send_rate_limit", "email rate limit exceeded"),
                                  ProfileError::Kind::emailRateLimited},
                      MappingCase{"otherRateLimitStaysTheBackendsError", 429,
                                  authBody("over_request_rate_limit", "Request rate limit reached"),
                                  std::nullopt},
                      MappingCase{"aNumberInTheMessageIsNoTimeout", 400,
                                  authBody("validation_failed", "code 150467 invalid"), std::nullopt},
                      MappingCase{"rowLevelSecurityOutsideAvatarsStaysTheBackendsError", 403,
                                  authBody("42501", "new row violates row-level security policy"),
                                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

using ProfileSignUp = ProfileServiceTest;

TEST_F(ProfileSignUp, WithoutConfirmationSignsInAndSendsTheTrimmedName)
{
    auto result = call<SupabaseProfileService::SignUpResult>([this](TaskContext context) {
                      return service().signUp(context, QStringLiteral("grace@example.com"),
                                              QStringLiteral("grace-password"), QStringLiteral("  Grace \n"),
                                              std::nullopt);
                  }).result();
    EXPECT_FALSE(result.requiresEmailConfirmation);
    EXPECT_TRUE(result.profile.isAuthenticated);
    EXPECT_EQ(result.profile.displayName, QStringLiteral("Grace"));
    EXPECT_TRUE(service().locallyPersistedProfile());
    const Json sent = backend.requestsTo(QStringLiteral("/auth/v1/signup")).at(0).json();
    EXPECT_EQ(sent.at("data"), Json::parse(R"({"display_name":"Grace"})"));
}

TEST_F(ProfileSignUp, WithConfirmationAnswersASignedOutProfile)
{
    backend.setConfirmationRequired(true);
    auto result =
        call<SupabaseProfileService::SignUpResult>([this](TaskContext context) {
            return service().signUp(context, QStringLiteral("grace@example.com"),
                                    QStringLiteral("grace-password"), QStringLiteral(" "), std::nullopt);
        }).result();
    EXPECT_TRUE(result.requiresEmailConfirmation);
    EXPECT_FALSE(result.profile.isAuthenticated);
    EXPECT_FALSE(service().locallyPersistedProfile());
    const Json sent = backend.requestsTo(QStringLiteral("/auth/v1/signup")).at(0).json();
    EXPECT_FALSE(sent.contains("data")) << "a blank name and no record send no metadata at all";
}

// The sign-up starts a PKCE exchange: the mailed link comes back to the program with a code,
// which only the verifier this sign-up kept turns into a session.
TEST_F(ProfileSignUp, TheConfirmationLinkSignsInThroughTheSignUpsOwnCodeExchange)
{
    backend.setConfirmationRequired(true);
    auto result =
        call<SupabaseProfileService::SignUpResult>([this](TaskContext context) {
            return service().signUp(context, QStringLiteral("grace@example.com"),
                                    QStringLiteral("grace-password"), QStringLiteral("Grace"), std::nullopt);
        }).result();
    ASSERT_TRUE(result.requiresEmailConfirmation);
    const Json sent = backend.requestsTo(QStringLiteral("/auth/v1/signup")).at(0).json();
    EXPECT_EQ(sent.at("code_challenge_method"), "s256");
    EXPECT_FALSE(sent.at("code_challenge").get<std::string>().empty());

    const QUrl callback = browse(backend.confirmationLink(QStringLiteral("grace@example.com")));
    EXPECT_EQ(callback.scheme(), QStringLiteral("fablewisp"));
    const PlumoraUserProfile signedIn = completeSignIn(callback).result();
    EXPECT_TRUE(signedIn.isAuthenticated);
    EXPECT_EQ(signedIn.email, QStringLiteral("grace@example.com"));
    EXPECT_EQ(signedIn.displayName, QStringLiteral("Grace"));
    EXPECT_TRUE(service().locallyPersistedProfile());
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/token"))
                  .back()
                  .query.queryItemValue(QStringLiteral("grant_type")),
              QStringLiteral("pkce"));
}

TEST_F(ProfileSignUp, ASignUpSignedInAtOnceLeavesNoExchangeForALaterCode)
{
    call<SupabaseProfileService::SignUpResult>([this](TaskContext context) {
        return service().signUp(context, QStringLiteral("grace@example.com"),
                                QStringLiteral("grace-password"), QString(), std::nullopt);
    }).result();
    const auto late =
        completeSignIn(QUrl(QStringLiteral("fablewisp://auth-callback?code=stale"))).failure<ProfileError>();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->kind(), ProfileError::Kind::invalidCallbackURL);
}

TEST_F(ProfileSignUp, TheAccessRecordTravelsInTheMetadata)
{
    PlumoraAppAccessGateRecord record;
    record.allowedToUseApp = true;
    record.jurisdiction = QStringLiteral("DE");
    record.evaluatedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    record.kuid = QString();
    auto result = call<SupabaseProfileService::SignUpResult>([this, record](TaskContext context) {
                      return service().signUp(context, QStringLiteral("grace@example.com"),
                                              QStringLiteral("grace-password"), QString(), record);
                  }).result();
    const Json sent = backend.requestsTo(QStringLiteral("/auth/v1/signup")).at(0).json();
    EXPECT_EQ(sent.at("data"), Json::parse(R"({"plumora_app_access_allowed":true,
        "plumora_app_access_jurisdiction":"DE","plumora_app_access_evaluated_at":"2026-03-04T05:06:07Z"})"));
    ASSERT_TRUE(result.profile.appAccessGateRecord);
    EXPECT_EQ(result.profile.appAccessGateRecord->evaluatedAt,
              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
}

} // namespace
} // namespace plumora::testing
