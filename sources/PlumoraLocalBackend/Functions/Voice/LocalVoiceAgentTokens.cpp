#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentTokens.h"

#include "PlumoraLocalBackend/Auth/LocalAuthSecrets.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace plumora {

namespace {

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

LocalVoiceAgentTokens::LocalVoiceAgentTokens(LocalBackendStore& store) : m_store(store) {}

QString LocalVoiceAgentTokens::hashOf(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString LocalVoiceAgentTokens::issue(const QString& userId, const QString& companionId, bool isOnboarding,
                                     const QDateTime& now)
{
    const QString token = LocalAuthSecrets::randomToken();
    m_store.write([&] {
        QSqlDatabase database = m_store.database();
        {
            QSqlQuery drop(database);
            if (!drop.prepare(QStringLiteral("DELETE FROM voice_agent_tokens WHERE expires_at <= ?")))
                throw LocalStoreError("voice tokens: a statement cannot be prepared: drop expired");
            drop.addBindValue(timeText(now));
            if (!drop.exec())
                throw LocalStoreError("voice tokens: drop expired");
        }
        {
            // Room for the new one: the user's oldest beyond the limit go.
            QSqlQuery trim(database);
            if (!trim.prepare(QStringLiteral(
                    "DELETE FROM voice_agent_tokens WHERE token_hash IN (SELECT token_hash FROM "
                    "voice_agent_tokens"
                    " WHERE user_id = ? ORDER BY issued_at DESC, rowid DESC LIMIT -1 OFFSET ?)")))
                throw LocalStoreError("voice tokens: a statement cannot be prepared: trim");
            trim.addBindValue(userId);
            trim.addBindValue(maxUnspentPerUser - 1);
            if (!trim.exec())
                throw LocalStoreError("voice tokens: trim");
        }
        QSqlQuery insert(database);
        if (!insert.prepare(
                QStringLiteral("INSERT INTO voice_agent_tokens (token_hash, user_id, companion_id,"
                               " is_onboarding, issued_at, expires_at) VALUES (?, ?, ?, ?, ?, ?)")))
            throw LocalStoreError("voice tokens: a statement cannot be prepared: keep");
        insert.addBindValue(hashOf(token));
        insert.addBindValue(userId);
        insert.addBindValue(companionId);
        insert.addBindValue(isOnboarding ? 1 : 0);
        insert.addBindValue(timeText(now));
        insert.addBindValue(timeText(now.addSecs(lifetime.count())));
        if (!insert.exec())
            throw LocalStoreError("voice tokens: keep");
    });
    return token;
}

std::vector<LocalVoiceAgentTokenRow> LocalVoiceAgentTokens::unspent(const QString& userId,
                                                                    const QDateTime& now) const
{
    QSqlQuery query(m_store.database());
    if (!query.prepare(
            QStringLiteral("SELECT user_id, companion_id, is_onboarding, expires_at FROM voice_agent_tokens"
                           " WHERE user_id = ? AND expires_at > ? ORDER BY issued_at, rowid")))
        throw LocalStoreError("voice tokens: a statement cannot be prepared: list");
    query.addBindValue(userId);
    query.addBindValue(timeText(now));
    if (!query.exec())
        throw LocalStoreError("voice tokens: list");
    std::vector<LocalVoiceAgentTokenRow> rows;
    while (query.next())
        rows.push_back({.userId = query.value(0).toString(),
                        .companionId = query.value(1).toString(),
                        .isOnboarding = query.value(2).toInt() != 0,
                        .expiresAt = QDateTime::fromString(query.value(3).toString(), Qt::ISODateWithMs)});
    return rows;
}

std::optional<LocalVoiceAgentTokenRow> LocalVoiceAgentTokens::spend(const QString& token,
                                                                    const QDateTime& now)
{
    std::optional<LocalVoiceAgentTokenRow> spent;
    m_store.write([&] {
        QSqlQuery take(m_store.database());
        // One statement, so two connections presenting the same token cannot both spend it.
        if (!take.prepare(
                QStringLiteral("DELETE FROM voice_agent_tokens WHERE token_hash = ? AND expires_at > ?"
                               " RETURNING user_id, companion_id, is_onboarding, expires_at")))
            throw LocalStoreError("voice tokens: a statement cannot be prepared: spend");
        take.addBindValue(hashOf(token));
        take.addBindValue(timeText(now));
        if (!take.exec())
            throw LocalStoreError("voice tokens: spend");
        if (take.next())
            spent = LocalVoiceAgentTokenRow{
                .userId = take.value(0).toString(),
                .companionId = take.value(1).toString(),
                .isOnboarding = take.value(2).toInt() != 0,
                .expiresAt = QDateTime::fromString(take.value(3).toString(), Qt::ISODateWithMs)};
    });
    return spent;
}

} // namespace plumora
