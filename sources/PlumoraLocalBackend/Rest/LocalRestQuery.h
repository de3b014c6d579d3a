#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QVariantList>

#include <optional>
#include <vector>

namespace plumora {

struct LocalTableRule;

// A piece of SQL over the stored document ("document") with its bound values in order. Its text
// is made of fixed templates and "?" only: no name or value from a request is ever in it.
struct LocalSqlFragment
{
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }
    void append(const LocalSqlFragment& other, const QString& separator);
};

struct LocalRestOrder
{
    QString column;
    bool descending = false;
    bool nullsFirst = false;
};

// What a read asks for: the filters, the order, and the rows' window.
struct LocalRestReadQuery
{
    LocalSqlFragment filter;
    std::vector<LocalRestOrder> order;
    qint64 offset = 0;
    std::optional<qint64> limit;
};

// A column name as PostgREST takes it, and as this service puts it in a JSON path.
bool isRestIdentifier(const QString& text);
// The JSON path of a top-level member ("$.\"name\""), bound as a value.
QString restJsonPath(const QString& column);
// A JSON value as the SQL value json_extract gives for it.
QVariant restSqlValue(const Json& value);

// One column filter ("not.in.(1,2)", "ilike.*ada*") of `column` as SQL. Throws LocalRestError.
LocalSqlFragment restColumnCondition(const LocalTableRule& rule, const QString& column,
                                     const QString& condition);

// The filters of a request's query: every item but the reserved ones ("select", "order",
// "limit", "offset", "on_conflict", "columns"), and the logic filters ("or", "and", their
// "not." forms). Throws LocalRestError (PGRST100, 22P02).
LocalSqlFragment parseRestFilters(const QUrlQuery& query, const LocalTableRule& rule);
// "order=a.desc.nullslast,b"; throws LocalRestError.
std::vector<LocalRestOrder> parseRestOrder(const QString& text);
// Filters, order, "limit"/"offset" and the "Range" header ("0-9"), intersected.
LocalRestReadQuery parseRestRead(const QUrlQuery& query, const QByteArray& rangeHeader,
                                 const LocalTableRule& rule);

// "column = value" with the value typed as the stored member is (uuid columns in lower case).
LocalSqlFragment restEquals(const LocalTableRule& rule, const QString& column, const Json& value);
// The same match, written as the lookup indexes (localLookupIndexesV5) are made when the value
// compares as plain text (not a number or a boolean), so the database finds the rows by index;
// restEquals otherwise.
LocalSqlFragment restIndexedEquals(const LocalTableRule& rule, const QString& column, const Json& value);
// "json_extract(document, '<path>')" with the member's path written into the statement, as
// an index on it is made.
QString restLiteralExtract(const QString& column);

} // namespace plumora
