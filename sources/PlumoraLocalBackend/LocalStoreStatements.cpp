#include "PlumoraLocalBackend/LocalStoreStatements.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlResult>

#include <utility>

namespace plumora {

namespace {

// Whether the driver still holds the statement: closing the connection finalizes every
// statement of it, and the query object stays behind without one.
bool holdsStatement(const QSqlQuery& query)
{
    if (!query.driver() || !query.driver()->isOpen() || !query.result())
        return false;
    const QVariant handle = query.result()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0 &&
           *static_cast<void* const*>(handle.constData()) != nullptr;
}

} // namespace

LocalStoreStatement::LocalStoreStatement(QSqlQuery* query, bool* inUse, std::unique_ptr<QSqlQuery> oneOff,
                                         bool prepared)
    : m_query(query), m_inUse(inUse), m_oneOff(std::move(oneOff)), m_prepared(prepared)
{
    if (m_inUse)
        *m_inUse = true;
}

LocalStoreStatement::LocalStoreStatement(LocalStoreStatement&& other) noexcept
    : m_query(std::exchange(other.m_query, nullptr)), m_inUse(std::exchange(other.m_inUse, nullptr)),
      m_oneOff(std::move(other.m_oneOff)), m_prepared(other.m_prepared)
{
}

LocalStoreStatement::~LocalStoreStatement()
{
    if (!m_query)
        return;
    m_query->finish();
    if (m_inUse)
        *m_inUse = false;
}

bool LocalStoreStatement::exec(const QVariantList& values)
{
    if (!m_prepared)
        return false;
    for (qsizetype index = 0; index < values.size(); ++index)
        m_query->bindValue(int(index), values[index]);
    return m_query->exec();
}

LocalStoreStatements::LocalStoreStatements(QString connectionName, std::size_t capacity)
    : m_connectionName(std::move(connectionName)), m_capacity(capacity)
{
}

LocalStoreStatements::~LocalStoreStatements() = default;

std::unique_ptr<QSqlQuery> LocalStoreStatements::prepare(const QString& sql) const
{
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
    query->setForwardOnly(true);
    // A failed preparation keeps SQLite's error in the query, for its exec() to report.
    query->prepare(sql);
    return query;
}

LocalStoreStatement LocalStoreStatements::take(const QString& sql)
{
    const auto found = m_bySql.constFind(sql);
    if (found != m_bySql.cend() && !(*found)->inUse) {
        const std::list<Kept>::iterator kept = *found;
        m_kept.splice(m_kept.begin(), m_kept, kept);
        if (!holdsStatement(*kept->query)) {
            std::unique_ptr<QSqlQuery> fresh = prepare(sql);
            if (!holdsStatement(*fresh)) {
                m_bySql.erase(found);
                m_kept.erase(kept);
                QSqlQuery* failed = fresh.get();
                return LocalStoreStatement(failed, nullptr, std::move(fresh), false);
            }
            kept->query = std::move(fresh);
        }
        return LocalStoreStatement(kept->query.get(), &kept->inUse, nullptr, true);
    }
    std::unique_ptr<QSqlQuery> query = prepare(sql);
    const bool prepared = holdsStatement(*query);
    if (!prepared || found != m_bySql.cend()) {
        QSqlQuery* oneOff = query.get();
        return LocalStoreStatement(oneOff, nullptr, std::move(query), prepared);
    }
    keep(sql, std::move(query));
    return LocalStoreStatement(m_kept.front().query.get(), &m_kept.front().inUse, nullptr, true);
}

void LocalStoreStatements::keep(const QString& sql, std::unique_ptr<QSqlQuery> query)
{
    m_kept.push_front(Kept{sql, std::move(query), false});
    m_bySql.insert(sql, m_kept.begin());
    // From the least recently used; one still being read stays until it is handed back.
    for (auto entry = std::prev(m_kept.end()); m_kept.size() > m_capacity && entry != m_kept.begin();) {
        const auto older = std::prev(entry);
        if (!entry->inUse) {
            m_bySql.remove(entry->sql);
            m_kept.erase(entry);
        }
        entry = older;
    }
}

} // namespace plumora
