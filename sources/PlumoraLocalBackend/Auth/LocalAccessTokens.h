#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Auth/LocalAuthReplies.h"

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <map>
#include <set>
#include <variant>

namespace plumora {

class LocalJwt;
struct LocalAuthUser;

// The access tokens of local sessions: HS256 JWTs with the claims the hosted service writes
// (sub, email, role, aud, exp, iat, session_id, the user's and the app's metadata) and a unique
// jti. Main thread.
class LocalAccessTokens
{
public:
    explicit LocalAccessTokens(LocalJwt& jwt, std::chrono::seconds lifetime);

    struct Issued
    {
        QByteArray token;
        QDateTime expiresAt;
    };
    Issued issue(const LocalAuthUser& user, const QString& sessionId, const QDateTime& now);
    // The claims of a token this install signed that is still in date and not refused since.
    std::variant<Json, LocalAuthReplies::TokenProblem> check(const QByteArray& token,
                                                             const QDateTime& now) const;

    std::chrono::seconds lifetime() const { return m_lifetime; }
    void setLifetime(std::chrono::seconds lifetime) { m_lifetime = lifetime; }
    // Every token handed out so far is refused as expired from now on.
    void expireIssued();

private:
    void forgetOutdated(const QDateTime& now);

    LocalJwt& m_jwt;
    std::chrono::seconds m_lifetime;
    // Digests of the tokens still in date, with their expiry in seconds since the epoch; kept
    // only so that expireIssued() can name them.
    std::map<QByteArray, qint64> m_issued;
    std::map<QByteArray, qint64> m_refused;
};

} // namespace plumora
