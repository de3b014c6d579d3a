#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Auth/LocalAccessTokens.h"
#include "PlumoraLocalBackend/Auth/LocalAuthFlowCodes.h"
#include "PlumoraLocalBackend/Auth/LocalAuthSessions.h"
#include "PlumoraLocalBackend/Auth/LocalAuthUsers.h"
#include "PlumoraLocalBackend/Auth/LocalPasswordHash.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraLocalBackend/Server/LocalRequestRateLimit.h"

#include <QUrl>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace plumora {

class LocalBackendStore;
class LocalJwt;

// "/auth/v1": local accounts (e-mail and password), password and PKCE code grants, refresh with
// rotation and reuse detection, the user and its update, sign-out, the settings that name the
// ways in it offers, and the authorisation
// address a browser opens (no identity provider is reachable from here, unless a test names the
// user one would sign in).
class LocalAuthService : public LocalBackendArea
{
public:
    struct Parts
    {
        LocalBackendStore& store;
        LocalJwt& jwt;
        Clock& clock;
        const LocalBackendOptions& options;
    };

    explicit LocalAuthService(Parts parts);
    ~LocalAuthService() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    // Who the request's bearer names. A refusal (401 and the service's body) for a token that
    // is forged, expired or whose session was revoked; anonymous for the key or no bearer.
    struct Identity
    {
        LocalCaller caller;
        std::optional<LocalReply> refusal;
    };
    Identity identify(const LocalRequest& request) const;

    // The user record as "/auth/v1/user" answers it; null when there is no such user.
    Json userRecord(const QString& userId) const;

    // For tests, and the wrapper that records and injects faults around this backend.
    // An account that can sign in (no password rules apply); returns its user id. Throws
    // LocalStoreError when the address is taken.
    QString createUser(const QString& email, const QString& password, Json userMetadata = Json::object(),
                       bool confirmed = true);
    // An account made by an identity provider ("google", "discord", "x"): its record names
    // that provider and carries one identity with `identityData`. It has no password.
    QString createProviderUser(const QString& provider, const QString& email,
                               Json identityData = Json::object());
    // The user metadata as stored now; null when there is no such user.
    Json userMetadata(const QString& userId) const;
    // Sign-ups answer with the user only, and password sign-in is refused, until confirmed.
    void setConfirmationRequired(bool required) { m_confirmationRequired = required; }
    // A confirmation mail this backend would have sent (it has no mailer): the address and the
    // link's path and query, "/auth/v1/verify?token=…&type=signup&redirect_to=…".
    struct SentConfirmation
    {
        QString email;
        QString link;
    };
    // Oldest first.
    const std::vector<SentConfirmation>& sentConfirmations() const { return m_sentConfirmations; }
    // "expires_in" of the sessions handed out from now on.
    void setAccessTokenLifetime(std::chrono::seconds lifetime) { m_accessTokens.setLifetime(lifetime); }
    // The user an identity provider signs in when a browser opens "/auth/v1/authorize"; empty:
    // providers are not available, as on a real local install.
    void setProviderUser(const QString& userId) { m_providerUser = userId; }
    // Every access token handed out so far is refused as expired from now on.
    void expireAccessTokens() { m_accessTokens.expireIssued(); }
    // Refresh tokens handed out and not used yet.
    int liveRefreshTokens() const { return m_sessions.liveRefreshTokens(); }
    // The scrypt work for passwords set from now on; tests lower it, production keeps the default.
    void setPasswordHashCost(LocalScryptCost cost) { m_hashCost = cost; }
    void setMinimumPasswordLength(int length) { m_minimumPasswordLength = length; }

private:
    QCoro::Task<LocalReply> route(const LocalRequest& request);
    QCoro::Task<LocalReply> signUp(LocalRequest request);
    QCoro::Task<LocalReply> token(LocalRequest request);
    QCoro::Task<LocalReply> passwordGrant(Json body);
    LocalReply refreshGrant(const Json& body);
    LocalReply codeGrant(const Json& body);
    QCoro::Task<LocalReply> user(LocalRequest request);
    QCoro::Task<LocalReply> updateUser(Json body, LocalCaller caller);
    LocalReply logout(const LocalRequest& request);
    LocalReply authorize(const LocalRequest& request);
    // The confirmation link: confirms the address and sends the browser back to the program,
    // with a sign-in code when the sign-up started a PKCE exchange.
    LocalReply verify(const LocalRequest& request);
    // Which ways of signing in this backend offers, as "/auth/v1/settings" answers.
    LocalReply settings() const;
    // Where a browser is sent back to: `requested` when it is the program's own callback (scheme
    // and host of the configured one), else the configured address, as the hosted service does.
    QUrl callbackAddress(const QString& requested) const;
    // The link mailed for a sign-up that waits for its confirmation.
    void sendConfirmation(const LocalAuthUser& user, const QString& codeChallenge, const QString& redirectTo);
    // A new session for the user, answered as the token endpoint answers.
    LocalReply signedIn(LocalAuthUser user);
    Json sessionAnswer(const LocalAuthUser& user, const LocalAuthSessions::Grant& grant);
    // The caller of an endpoint that needs a signed-in user, or the refusal to answer with.
    std::variant<LocalCaller, LocalReply> signedInCaller(const LocalRequest& request) const;
    std::optional<LocalReply> passwordProblem(const QString& password) const;
    // scrypt is slow by design: it runs on a worker so the program's main thread keeps moving.
    QCoro::Task<QString> hashPassword(QString password) const;
    static QCoro::Task<bool> passwordMatches(QString password, QString hash);

    LocalBackendStore& m_store;
    Clock& m_clock;
    const LocalBackendOptions& m_options;
    LocalAuthUsers m_users;
    LocalAuthSessions m_sessions;
    LocalAuthFlowCodes m_flowCodes;
    LocalAccessTokens m_accessTokens;
    LocalRequestRateLimit m_signUps;
    LocalScryptCost m_hashCost;
    int m_minimumPasswordLength = 6;
    bool m_confirmationRequired = false;
    QString m_providerUser;
    // Confirmation is only asked for when a test turns it on (a local install confirms at
    // sign-up), so its pending links live in memory, by the digest of their token.
    struct PendingConfirmation
    {
        QString userId;
        QString codeChallenge; // empty: the sign-up started no code exchange
        QDateTime expiresAt;
    };
    std::map<QString, PendingConfirmation> m_pendingConfirmations;
    std::vector<SentConfirmation> m_sentConfirmations;
};

} // namespace plumora
