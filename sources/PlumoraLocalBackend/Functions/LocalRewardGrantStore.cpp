#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace plumora {

namespace {

void runGrantQuery(QSqlQuery& query, const char* step)
{
    if (!query.exec())
        throw LocalStoreError(std::string("reward grants: ") + step + ": " +
                              query.lastError().text().toStdString());
}

void prepareGrantQuery(QSqlQuery& query, const QString& statement)
{
    if (!query.prepare(statement))
        throw LocalStoreError("reward grants: a statement cannot be prepared: " +
                              query.lastError().text().toStdString());
}

bool alreadyApplied(QSqlDatabase database, const QString& userId, const QString& key)
{
    QSqlQuery query(database);
    prepareGrantQuery(
        query, QStringLiteral("SELECT 1 FROM reward_grants WHERE user_id = ? AND idempotency_key = ?"));
    query.addBindValue(userId);
    query.addBindValue(key);
    runGrantQuery(query, "look up a key");
    return query.next();
}

} // namespace

LocalRewardGrantStore::LocalRewardGrantStore(LocalBackendStore& store) : m_store(store) {}

std::vector<LocalRewardGrantVerdict> LocalRewardGrantStore::apply(const QString& userId,
                                                                  const std::vector<LocalRewardGrant>& grants,
                                                                  const QDateTime& now)
{
    std::vector<LocalRewardGrantVerdict> verdicts;
    m_store.write([&] {
        verdicts.clear();
        qint64 wallet = balance(userId);
        for (const LocalRewardGrant& grant : grants) {
            if (alreadyApplied(m_store.database(), userId, grant.idempotencyKey)) {
                verdicts.push_back({grant.idempotencyKey, QStringLiteral("duplicate"), {}});
                continue;
            }
            qint64 next = 0;
            if (__builtin_add_overflow(wallet, grant.tokenDelta, &next)) {
                verdicts.push_back(
                    {grant.idempotencyKey, QStringLiteral("rejected"), QStringLiteral("invalid_amount")});
                continue;
            }
            if (grant.tokenDelta < 0 && next < 0) {
                verdicts.push_back({grant.idempotencyKey, QStringLiteral("rejected"),
                                    QStringLiteral("insufficient_tokens")});
                continue;
            }
            QSqlQuery insert(m_store.database());
            prepareGrantQuery(
                insert, QStringLiteral("INSERT INTO reward_grants (user_id, idempotency_key, token_delta, "
                                       "applied_at) VALUES (?, ?, ?, ?)"));
            insert.addBindValue(userId);
            insert.addBindValue(grant.idempotencyKey);
            insert.addBindValue(grant.tokenDelta);
            insert.addBindValue(now.toUTC().toString(Qt::ISODateWithMs));
            runGrantQuery(insert, "keep a key");
            wallet = next;
            verdicts.push_back({grant.idempotencyKey, QStringLiteral("applied"), {}});
        }
        QSqlQuery upsert(m_store.database());
        prepareGrantQuery(upsert,
                          QStringLiteral("INSERT INTO reward_wallets (user_id, balance) VALUES (?, ?) "
                                         "ON CONFLICT (user_id) DO UPDATE SET balance = excluded.balance"));
        upsert.addBindValue(userId);
        upsert.addBindValue(wallet);
        runGrantQuery(upsert, "keep the balance");
    });
    return verdicts;
}

qint64 LocalRewardGrantStore::balance(const QString& userId) const
{
    QSqlQuery query(m_store.database());
    prepareGrantQuery(query, QStringLiteral("SELECT balance FROM reward_wallets WHERE user_id = ?"));
    query.addBindValue(userId);
    runGrantQuery(query, "read the balance");
    return query.next() ? query.value(0).toLongLong() : 0;
}

} // namespace plumora
