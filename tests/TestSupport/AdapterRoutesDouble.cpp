#include "TestSupport/AdapterRoutesDouble.h"

#include <QUuid>

#include <algorithm>

namespace plumora::testing {

namespace {

QString adapterText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// Equal as the database compares: UUID columns ignore letter case.
bool adapterSameValue(const Json& value, const QString& wanted)
{
    const QString stored = adapterText(value);
    const QUuid left(stored);
    const QUuid right(wanted);
    if (!left.isNull() && !right.isNull())
        return left == right;
    return stored == wanted;
}

bool adapterMatches(const Json& row, const QUrlQuery& query)
{
    for (const auto& [column, condition] : query.queryItems(QUrl::FullyDecoded)) {
        if (column == QLatin1String("select") || column == QLatin1String("order") ||
            column == QLatin1String("limit") || column == QLatin1String("on_conflict"))
            continue;
        if (!condition.startsWith(QLatin1String("eq.")) || !row.contains(column.toStdString()))
            return false;
        if (!adapterSameValue(row[column.toStdString()], condition.mid(3)))
            return false;
    }
    return true;
}

bool adapterOwnedBy(const Json& row, const QString& userId)
{
    return !userId.isEmpty() && row.contains("user_id") && adapterSameValue(row["user_id"], userId);
}

ScriptedReply adapterRestError(int status, const QString& code, const QString& message)
{
    Json body = Json::object();
    body["code"] = code.toStdString();
    body["message"] = message.toStdString();
    body["details"] = nullptr;
    body["hint"] = nullptr;
    return ScriptedReply::json(body, status);
}

ScriptedReply adapterStorageError(const char* status, const char* error, const char* message)
{
    Json body = Json::object();
    body["statusCode"] = status;
    body["error"] = error;
    body["message"] = message;
    return ScriptedReply::json(body, 400);
}

} // namespace

AdapterRoutesDouble::AdapterRoutesDouble(BackendServiceDouble& backend)
{
    backend.addAreaRoute(
        [this](const RecordedRequest& request, const QString& userId) { return route(request, userId); });
}

void AdapterRoutesDouble::addUserTable(const QString& name, const QString& conflictColumn)
{
    m_userTables.insert(name);
    m_conflictColumns[name] = conflictColumn;
    m_rows[name];
}

void AdapterRoutesDouble::addGuestWritableTable(const QString& name)
{
    m_guestTables.insert(name);
    m_rows[name];
}

void AdapterRoutesDouble::failInserts(const QString& table, int status, const QString& code,
                                      const QString& message, int succeeding)
{
    m_insertFailures[table] = InsertFailure{adapterRestError(status, code, message), succeeding};
}

int AdapterRoutesDouble::insertRequests(const QString& table) const
{
    const auto found = m_insertRequests.find(table);
    return found == m_insertRequests.end() ? 0 : found->second;
}

std::optional<ScriptedReply> AdapterRoutesDouble::route(const RecordedRequest& request, const QString& userId)
{
    const QString& path = request.path;
    if (path.startsWith(QLatin1String("/rest/v1/rpc/"))) {
        const auto found = m_rpcs.find(path.mid(QStringLiteral("/rest/v1/rpc/").size()));
        if (found != m_rpcs.end())
            return found->second(request, userId);
        return std::nullopt;
    }
    if (path.startsWith(QLatin1String("/rest/v1/"))) {
        const QString name = path.mid(QStringLiteral("/rest/v1/").size());
        if (m_userTables.contains(name) || m_guestTables.contains(name))
            return table(name, request, userId);
        return std::nullopt;
    }
    if (path.startsWith(QLatin1String("/storage/v1/object/"))) {
        const QString bucket = path.mid(QStringLiteral("/storage/v1/object/").size()).section(u'/', 0, 0);
        if (m_buckets.contains(bucket))
            return storage(request, userId);
        return std::nullopt;
    }
    if (path.startsWith(QLatin1String("/functions/v1/"))) {
        const auto found = m_functions.find(path.mid(QStringLiteral("/functions/v1/").size()));
        if (found != m_functions.end())
            return found->second(request, userId);
    }
    return std::nullopt;
}

ScriptedReply AdapterRoutesDouble::table(const QString& name, const RecordedRequest& request,
                                         const QString& userId)
{
    std::vector<Json>& rows = m_rows[name];
    if (request.method == "GET") {
        std::vector<Json> visible;
        for (const Json& row : rows)
            if (adapterOwnedBy(row, userId) && adapterMatches(row, request.query))
                visible.push_back(row);
        const QStringList order = request.query.queryItemValue(QStringLiteral("order")).split(u'.');
        if (!order.value(0).isEmpty()) {
            const std::string column = order[0].toStdString();
            const bool descending = order.value(1) == QLatin1String("desc");
            std::stable_sort(visible.begin(), visible.end(), [&](const Json& left, const Json& right) {
                const Json& a = left.contains(column) ? left[column] : Json();
                const Json& b = right.contains(column) ? right[column] : Json();
                return descending ? b < a : a < b;
            });
        }
        bool limited = false;
        const int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt(&limited);
        if (limited && int(visible.size()) > limit)
            visible.resize(std::size_t(limit));
        return ScriptedReply::json(Json(visible));
    }
    if (request.method != "POST")
        return adapterRestError(405, QStringLiteral("PGRST117"), QStringLiteral("Unsupported HTTP method"));
    ++m_insertRequests[name];
    if (const auto failure = m_insertFailures.find(name); failure != m_insertFailures.end()) {
        if (failure->second.succeeding == 0)
            return failure->second.reply;
        --failure->second.succeeding;
    }
    Json body;
    try {
        body = request.json();
    } catch (const std::exception&) {
        return adapterRestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    }
    const Json incoming = body.is_array() ? body : Json::array({body});
    const bool guestTable = m_guestTables.contains(name);
    for (const Json& row : incoming) {
        const bool allowed = adapterOwnedBy(row, userId) || (guestTable && !row.contains("user_id"));
        if (!row.is_object() || !allowed)
            return adapterRestError(
                userId.isEmpty() ? 401 : 403, QStringLiteral("42501"),
                QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(name));
    }
    const QString conflict = request.query.queryItemValue(QStringLiteral("on_conflict"));
    const QByteArray prefer = request.header("Prefer");
    Json written = Json::array();
    for (const Json& row : incoming) {
        auto existing = rows.end();
        if (!conflict.isEmpty() && row.contains(conflict.toStdString()))
            existing = std::find_if(rows.begin(), rows.end(), [&](const Json& stored) {
                return stored.contains(conflict.toStdString()) &&
                       adapterSameValue(stored[conflict.toStdString()],
                                        adapterText(row[conflict.toStdString()]));
            });
        if (existing == rows.end()) {
            rows.push_back(row);
            written.push_back(row);
        } else if (prefer.contains("resolution=merge-duplicates")) {
            existing->update(row);
            written.push_back(*existing);
        } else if (!prefer.contains("resolution=ignore-duplicates")) {
            return adapterRestError(
                409, QStringLiteral("23505"),
                QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"").arg(name));
        }
    }
    if (prefer.contains("return=representation"))
        return ScriptedReply::json(written, 201);
    return ScriptedReply::empty(201);
}

ScriptedReply AdapterRoutesDouble::storage(const RecordedRequest& request, const QString& userId)
{
    const QString rest = request.path.mid(QStringLiteral("/storage/v1/object/").size());
    const QString bucket = rest.section(u'/', 0, 0);
    const QString objectPath = rest.section(u'/', 1);
    const QString folder = objectPath.section(u'/', 0, 0);
    const bool ownFolder = userId.isEmpty() ? folder == QLatin1String("guest") : folder == userId.toLower();
    if (!ownFolder)
        return adapterStorageError("403", "Unauthorized", "new row violates row-level security policy");
    const QString key = bucket + u'/' + objectPath;
    if (request.method == "DELETE") {
        if (m_objects.erase(key) == 0)
            return adapterStorageError("404", "not_found", "Object not found");
        return ScriptedReply::json(Json::object());
    }
    if (m_failingBuckets.contains(bucket))
        return adapterStorageError("500", "internal", "the storage backend failed");
    if (m_objects.contains(key) && request.header("x-upsert") != "true")
        return adapterStorageError("409", "Duplicate", "The resource already exists");
    m_objects[key] = request.body;
    Json answer = Json::object();
    answer["Key"] = key.toStdString();
    return ScriptedReply::json(answer);
}

} // namespace plumora::testing
