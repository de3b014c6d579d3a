#include "PlumoraLocalBackend/Auth/LocalAuthService.h"

#include "PlumoraAppSupport/Worker.h"
#include "PlumoraLocalBackend/Auth/LocalAuthReplies.h"
#include "PlumoraLocalBackend/Auth/LocalAuthSecrets.h"
#include "PlumoraLocalBackend/Auth/LocalAuthSql.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/crypto.h>

namespace plumora {

namespace {

using LocalAuthReplies::error;

QString bodyText(const Json& body, const char* key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                     : QString();
}

std::optional<Json> bodyObject(const LocalRequest& request)
{
    try {
        Json body = request.json();
        if (body.is_object())
            return body;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

LocalReply badJson()
{
    return error(400, "bad_json", QStringLiteral("Could not parse request body as JSON"));
}

bool isEmailAddress(const QString& email)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@]+@[^\\s@]+$"));
    return shape.match(email).hasMatch();
}

QString pkceChallengeOf(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Keys sent are merged into what is stored; a key sent as null is deleted.
void mergeMetadata(Json& stored, const Json& sent)
{
    for (const auto& [key, value] : sent.items()) {
        if (value.is_null())
            stored.erase(key);
        else
            stored[key] = value;
    }
}

// The identity of the e-mail provider follows a changed address.
void renameEmailIdentity(LocalAuthUser& user)
{
    for (Json& identity : user.identities) {
        if (!identity.is_object() || identity.value("provider", std::string()) != "email")
            continue;
        identity["email"] = user.email;
        if (identity.contains("identity_data") && identity["identity_data"].is_object())
            identity["identity_data"]["email"] = user.email;
    }
}

} // namespace

LocalAuthService::LocalAuthService(Parts parts)
    : m_store(parts.store), m_clock(parts.clock), m_options(parts.options), m_users(parts.store),
      m_sessions(parts.store), m_flowCodes(parts.store),
      m_accessTokens(parts.jwt, parts.options.accessTokenLifetime),
      m_signUps(parts.clock, parts.options.maxSignUpsPerWindow, parts.options.signUpWindow)
{
}

LocalAuthService::~LocalAuthService() = default;

QCoro::Task<LocalReply> LocalAuthService::handle(LocalRequest request, LocalCaller)
{
    // The caller is identified again where it matters: the backend passes auth requests on even
    // when their bearer is refused, since sign-in and refresh do not depend on it.
    try {
        co_return co_await route(request);
    } catch (const std::exception&) {
        // The store's and the KDF's messages name the failing step only, never a value; still,
        // the caller gets the service's generic answer.
        co_return error(500, "unexpected_failure",
                        QStringLiteral("Unexpected failure, please check server logs for more information"));
    }
}

QCoro::Task<LocalReply> LocalAuthService::route(const LocalRequest& request)
{
    const QString endpoint = request.path.mid(QStringLiteral("/auth/v1").size());
    const QByteArray& method = request.method;
    if (endpoint == QLatin1String("/signup") && method == "POST")
        co_return co_await signUp(request);
    if (endpoint == QLatin1String("/token") && method == "POST")
        co_return co_await token(request);
    if (endpoint == QLatin1String("/user") && (method == "GET" || method == "PUT"))
        co_return co_await user(request);
    if (endpoint == QLatin1String("/logout") && method == "POST")
        co_return logout(request);
    if (endpoint == QLatin1String("/authorize") && method == "GET")
        co_return authorize(request);
    if (endpoint == QLatin1String("/verify") && method == "GET")
        co_return verify(request);
    if (endpoint == QLatin1String("/settings") && method == "GET")
        co_return settings();
    co_return error(404, "not_found", QStringLiteral("Not Found"));
}

LocalAuthService::Identity LocalAuthService::identify(const LocalRequest& request) const
{
    Identity identity;
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ") && !authorization.startsWith("bearer "))
        return identity;
    const QByteArray bearer = authorization.mid(7).trimmed();
    const QByteArray& key = m_options.apiKey;
    if (bearer.isEmpty() || (bearer.size() == key.size() && CRYPTO_memcmp(bearer.constData(), key.constData(),
                                                                          std::size_t(key.size())) == 0))
        return identity;
    auto checked = m_accessTokens.check(bearer, m_clock.now());
    if (const auto* problem = std::get_if<LocalAuthReplies::TokenProblem>(&checked)) {
        identity.refusal = LocalAuthReplies::refusedToken(request.path, *problem);
        return identity;
    }
    Json& claims = std::get<Json>(checked);
    const QString userId = QString::fromStdString(claims.at("sub").get<std::string>());
    const QString sessionId = QString::fromStdString(claims.at("session_id").get<std::string>());
    if (!m_sessions.isLive(sessionId, userId)) {
        identity.refusal =
            LocalAuthReplies::refusedToken(request.path, LocalAuthReplies::TokenProblem::sessionEnded);
        return identity;
    }
    identity.caller.userId = userId;
    identity.caller.sessionId = sessionId;
    identity.caller.accessToken = QString::fromLatin1(bearer);
    identity.caller.claims = std::move(claims);
    return identity;
}

std::variant<LocalCaller, LocalReply> LocalAuthService::signedInCaller(const LocalRequest& request) const
{
    Identity identity = identify(request);
    if (identity.refusal)
        return *std::move(identity.refusal);
    if (!identity.caller.isSignedIn())
        return error(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    return std::move(identity.caller);
}

std::optional<LocalReply> LocalAuthService::passwordProblem(const QString& password) const
{
    if (password.size() < m_minimumPasswordLength)
        return LocalAuthReplies::weakPassword(m_minimumPasswordLength);
    return std::nullopt;
}

QCoro::Task<QString> LocalAuthService::hashPassword(QString password) const
{
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto work = [password, cost = m_hashCost] { return LocalPasswordHash::make(password, cost); };
    co_return co_await runOnWorker(std::move(work));
}

QCoro::Task<bool> LocalAuthService::passwordMatches(QString password, QString hash)
{
    auto work = [password, hash] { return LocalPasswordHash::matches(password, hash); };
    co_return co_await runOnWorker(std::move(work));
}

QCoro::Task<LocalReply> LocalAuthService::signUp(LocalRequest request)
{
    // Each sign-up costs a password hash and a row for good: a caller holding the key must not
    // be able to make them without end.
    if (!m_signUps.admit())
        co_return error(429, "over_request_rate_limit", QStringLiteral("Request rate limit reached"));
    const std::optional<Json> body = bodyObject(request);
    if (!body)
        co_return badJson();
    const QString email = bodyText(*body, "email").trimmed().toLower();
    const QString password = bodyText(*body, "password");
    if (email.isEmpty())
        co_return error(400, "validation_failed", QStringLiteral("To signup, please provide your email"));
    if (!isEmailAddress(email))
        co_return error(400, "validation_failed",
                        QStringLiteral("Unable to validate email address: invalid format"));
    const auto alreadyExists = [] {
        return error(422, "user_already_exists", QStringLiteral("User already registered"));
    };
    if (m_users.byEmail(email))
        co_return alreadyExists();
    if (password.isEmpty())
        co_return error(422, "validation_failed", QStringLiteral("Signup requires a valid password"));
    if (std::optional<LocalReply> problem = passwordProblem(password))
        co_return *std::move(problem);
    const QString codeChallenge = bodyText(*body, "code_challenge");
    if (!codeChallenge.isEmpty() &&
        bodyText(*body, "code_challenge_method").compare(QLatin1String("s256"), Qt::CaseInsensitive) != 0)
        co_return error(400, "validation_failed",
                        QStringLiteral("PKCE flow requires code_challenge and code_challenge_method s256"));

    const QString hash = co_await hashPassword(password);
    // Another sign-up for the address may have finished while the hash was made.
    if (m_users.byEmail(email))
        co_return alreadyExists();
    const QDateTime now = m_clock.now();
    LocalAuthUser user = LocalAuthUsers::fresh(email, QStringLiteral("email"), Json::object(), now);
    user.passwordHash = hash;
    if (const auto data = body->find("data"); data != body->end() && data->is_object())
        user.userMetadata = *data;
    if (m_confirmationRequired) {
        m_users.insert(user);
        sendConfirmation(user, codeChallenge,
                         request.query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded));
        Json record = user.record();
        record["confirmation_sent_at"] = LocalAuthSql::timeText(now);
        co_return LocalReply::json(record);
    }
    user.confirm(now);
    LocalReply reply;
    m_store.write([&] {
        m_users.insert(user);
        reply = signedIn(std::move(user));
    });
    co_return reply;
}

QCoro::Task<LocalReply> LocalAuthService::token(LocalRequest request)
{
    const std::optional<Json> body = bodyObject(request);
    if (!body)
        co_return badJson();
    const QString grant = request.query.queryItemValue(QStringLiteral("grant_type"));
    if (grant == QLatin1String("password"))
        co_return co_await passwordGrant(*body);
    if (grant == QLatin1String("refresh_token"))
        co_return refreshGrant(*body);
    if (grant == QLatin1String("pkce"))
        co_return codeGrant(*body);
    co_return error(400, "validation_failed", QStringLiteral("unsupported grant_type"));
}

QCoro::Task<LocalReply> LocalAuthService::passwordGrant(Json body)
{
    const auto refused = [] {
        return error(400, "invalid_credentials", QStringLiteral("Invalid login credentials"));
    };
    const std::optional<LocalAuthUser> candidate = m_users.byEmail(bodyText(body, "email"));
    if (!candidate || candidate->passwordHash.isEmpty())
        co_return refused();
    const QString sent = bodyText(body, "password");
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> matching = passwordMatches(sent, candidate->passwordHash);
    if (!co_await std::move(matching))
        co_return refused();
    // Read again: the record may have changed while the password was checked.
    std::optional<LocalAuthUser> user = m_users.byId(candidate->id);
    if (!user || user->passwordHash != candidate->passwordHash)
        co_return refused();
    if (!user->confirmedAt.isValid())
        co_return error(400, "email_not_confirmed", QStringLiteral("Email not confirmed"));
    co_return signedIn(*std::move(user));
}

LocalReply LocalAuthService::refreshGrant(const Json& body)
{
    const LocalAuthSessions::Rotation rotation =
        m_sessions.rotate(bodyText(body, "refresh_token"), m_clock.now());
    if (!rotation.grant) {
        return LocalAuthReplies::invalidGrant(
            rotation.refusal == LocalAuthSessions::Refusal::alreadyUsed
                ? QStringLiteral("Invalid Refresh Token: Already Used")
                : QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    }
    const std::optional<LocalAuthUser> user = m_users.byId(rotation.grant->userId);
    if (!user)
        return LocalAuthReplies::invalidGrant(
            QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    return LocalReply::json(sessionAnswer(*user, *rotation.grant));
}

LocalReply LocalAuthService::codeGrant(const Json& body)
{
    const QString code = bodyText(body, "auth_code");
    const QString verifier = bodyText(body, "code_verifier");
    if (code.isEmpty() || verifier.isEmpty())
        return error(400, "validation_failed",
                     QStringLiteral("invalid request: both auth code and code verifier should be non-empty"));
    const std::optional<LocalAuthFlowCodes::Pending> pending = m_flowCodes.take(code, m_clock.now());
    if (!pending)
        return error(404, "flow_state_not_found",
                     QStringLiteral("invalid flow state, no valid flow state found"));
    if (pkceChallengeOf(verifier) != pending->codeChallenge)
        return error(400, "bad_code_verifier",
                     QStringLiteral("code challenge does not match previously saved code verifier"));
    std::optional<LocalAuthUser> user = m_users.byId(pending->userId);
    if (!user)
        return error(404, "user_not_found", QStringLiteral("User not found"));
    return signedIn(*std::move(user));
}

LocalReply LocalAuthService::signedIn(LocalAuthUser user)
{
    const QDateTime now = m_clock.now();
    user.lastSignInAt = now;
    for (Json& identity : user.identities)
        if (identity.is_object())
            identity["last_sign_in_at"] = LocalAuthSql::timeText(now);
    LocalAuthSessions::Grant grant;
    m_store.write([&] {
        m_users.update(user);
        grant = m_sessions.open(user.id, now);
    });
    return LocalReply::json(sessionAnswer(user, grant));
}

Json LocalAuthService::sessionAnswer(const LocalAuthUser& user, const LocalAuthSessions::Grant& grant)
{
    const LocalAccessTokens::Issued access = m_accessTokens.issue(user, grant.sessionId, m_clock.now());
    Json answer = Json::object();
    answer["access_token"] = QString::fromLatin1(access.token);
    answer["token_type"] = "bearer";
    answer["expires_in"] = m_accessTokens.lifetime().count();
    answer["expires_at"] = access.expiresAt.toSecsSinceEpoch();
    answer["refresh_token"] = grant.refreshToken;
    answer["user"] = user.record();
    return answer;
}

QCoro::Task<LocalReply> LocalAuthService::user(LocalRequest request)
{
    std::variant<LocalCaller, LocalReply> caller = signedInCaller(request);
    if (auto* refusal = std::get_if<LocalReply>(&caller))
        co_return std::move(*refusal);
    const LocalCaller signedIn = std::get<LocalCaller>(caller);
    if (request.method == "GET") {
        const std::optional<LocalAuthUser> user = m_users.byId(signedIn.userId);
        if (!user)
            co_return error(404, "user_not_found", QStringLiteral("User not found"));
        co_return LocalReply::json(user->record());
    }
    const std::optional<Json> body = bodyObject(request);
    if (!body)
        co_return badJson();
    co_return co_await updateUser(*body, signedIn);
}

QCoro::Task<LocalReply> LocalAuthService::updateUser(Json body, LocalCaller caller)
{
    const bool passwordChanges = body.contains("password");
    QString newHash;
    if (passwordChanges) {
        const QString password = bodyText(body, "password");
        if (std::optional<LocalReply> problem = passwordProblem(password))
            co_return *std::move(problem);
        const std::optional<LocalAuthUser> before = m_users.byId(caller.userId);
        if (before && !before->passwordHash.isEmpty()) {
            QCoro::Task<bool> matching = passwordMatches(password, before->passwordHash);
            if (co_await std::move(matching))
                co_return error(422, "same_password",
                                QStringLiteral("New password should be different from the old password."));
        }
        newHash = co_await hashPassword(password);
    }
    // From here to the write nothing waits, so the record read is the one written back.
    std::optional<LocalAuthUser> user = m_users.byId(caller.userId);
    if (!user)
        co_return error(404, "user_not_found", QStringLiteral("User not found"));
    if (const auto data = body.find("data"); data != body.end() && data->is_object())
        mergeMetadata(user->userMetadata, *data);
    const QString email = bodyText(body, "email").trimmed().toLower();
    if (!email.isEmpty() && email != user->email) {
        if (!isEmailAddress(email))
            co_return error(400, "validation_failed",
                            QStringLiteral("Unable to validate email address: invalid format"));
        if (m_users.byEmail(email))
            co_return error(422, "email_exists",
                            QStringLiteral("A user with this email address has already been registered"));
        user->email = email;
        renameEmailIdentity(*user);
    }
    if (passwordChanges)
        user->passwordHash = newHash;
    user->updatedAt = m_clock.now();
    m_store.write([&] {
        m_users.update(*user);
        // Whoever knew the old password is signed out everywhere but here.
        if (passwordChanges)
            m_sessions.endOthersOf(user->id, caller.sessionId);
    });
    co_return LocalReply::json(user->record());
}

LocalReply LocalAuthService::logout(const LocalRequest& request)
{
    std::variant<LocalCaller, LocalReply> caller = signedInCaller(request);
    if (auto* refusal = std::get_if<LocalReply>(&caller))
        return std::move(*refusal);
    const LocalCaller& signedIn = std::get<LocalCaller>(caller);
    const QString scope = request.query.queryItemValue(QStringLiteral("scope"));
    if (scope.isEmpty() || scope == QLatin1String("local"))
        m_sessions.end(signedIn.sessionId);
    else if (scope == QLatin1String("global"))
        m_sessions.endEveryOf(signedIn.userId);
    else if (scope == QLatin1String("others"))
        m_sessions.endOthersOf(signedIn.userId, signedIn.sessionId);
    else
        return error(400, "validation_failed",
                     QStringLiteral("Unsupported logout scope \"%1\"").arg(scope.left(32)));
    return LocalReply::empty(204);
}

LocalReply LocalAuthService::authorize(const LocalRequest& request)
{
    // No identity provider answers a local install; a test may name the user one would sign in.
    if (m_providerUser.isEmpty() || !m_users.byId(m_providerUser))
        return error(400, "validation_failed",
                     QStringLiteral("Unsupported provider: provider is not enabled"));
    const QString challenge =
        request.query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded);
    const QString method = request.query.queryItemValue(QStringLiteral("code_challenge_method"));
    if (challenge.isEmpty() || method.compare(QLatin1String("s256"), Qt::CaseInsensitive) != 0)
        return error(400, "validation_failed",
                     QStringLiteral("PKCE flow requires code_challenge and code_challenge_method s256"));
    QUrl back =
        callbackAddress(request.query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded));
    QUrlQuery query(back);
    query.addQueryItem(QStringLiteral("code"), m_flowCodes.issue(m_providerUser, challenge, m_clock.now()));
    back.setQuery(query);
    return LocalReply::empty(302).withHeader("Location", back.toEncoded());
}

LocalReply LocalAuthService::settings() const
{
    // The hosted service's form: every provider it knows, each on or off. Only a test's provider
    // user makes the identity providers answer here.
    const bool providers = !m_providerUser.isEmpty();
    Json external = Json::object();
    for (const char* provider :
         {"apple",   "azure",  "bitbucket", "discord",       "facebook", "figma",      "github",  "gitlab",
          "google",  "kakao",  "keycloak",  "linkedin_oidc", "notion",   "slack_oidc", "spotify", "twitch",
          "twitter", "workos", "x",         "zoom"})
        external[provider] = providers;
    external["anonymous_users"] = false;
    external["email"] = true;
    external["phone"] = false;
    return LocalReply::json({{"external", std::move(external)},
                             {"disable_signup", false},
                             {"mailer_autoconfirm", !m_confirmationRequired},
                             {"phone_autoconfirm", false},
                             {"sms_provider", ""},
                             {"saml_enabled", false}});
}

QUrl LocalAuthService::callbackAddress(const QString& requested) const
{
    // Only the program's own callback receives a code; anything else goes there instead.
    const QUrl configured(m_options.redirectUrl);
    const QUrl back(requested);
    if (!back.isValid() || back.scheme().compare(configured.scheme(), Qt::CaseInsensitive) != 0 ||
        back.host().compare(configured.host(), Qt::CaseInsensitive) != 0)
        return configured;
    return back;
}

void LocalAuthService::sendConfirmation(const LocalAuthUser& user, const QString& codeChallenge,
                                        const QString& redirectTo)
{
    // As long as the hosted service's default: a day.
    constexpr qint64 linkLifetimeSeconds = 24 * 60 * 60;
    const QString token = LocalAuthSecrets::randomToken();
    m_pendingConfirmations[LocalAuthSql::secretDigest(token)] =
        PendingConfirmation{user.id, codeChallenge, m_clock.now().addSecs(linkLifetimeSeconds)};
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), token);
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("signup"));
    query.addQueryItem(QStringLiteral("redirect_to"), callbackAddress(redirectTo).toString());
    m_sentConfirmations.push_back(
        {user.email, QStringLiteral("/auth/v1/verify?") + query.toString(QUrl::FullyEncoded)});
}

LocalReply LocalAuthService::verify(const LocalRequest& request)
{
    QUrl back =
        callbackAddress(request.query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded));
    const auto refused = [&back] {
        QUrlQuery query(back);
        query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        query.addQueryItem(QStringLiteral("error_code"), QStringLiteral("otp_expired"));
        query.addQueryItem(QStringLiteral("error_description"),
                           QStringLiteral("Email link is invalid or has expired"));
        back.setQuery(query);
        return LocalReply::empty(302).withHeader("Location", back.toEncoded());
    };
    const QDateTime now = m_clock.now();
    const auto found = m_pendingConfirmations.find(LocalAuthSql::secretDigest(
        request.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)));
    if (request.query.queryItemValue(QStringLiteral("type")) != QLatin1String("signup") ||
        found == m_pendingConfirmations.end())
        return refused();
    // A link works once, and not after its time.
    const PendingConfirmation pending = found->second;
    m_pendingConfirmations.erase(found);
    std::optional<LocalAuthUser> user = m_users.byId(pending.userId);
    if (pending.expiresAt <= now || !user)
        return refused();
    user->confirm(now);
    user->updatedAt = now;
    m_users.update(*user);
    if (!pending.codeChallenge.isEmpty()) {
        QUrlQuery query(back);
        query.addQueryItem(QStringLiteral("code"), m_flowCodes.issue(user->id, pending.codeChallenge, now));
        back.setQuery(query);
    }
    return LocalReply::empty(302).withHeader("Location", back.toEncoded());
}

Json LocalAuthService::userRecord(const QString& userId) const
{
    const std::optional<LocalAuthUser> user = m_users.byId(userId);
    return user ? user->record() : Json();
}

Json LocalAuthService::userMetadata(const QString& userId) const
{
    const std::optional<LocalAuthUser> user = m_users.byId(userId);
    return user ? user->userMetadata : Json();
}

QString LocalAuthService::createUser(const QString& email, const QString& password, Json userMetadata,
                                     bool confirmed)
{
    const QDateTime now = m_clock.now();
    LocalAuthUser user = LocalAuthUsers::fresh(email, QStringLiteral("email"), Json::object(), now);
    user.passwordHash = LocalPasswordHash::make(password, m_hashCost);
    user.userMetadata = userMetadata.is_object() ? std::move(userMetadata) : Json::object();
    if (confirmed)
        user.confirm(now);
    m_users.insert(user);
    return user.id;
}

QString LocalAuthService::createProviderUser(const QString& provider, const QString& email, Json identityData)
{
    const QDateTime now = m_clock.now();
    LocalAuthUser user = LocalAuthUsers::fresh(email, provider, std::move(identityData), now);
    user.confirm(now);
    m_users.insert(user);
    return user.id;
}

} // namespace plumora
