#include "PlumoraLocalBackend/Functions/LocalMemoryStore.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace plumora {

namespace {

void execute(QSqlQuery& query, const char* step)
{
    if (!query.exec())
        throw LocalStoreError(std::string("memory: ") + step + ": " + query.lastError().text().toStdString());
}

} // namespace

LocalMemoryStore::LocalMemoryStore(LocalBackendStore& store) : m_store(store) {}

void LocalMemoryStore::append(const QString& userId, const std::vector<LocalMemoryEntry>& entries,
                              const QDateTime& storedAt)
{
    m_store.write([&] {
        QSqlQuery insert(m_store.database());
        if (!insert.prepare(QStringLiteral("INSERT INTO memory_entries (user_id, role, content, event_time, "
                                           "stored_at) VALUES (?, ?, ?, ?, ?)")))
            throw LocalStoreError("memory: the insert cannot be prepared");
        for (const LocalMemoryEntry& entry : entries) {
            insert.bindValue(0, userId);
            insert.bindValue(1, entry.role);
            insert.bindValue(2, entry.content);
            insert.bindValue(3, entry.eventTime.toUTC().toString(Qt::ISODateWithMs));
            insert.bindValue(4, storedAt.toUTC().toString(Qt::ISODateWithMs));
            execute(insert, "store a line");
        }
    });
}

std::vector<LocalMemoryEntry> LocalMemoryStore::entries(const QString& userId) const
{
    QSqlQuery query(m_store.database());
    if (!query.prepare(QStringLiteral("SELECT role, content, event_time FROM memory_entries "
                                      "WHERE user_id = ? ORDER BY id")))
        throw LocalStoreError("memory: the query cannot be prepared");
    query.addBindValue(userId);
    execute(query, "read the lines");
    std::vector<LocalMemoryEntry> entries;
    while (query.next())
        entries.push_back({query.value(0).toString(), query.value(1).toString(),
                           QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs)});
    return entries;
}

} // namespace plumora
