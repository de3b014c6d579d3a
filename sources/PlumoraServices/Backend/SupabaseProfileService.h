#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendServiceError.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace plumora {

enum class SupabaseProfileServiceErrorKind {
    requestTimedOut,
    missingConfiguration,
    missingAuthenticatedUser,
    invalidCallbackURL,
    emailRateLimited,
    avatarStorageUnavailable,
    avatarStoragePolicyRejected,
    // The provider or the backend refused the sign-in in the callback itself ("error");
    // only the error code is kept, never the callback's free text.
    callbackRefused,
};

// The application's adapter to the backend's authentication: sign-in, sign-up, the OAuth code
// exchange, sign-out and the signed-in account's identity, name, avatar and access record.
// Every operation that ends with a user answers a PlumoraUserProfile. Without a client (the
// backend is not configured) every operation fails at once with missingConfiguration and sends
// nothing. Each backend step runs under a 15-second limit on the clock named by its action
// label; the caller's TaskContext cancels it. Main thread.
class SupabaseProfileService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds operationTimeout{15};
    // The storage bucket of avatars; one object per account, "<id in lower case>/avatar.jpg".
    static constexpr auto avatarBucket = "avatars";

    class ServiceError : public BackendServiceError<SupabaseProfileServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError missingConfiguration();
        static ServiceError missingAuthenticatedUser();
        static ServiceError invalidCallbackURL();
        static ServiceError emailRateLimited();
        static ServiceError avatarStorageUnavailable();
        static ServiceError avatarStoragePolicyRejected();
        static ServiceError callbackRefused(const QString& errorCode);

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    struct SignUpResult
    {
        PlumoraUserProfile profile;
        // The backend created the account without opening a session.
        bool requiresEmailConfirmation = false;
    };

    // The public identity the backend's identity function assigned.
    struct PlumoraIdentity
    {
        QString username;
        int discriminator = 0;

        bool operator==(const PlumoraIdentity&) const = default;
    };

    // `client` none: the backend is not configured. The sign-in redirect address is the
    // client's (by default "fablewisp://auth-callback").
    SupabaseProfileService(std::shared_ptr<BackendClient> client, Clock& clock, QObject* parent = nullptr);
    ~SupabaseProfileService() override;

    bool isConfigured() const { return m_client != nullptr; }
    const std::optional<QUrl>& redirectURL() const { return m_redirectURL; }

    // The user of the stored session, read locally (no request, no refresh); none when signed
    // out. Throws missingConfiguration without a client.
    std::optional<PlumoraUserProfile> currentProfile() const;
    // The same, for the launch before anything is awaited: none also without a client.
    std::optional<PlumoraUserProfile> locallyPersistedProfile() const noexcept;

    // Label "Sign in". The e-mail and password are sent as given.
    QCoro::Task<PlumoraUserProfile> signIn(TaskContext context, QString email, QString password);
    // Label "Create account". Sends "display_name" (trimmed, when not blank) and the access
    // record's entries as user metadata, and no metadata at all when there are none. Starts a
    // PKCE exchange, so the e-mail's confirmation link signs in through handleCallback.
    QCoro::Task<SignUpResult> signUp(TaskContext context, QString email, QString password,
                                     QString displayName,
                                     std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord);
    // The authorisation address to open in the browser. Starts a new PKCE exchange: a fresh
    // single-use verifier is kept (replacing an earlier one) for the callback's code.
    QUrl oauthSignInURL(PlumoraProfileOAuthProvider provider);
    // Starts a new PKCE exchange for a sign-in that another page drives (the wallet bridge):
    // keeps a fresh single-use verifier and answers its S256 challenge.
    QString beginCodeExchange();
    // Label "Complete sign in". Accepts only our redirect address's scheme and host with a
    // "code" that the kept verifier can exchange (the verifier is used up, success or not), or
    // with "error"/"error_description" (callbackRefused). Tokens in the address are refused.
    QCoro::Task<PlumoraUserProfile> handleCallback(TaskContext context, QUrl url);
    // Label "Sign out". The local session and any kept verifier are gone when this returns or
    // throws, except when the erasure is required and it throws BackendSessionKept: the stored
    // session could not be erased, and then the session is as it was and nothing was revoked.
    // Otherwise what can fail is the global revoke, which the caller treats as a warning.
    QCoro::Task<> signOut(TaskContext context, BackendSessionErasure erasure);

    // Label "Assign Fablewisp ID": the first row of the "ensure_plumora_identity" RPC.
    QCoro::Task<PlumoraIdentity> ensurePlumoraIdentity(TaskContext context);
    // Label "Update profile": "display_name" and "full_name", trimmed (an empty name too).
    QCoro::Task<PlumoraUserProfile> updateDisplayName(TaskContext context, QString displayName);
    // Label "Upload avatar" (the metadata save times out as "Save avatar"): the JPEG bytes to
    // the avatars bucket, then "avatar_path", "avatar_version" (upload time, Unix seconds) and
    // "avatar_url" in the user metadata.
    QCoro::Task<PlumoraUserProfile> uploadAvatar(TaskContext context, QByteArray data);
    // Label "Save onboarding access": replaces every access-gate key of the user metadata.
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                              PlumoraAppAccessGateRecord record);
    // Label "Save onboarding completion": "plumora_onboarding_completed" true in the user
    // metadata, so the account's other machines know its user finished onboarding.
    QCoro::Task<PlumoraUserProfile> recordOnboardingCompleted(TaskContext context);

    // The profile of a backend user record (the auth service's user JSON).
    PlumoraUserProfile profile(const Json& user, bool authenticated) const;
    // The public address of an object in the avatars bucket; none without a client.
    std::optional<QUrl> avatarPublicURL(const QString& objectPath) const;

    // What a failed backend step becomes: a gateway or request time-out requestTimedOut(action),
    // the e-mail rate limit emailRateLimited, a missing avatars bucket avatarStorageUnavailable,
    // a row-level security refusal while uploading (action "Upload avatar")
    // avatarStoragePolicyRejected; anything else unchanged.
    static std::exception_ptr mapNetworkError(std::exception_ptr error, const QString& action);

private:
    // The stored user; throws missingConfiguration or missingAuthenticatedUser.
    Json requireCurrentUser() const;

    std::shared_ptr<BackendClient> m_client;
    Clock& m_clock;
    std::optional<QUrl> m_redirectURL;
};

} // namespace plumora
