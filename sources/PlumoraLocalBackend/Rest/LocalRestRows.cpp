#include "PlumoraLocalBackend/Rest/LocalRestRows.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

namespace plumora {

namespace {

LocalStoreStatement restRun(LocalBackendStore& store, const QString& sql, const QVariantList& values,
                            const char* step)
{
    LocalStoreStatement query = store.statement(sql);
    if (!query.exec(values))
        throw LocalStoreError(std::string("rows: ") + step + " failed");
    return query;
}

// The table's name written into the statement, not bound: SQLite plans a statement whose table
// is a bound value again on every run (the partial indexes are each of one table), which would
// cost what keeping it prepared saves. The names are the declared tables', quoted all the same.
QString restTableIs(const QString& table)
{
    return QStringLiteral("table_name = '") + QString(table).replace(u'\'', QStringLiteral("''")) + u'\'';
}

LocalSqlFragment restScopeWhere(const LocalRowScope& scope)
{
    LocalSqlFragment where{restTableIs(scope.table), {}};
    if (scope.owner)
        where.append({QStringLiteral("owner = ?"), {*scope.owner}}, QStringLiteral(" AND "));
    if (!scope.filter.isEmpty())
        where.append({u'(' + scope.filter.sql + u')', scope.filter.values}, QStringLiteral(" AND "));
    return where;
}

LocalStoredRow restStoredRow(const LocalStoreStatement& query)
{
    return LocalStoredRow{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                          parseJson(query.value(3).toString().toUtf8())};
}

} // namespace

LocalRestRows::LocalRestRows(LocalBackendStore& store) : m_store(store) {}

std::vector<LocalStoredRow> LocalRestRows::select(const LocalRowScope& scope,
                                                  const std::vector<LocalRestOrder>& order, qint64 offset,
                                                  std::optional<qint64> limit) const
{
    LocalSqlFragment statement{
        QStringLiteral("SELECT sequence, row_key, owner, document FROM rest_rows WHERE "), {}};
    statement.append(restScopeWhere(scope), {});
    QString ordering;
    for (const LocalRestOrder& entry : order) {
        ordering += QStringLiteral("json_extract(document, ?) ") +
                    (entry.descending ? QStringLiteral("DESC") : QStringLiteral("ASC")) +
                    (entry.nullsFirst ? QStringLiteral(" NULLS FIRST, ") : QStringLiteral(" NULLS LAST, "));
        statement.values.push_back(restJsonPath(entry.column));
    }
    statement.sql += QStringLiteral(" ORDER BY ") + ordering + QStringLiteral("sequence LIMIT ? OFFSET ?");
    statement.values << (limit ? *limit : qint64(-1)) << offset;
    LocalStoreStatement query = restRun(m_store, statement.sql, statement.values, "select");
    std::vector<LocalStoredRow> rows;
    while (query.next())
        rows.push_back(restStoredRow(query));
    return rows;
}

qint64 LocalRestRows::count(const LocalRowScope& scope) const
{
    LocalSqlFragment statement{QStringLiteral("SELECT count(*) FROM rest_rows WHERE "), {}};
    statement.append(restScopeWhere(scope), {});
    LocalStoreStatement query = restRun(m_store, statement.sql, statement.values, "count");
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::optional<LocalStoredRow> LocalRestRows::find(const QString& table, const QString& key) const
{
    LocalStoreStatement query =
        restRun(m_store,
                QStringLiteral("SELECT sequence, row_key, owner, document FROM rest_rows WHERE ") +
                    restTableIs(table) + QStringLiteral(" AND row_key = ?"),
                {key}, "find");
    if (!query.next())
        return std::nullopt;
    return restStoredRow(query);
}

void LocalRestRows::insert(const QString& table, const QString& key, const QString& owner,
                           const Json& document)
{
    restRun(
        m_store,
        QStringLiteral("INSERT INTO rest_rows (table_name, row_key, owner, document) VALUES (?, ?, ?, ?)"),
        {table, key, owner.isEmpty() ? QVariant() : QVariant(owner), QString::fromStdString(document.dump())},
        "insert");
}

void LocalRestRows::update(qint64 sequence, const QString& key, const QString& owner, const Json& document)
{
    restRun(m_store,
            QStringLiteral("UPDATE rest_rows SET row_key = ?, owner = ?, document = ? WHERE sequence = ?"),
            {key, owner.isEmpty() ? QVariant() : QVariant(owner), QString::fromStdString(document.dump()),
             sequence},
            "update");
}

void LocalRestRows::remove(qint64 sequence)
{
    restRun(m_store, QStringLiteral("DELETE FROM rest_rows WHERE sequence = ?"), {sequence}, "delete");
}

} // namespace plumora
