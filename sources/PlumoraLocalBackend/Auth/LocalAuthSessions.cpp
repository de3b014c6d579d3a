#include "PlumoraLocalBackend/Auth/LocalAuthSessions.h"

#include "PlumoraLocalBackend/Auth/LocalAuthSecrets.h"
#include "PlumoraLocalBackend/Auth/LocalAuthSql.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QUuid>

namespace plumora {

using LocalAuthSql::run;

LocalAuthSessions::LocalAuthSessions(LocalBackendStore& store) : m_store(store) {}

LocalAuthSessions::Grant LocalAuthSessions::open(const QString& userId, const QDateTime& now)
{
    Grant grant;
    grant.userId = userId;
    grant.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_store.write([&] {
        run(m_store, QStringLiteral("INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?, ?, ?)"),
            {grant.sessionId, userId, LocalAuthSql::timeText(now)}, "open a session");
        grant.refreshToken = addRefreshToken(grant.sessionId, now);
    });
    return grant;
}

QString LocalAuthSessions::addRefreshToken(const QString& sessionId, const QDateTime& now)
{
    const QString token = LocalAuthSecrets::randomToken();
    run(m_store,
        QStringLiteral(
            "INSERT INTO auth_refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)"),
        {LocalAuthSql::secretDigest(token), sessionId, LocalAuthSql::timeText(now)}, "add a refresh token");
    return token;
}

LocalAuthSessions::Rotation LocalAuthSessions::rotate(const QString& refreshToken, const QDateTime& now)
{
    Rotation rotation;
    m_store.write([&] {
        const QString digest = LocalAuthSql::secretDigest(refreshToken);
        LocalStoreStatement found =
            run(m_store,
                QStringLiteral("SELECT t.session_id, t.revoked, s.user_id FROM auth_refresh_tokens t "
                               "JOIN auth_sessions s ON s.id = t.session_id WHERE t.token_hash = ?"),
                {digest}, "find a refresh token");
        if (!found.next()) {
            rotation.refusal = Refusal::notFound;
            return;
        }
        const QString sessionId = found.value(0).toString();
        const bool revoked = found.value(1).toBool();
        const QString userId = found.value(2).toString();
        found.finish();
        if (revoked) {
            rotation.refusal = Refusal::alreadyUsed;
            end(sessionId);
            return;
        }
        run(m_store, QStringLiteral("UPDATE auth_refresh_tokens SET revoked = 1 WHERE token_hash = ?"),
            {digest}, "retire a refresh token");
        run(m_store, QStringLiteral("UPDATE auth_sessions SET refreshed_at = ? WHERE id = ?"),
            {LocalAuthSql::timeText(now), sessionId}, "note a refresh");
        rotation.grant = Grant{userId, sessionId, addRefreshToken(sessionId, now)};
    });
    return rotation;
}

bool LocalAuthSessions::isLive(const QString& sessionId, const QString& userId) const
{
    LocalStoreStatement query =
        run(m_store, QStringLiteral("SELECT 1 FROM auth_sessions WHERE id = ? AND user_id = ?"),
            {sessionId, userId}, "find a session");
    return query.next();
}

void LocalAuthSessions::end(const QString& sessionId)
{
    m_store.write([&] {
        run(m_store, QStringLiteral("DELETE FROM auth_sessions WHERE id = ?"), {sessionId}, "end a session");
    });
}

void LocalAuthSessions::endEveryOf(const QString& userId)
{
    m_store.write([&] {
        run(m_store, QStringLiteral("DELETE FROM auth_sessions WHERE user_id = ?"), {userId},
            "end the sessions of a user");
    });
}

void LocalAuthSessions::endOthersOf(const QString& userId, const QString& keptSessionId)
{
    m_store.write([&] {
        run(m_store, QStringLiteral("DELETE FROM auth_sessions WHERE user_id = ? AND id <> ?"),
            {userId, keptSessionId}, "end the other sessions of a user");
    });
}

int LocalAuthSessions::liveRefreshTokens() const
{
    LocalStoreStatement query =
        run(m_store, QStringLiteral("SELECT count(*) FROM auth_refresh_tokens WHERE revoked = 0"), {},
            "count refresh tokens");
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace plumora
