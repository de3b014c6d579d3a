#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class LocalBackendStore;

struct LocalStoredRow
{
    qint64 sequence = 0; // insertion order; kept by updates
    QString key;
    QString owner;
    Json document;
};

// Which rows of one table a statement looks at: an owner (none: every owner) and the filters.
struct LocalRowScope
{
    QString table;
    std::optional<QString> owner;
    LocalSqlFragment filter;
};

// The rows of every declared table as JSON documents in "rest_rows", one per table and key,
// read through json_extract with bound paths. Writes expect to run inside store.write().
class LocalRestRows
{
public:
    explicit LocalRestRows(LocalBackendStore& store);

    std::vector<LocalStoredRow> select(const LocalRowScope& scope,
                                       const std::vector<LocalRestOrder>& order = {}, qint64 offset = 0,
                                       std::optional<qint64> limit = std::nullopt) const;
    qint64 count(const LocalRowScope& scope) const;
    std::optional<LocalStoredRow> find(const QString& table, const QString& key) const;

    void insert(const QString& table, const QString& key, const QString& owner, const Json& document);
    void update(qint64 sequence, const QString& key, const QString& owner, const Json& document);
    void remove(qint64 sequence);

private:
    LocalBackendStore& m_store;
};

} // namespace plumora
