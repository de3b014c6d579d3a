#include "PlumoraServices/Backend/SupabaseProfileService.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/ProfileServiceSteps.h"
#include "PlumoraServices/Backend/SupabaseProfileMapping.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace plumora {

namespace {

using ServiceError = SupabaseProfileService::ServiceError;

// Longer callback addresses are not ours: the bridge and the auth service send short ones.
constexpr qsizetype maximumCallbackLength = 4096;

const QString signInAction = QStringLiteral("Sign in");
const QString createAccountAction = QStringLiteral("Create account");
const QString completeSignInAction = QStringLiteral("Complete sign in");
const QString signOutAction = QStringLiteral("Sign out");
const QString readSignInSettingsAction = QStringLiteral("Read sign-in settings");

QString codeVerifier()
{
    // 32 bytes from the system's cryptographic source: 43 characters of base64url.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool carriesTokens(const QUrl& url)
{
    static const QStringList tokenNames = {QStringLiteral("access_token"), QStringLiteral("refresh_token"),
                                           QStringLiteral("provider_token")};
    const QUrlQuery query(url);
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    for (const QString& name : tokenNames)
        if (query.hasQueryItem(name) || fragment.hasQueryItem(name))
            return true;
    return false;
}

} // namespace

ServiceError ServiceError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action +
                            QStringLiteral(" timed out while waiting for Supabase. If a confirmation email "
                                           "arrives anyway, open it from Fablewisp; otherwise check the "
                                           "project's Auth logs, SMTP provider, and any auth hooks."));
}

ServiceError ServiceError::missingConfiguration()
{
    return ServiceError(
        Kind::missingConfiguration, {},
        QStringLiteral("Supabase is not configured. Add the publishable key and project URL to "
                       "Fablewisp runtime config."));
}

ServiceError ServiceError::missingAuthenticatedUser()
{
    return ServiceError(Kind::missingAuthenticatedUser, {},
                        QStringLiteral("No authenticated profile is available yet."));
}

ServiceError ServiceError::invalidCallbackURL()
{
    return ServiceError(Kind::invalidCallbackURL, {},
                        QStringLiteral("That sign-in link is not valid for Fablewisp."));
}

ServiceError ServiceError::emailRateLimited()
{
    return ServiceError(
        Kind::emailRateLimited, {},
        QStringLiteral("Supabase is rate-limiting confirmation emails right now. Wait a minute and "
                       "try again, or check the project's SMTP and email-rate-limit settings."));
}

ServiceError ServiceError::avatarStorageUnavailable()
{
    return ServiceError(
        Kind::avatarStorageUnavailable, {},
        QStringLiteral("Avatar uploads need a public Supabase Storage bucket named avatars with "
                       "authenticated upload policies."));
}

ServiceError ServiceError::avatarStoragePolicyRejected()
{
    return ServiceError(
        Kind::avatarStoragePolicyRejected, {},
        QStringLiteral("Avatar uploads are blocked by the Supabase Storage policy for the avatars "
                       "bucket."));
}

ServiceError ServiceError::callbackRefused(const QString& errorCode)
{
    // Only a code of the usual shape is kept: the rest of a callback address is outside text
    // that must not reach the status line or the journal.
    static const QRegularExpression codeShape(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    const QString code = codeShape.match(errorCode).hasMatch() ? errorCode : QString();
    return ServiceError(Kind::callbackRefused, code,
                        code.isEmpty() ? QStringLiteral("The sign-in was refused.")
                                       : QStringLiteral("The sign-in was refused (%1).").arg(code));
}

SupabaseProfileService::SupabaseProfileService(std::shared_ptr<BackendClient> client, Clock& clock,
                                               QObject* parent)
    : QObject(parent), m_client(std::move(client)), m_clock(clock)
{
    m_redirectURL = m_client ? m_client->redirectUrl() : QUrl(QStringLiteral("fablewisp://auth-callback"));
}

SupabaseProfileService::~SupabaseProfileService() = default;

std::exception_ptr SupabaseProfileService::mapNetworkError(std::exception_ptr error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        if (backend.code() == QLatin1String("over_email_send_rate_limit"))
            return std::make_exception_ptr(ServiceError::emailRateLimited());
        const bool avatarObject = backend.path().startsWith(QStringLiteral("/storage/v1/object/") +
                                                            QLatin1String(avatarBucket) + u'/');
        if (backend.kind() == BackendErrorKind::notFound && avatarObject)
            return std::make_exception_ptr(ServiceError::avatarStorageUnavailable());
        if (backend.kind() == BackendErrorKind::forbidden && action == QLatin1String("Upload avatar"))
            return std::make_exception_ptr(ServiceError::avatarStoragePolicyRejected());
        if (backend.kind() == BackendErrorKind::timedOut)
            return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    } catch (...) {
    }
    return error;
}

Json SupabaseProfileService::requireCurrentUser() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const auto& tokens = m_client->session().tokens();
    if (!tokens)
        throw ServiceError::missingAuthenticatedUser();
    return tokens->user;
}

std::optional<PlumoraUserProfile> SupabaseProfileService::currentProfile() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const auto& tokens = m_client->session().tokens();
    if (!tokens)
        return std::nullopt;
    return profile(tokens->user, true);
}

std::optional<PlumoraUserProfile> SupabaseProfileService::locallyPersistedProfile() const noexcept
{
    if (!m_client)
        return std::nullopt;
    try {
        return currentProfile();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<PlumoraUserProfile> SupabaseProfileService::signIn(TaskContext context, QString email,
                                                               QString password)
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, email, password](TaskContext) {
        return client->signInWithPassword(email, password);
    };
    co_await detail::profileServiceStep<Json>(context, signInAction, std::move(operation));
    std::optional<PlumoraUserProfile> signedIn = currentProfile();
    if (!signedIn)
        throw ServiceError::missingAuthenticatedUser();
    co_return std::move(*signedIn);
}

QCoro::Task<SupabaseProfileService::SignUpResult>
SupabaseProfileService::signUp(TaskContext context, QString email, QString password, QString displayName,
                               std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord)
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    Json metadata = SupabaseProfileMapping::appAccessMetadata(appAccessGateRecord);
    const QString trimmedName = displayName.trimmed();
    if (!trimmedName.isEmpty())
        metadata["display_name"] = trimmedName.toStdString();
    if (metadata.empty())
        metadata = Json();
    // The confirmation link completes the sign-in as a code exchange of our own: its verifier is
    // kept (with the session, so it survives a restart) until the link comes back.
    const QString challenge = beginCodeExchange();
    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<BackendSignUpResult>(TaskContext)> operation =
        [client, email, password, metadata, challenge](TaskContext) {
            return client->signUp(email, password, metadata, challenge);
        };
    const BackendSignUpResult answer = co_await detail::profileServiceStep<BackendSignUpResult>(
        context, createAccountAction, std::move(operation));
    // Signed in at once: no link will come back for this exchange.
    if (answer.signedIn)
        m_client->session().takeCodeVerifier();
    SignUpResult result;
    result.profile = profile(answer.user, answer.signedIn);
    result.requiresEmailConfirmation = !answer.signedIn;
    co_return result;
}

QString SupabaseProfileService::beginCodeExchange()
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const QString verifier = codeVerifier();
    m_client->session().keepCodeVerifier(verifier);
    return BackendClient::pkceChallenge(verifier);
}

QCoro::Task<std::vector<PlumoraProfileOAuthProvider>>
SupabaseProfileService::offeredOAuthProviders(TaskContext context)
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client](TaskContext) {
        return client->authSettings();
    };
    const Json settings =
        co_await detail::profileServiceStep<Json>(context, readSignInSettingsAction, std::move(operation));
    // A provider the answer leaves out, or names in another form than true, is not offered.
    std::vector<PlumoraProfileOAuthProvider> offered;
    const auto external = settings.find("external");
    if (external == settings.end() || !external->is_object())
        co_return offered;
    for (const PlumoraProfileOAuthProvider provider : allCases<PlumoraProfileOAuthProvider>) {
        const auto entry = external->find(rawValue(provider).toStdString());
        if (entry != external->end() && entry->is_boolean() && entry->get<bool>())
            offered.push_back(provider);
    }
    co_return offered;
}

QUrl SupabaseProfileService::oauthSignInURL(PlumoraProfileOAuthProvider provider)
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    std::optional<QString> scopes;
    switch (provider) {
    case PlumoraProfileOAuthProvider::discord:
        scopes = QStringLiteral("identify email");
        break;
    case PlumoraProfileOAuthProvider::google:
        scopes = QStringLiteral("email profile");
        break;
    case PlumoraProfileOAuthProvider::x:
        break;
    }
    QUrl url = m_client->authorizeUrl(rawValue(provider), beginCodeExchange());
    if (scopes) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("scopes"), *scopes);
        url.setQuery(query);
    }
    return url;
}

QCoro::Task<PlumoraUserProfile> SupabaseProfileService::handleCallback(TaskContext context, QUrl url)
{
    if (!m_client || !m_redirectURL)
        throw ServiceError::missingConfiguration();
    if (url.scheme().toLower() != m_redirectURL->scheme().toLower() ||
        url.host().toLower() != m_redirectURL->host().toLower() ||
        url.toEncoded().size() > maximumCallbackLength || carriesTokens(url))
        throw ServiceError::invalidCallbackURL();

    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("error")) ||
        query.hasQueryItem(QStringLiteral("error_description"))) {
        // The exchange this callback answered is over.
        m_client->session().takeCodeVerifier();
        throw ServiceError::callbackRefused(
            query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded));
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        throw ServiceError::invalidCallbackURL();
    const std::optional<QString> verifier = m_client->session().takeCodeVerifier();
    if (!verifier)
        throw ServiceError::invalidCallbackURL();

    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, code, verifier](TaskContext) {
        return client->exchangeCodeForSession(code, *verifier);
    };
    const Json user =
        co_await detail::profileServiceStep<Json>(context, completeSignInAction, std::move(operation));
    co_return profile(user, true);
}

QCoro::Task<> SupabaseProfileService::signOut(TaskContext context, BackendSessionErasure erasure)
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    m_client->session().takeCodeVerifier();
    const std::shared_ptr<BackendClient> client = m_client;
    // The local session goes first, outside the request's time limit: a keychain may take its
    // time, and a session it still holds would sign the user in at the next launch, so then
    // nothing is revoked (BackendSessionKept).
    QCoro::Task<std::optional<QString>> forgetting = client->forgetSession(erasure);
    const std::optional<QString> accessToken = co_await std::move(forgetting);
    if (!accessToken)
        co_return;
    std::function<QCoro::Task<>(TaskContext)> operation = [client, token = *accessToken](TaskContext) {
        return client->revokeSession(token, BackendSignOutScope::global);
    };
    // The local session is gone already, so even a time-out here leaves the user signed out on
    // this machine.
    co_await detail::profileServiceStep<void>(context, signOutAction, std::move(operation));
}

} // namespace plumora
