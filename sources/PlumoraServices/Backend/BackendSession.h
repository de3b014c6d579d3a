#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/BackendExchange.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

// The tokens of one signed-in session and the user they belong to.
struct BackendSessionTokens
{
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    Json user = Json::object();

    QString userId() const;

    // From the auth service's token answer ("access_token", "refresh_token", "expires_in" or
    // "expires_at", "user"); throws a JsonDecodeError when a token is missing.
    static BackendSessionTokens fromAuthAnswer(const Json& answer, const QDateTime& now);
    QByteArray encoded() const;
    static BackendSessionTokens decode(const QByteArray& bytes);
};

// Where the session survives between launches: byte values under string keys. Each call may
// throw an IoError.
class BackendSessionStorage
{
public:
    virtual ~BackendSessionStorage() = default;
    // Makes the stored values readable; awaited once before the session is restored. A store
    // that reads synchronously has nothing to do.
    virtual QCoro::Task<> load();
    virtual void store(const QString& key, const QByteArray& value) = 0;
    virtual std::optional<QByteArray> retrieve(const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
    // Removes `key` and answers once it is known whether the place the session survives in is
    // rid of it: false when that still holds it (a full disk, a keychain that refused), and the
    // next launch would read it. The default removes synchronously.
    virtual QCoro::Task<bool> erase(QString key);
};

// The one signed-in session every backend client shares. Clients ask it for the bearer of each
// request; it refreshes the tokens when they are about to expire, with at most one refresh in
// flight, as the refresh token rotates and a second refresh with the old one would be refused.
// Only a refused refresh (invalid_grant) ends the session; a network fault keeps it.
class BackendSession : public QObject
{
    Q_OBJECT

public:
    static constexpr auto storageKey = "plumora.auth.session";
    // The PKCE verifier of the sign-in the browser is completing, kept beside the session.
    static constexpr auto codeVerifierStorageKey = "plumora.auth.session-code-verifier";
    // Tokens this close to their expiry are refreshed before use.
    static constexpr std::chrono::seconds refreshMargin{60};

    BackendSession(BackendEndpoint endpoint, QNetworkAccessManager& network, Clock& clock,
                   Duration refreshTimeout, QObject* parent = nullptr);
    ~BackendSession() override;

    // Where the session is kept; none keeps it in memory only.
    void setStorage(BackendSessionStorage* storage) { m_storage = storage; }
    // Reads the stored session; a missing, unreadable or malformed one leaves the user signed
    // out. Returns whether a session was restored.
    bool restore();

    bool isSignedIn() const { return m_tokens.has_value(); }
    const std::optional<BackendSessionTokens>& tokens() const { return m_tokens; }

    // Installs a fresh session (after a sign-in) and stores it.
    void install(BackendSessionTokens tokens);
    // Forgets the session here and in storage. Nothing is sent.
    void clear();
    // The same, but only once the storage is rid of the session: true then. When the storage
    // still holds it, nothing is forgotten and the answer is false.
    QCoro::Task<bool> clearOnceErased();

    // Keeps the verifier of a new code exchange, replacing an earlier one.
    void keepCodeVerifier(const QString& verifier);
    // The kept verifier, which is forgotten here and in storage: each is used once at most.
    std::optional<QString> takeCodeVerifier();

    // The access token to send now, refreshed first when it is about to expire; none when
    // signed out. A failed refresh throws its BackendError (invalidGrant after signing out).
    QCoro::Task<std::optional<QString>> validAccessToken();
    // The server refused `rejected`: refreshes unless the session already moved past it.
    QCoro::Task<std::optional<QString>> accessTokenAfterRejection(QString rejected);

Q_SIGNALS:
    void sessionChanged();
    // The signed-in user changed: another account, or none.
    void userChanged();
    void signedOut();
    void refreshSettled();

private:
    struct RefreshFlight
    {
        bool done = false;
        std::exception_ptr error;
    };

    QCoro::Task<std::optional<QString>> refreshed();
    QCoro::Task<> runRefresh(std::shared_ptr<RefreshFlight> flight, QString refreshToken);
    void persist();
    // Forgets the tokens here and tells the clients, leaving the storage alone.
    void forget();
    bool storageHoldsSession() const;

    BackendEndpoint m_endpoint;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    Duration m_refreshTimeout;
    BackendSessionStorage* m_storage = nullptr;
    std::optional<BackendSessionTokens> m_tokens;
    std::optional<QString> m_codeVerifier;
    std::shared_ptr<RefreshFlight> m_flight;
    TaskHandle m_refreshTask;
};

} // namespace plumora
