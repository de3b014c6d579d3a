#include "PlumoraLocalBackend/Auth/LocalAccessTokens.h"

#include "PlumoraLocalBackend/Auth/LocalAuthUsers.h"
#include "PlumoraLocalBackend/Auth/LocalJwt.h"

#include <QCryptographicHash>
#include <QUuid>

namespace plumora {

namespace {

QByteArray accessTokenDigest(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

} // namespace

LocalAccessTokens::LocalAccessTokens(LocalJwt& jwt, std::chrono::seconds lifetime)
    : m_jwt(jwt), m_lifetime(lifetime)
{
}

LocalAccessTokens::Issued LocalAccessTokens::issue(const LocalAuthUser& user, const QString& sessionId,
                                                   const QDateTime& now)
{
    forgetOutdated(now);
    const qint64 issuedAt = now.toSecsSinceEpoch();
    const qint64 expiresAt = issuedAt + m_lifetime.count();
    Json claims = Json::object();
    claims["sub"] = user.id;
    claims["aud"] = "authenticated";
    claims["role"] = "authenticated";
    claims["email"] = user.email;
    claims["phone"] = "";
    claims["iat"] = issuedAt;
    claims["exp"] = expiresAt;
    claims["session_id"] = sessionId;
    claims["aal"] = "aal1";
    claims["app_metadata"] = user.appMetadata;
    claims["user_metadata"] = user.userMetadata;
    claims["is_anonymous"] = false;
    // Two tokens of one session issued within a second would otherwise be the same bytes, and a
    // refreshed token must differ from the one it replaces.
    claims["jti"] = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Issued issued{m_jwt.sign(claims), QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC)};
    m_issued[accessTokenDigest(issued.token)] = expiresAt;
    return issued;
}

std::variant<Json, LocalAuthReplies::TokenProblem> LocalAccessTokens::check(const QByteArray& token,
                                                                            const QDateTime& now) const
{
    using LocalAuthReplies::TokenProblem;
    QString reason;
    std::optional<Json> claims = m_jwt.verify(token, now, &reason);
    if (!claims)
        return reason.contains(QLatin1String("expired")) ? TokenProblem::expired : TokenProblem::invalid;
    if (!m_refused.empty() && m_refused.contains(accessTokenDigest(token)))
        return TokenProblem::expired;
    for (const char* key : {"sub", "session_id", "role"})
        if (!claims->contains(key) || !(*claims)[key].is_string())
            return TokenProblem::invalid;
    if ((*claims)["role"] != "authenticated")
        return TokenProblem::invalid;
    return *std::move(claims);
}

void LocalAccessTokens::expireIssued()
{
    m_refused.merge(m_issued);
    m_issued.clear();
}

void LocalAccessTokens::forgetOutdated(const QDateTime& now)
{
    // A token past its expiry is refused by its own claims; neither list needs it any more.
    const qint64 seconds = now.toSecsSinceEpoch();
    std::erase_if(m_issued, [seconds](const auto& entry) { return entry.second <= seconds; });
    std::erase_if(m_refused, [seconds](const auto& entry) { return entry.second <= seconds; });
}

} // namespace plumora
