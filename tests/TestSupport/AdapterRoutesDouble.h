#pragma once

#include "TestSupport/BackendServiceDouble.h"

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace plumora::testing {

// The backend's side of the chat-copy, feedback, petting and proxy adapters, added to the
// backend double: tables whose rows belong to their "user_id" (compared as UUIDs, as the
// database does) with upserts on a conflict column, guest-writable tables, a storage bucket
// with a guest folder and deletes, and edge functions scripted per test.
class AdapterRoutesDouble
{
public:
    using FunctionHandler = std::function<ScriptedReply(const RecordedRequest&, const QString& userId)>;

    explicit AdapterRoutesDouble(BackendServiceDouble& backend);

    // Rows visible to and writable by their own user; `conflictColumn` serves "on_conflict".
    void addUserTable(const QString& name, const QString& conflictColumn = QStringLiteral("id"));
    // Inserts from guests (no "user_id") and from users for themselves.
    void addGuestWritableTable(const QString& name);
    void putRow(const QString& table, Json row) { m_rows[table].push_back(std::move(row)); }
    const std::vector<Json>& rows(const QString& table) { return m_rows[table]; }
    // Inserts into `table` fail with `status` and a PostgREST body carrying `code` and
    // `message`, once `succeeding` more of them have gone through.
    void failInserts(const QString& table, int status, const QString& code, const QString& message,
                     int succeeding = 0);
    // Insert requests received for `table`, failed ones included.
    int insertRequests(const QString& table) const;

    // Uploads below "guest/" or the caller's lower-case id; no overwrite unless asked.
    void addBucket(const QString& name) { m_buckets.insert(name); }
    // Uploads to `bucket` fail with a server error.
    void failUploads(const QString& bucket) { m_failingBuckets.insert(bucket); }
    const std::map<QString, QByteArray>& objects() const { return m_objects; }

    // The edge function answers through `handler` (any status, any body).
    void setFunction(const QString& name, FunctionHandler handler) { m_functions[name] = std::move(handler); }
    // The database function answers through `handler`.
    void setRpc(const QString& name, FunctionHandler handler) { m_rpcs[name] = std::move(handler); }

private:
    std::optional<ScriptedReply> route(const RecordedRequest& request, const QString& userId);
    ScriptedReply table(const QString& name, const RecordedRequest& request, const QString& userId);
    ScriptedReply storage(const RecordedRequest& request, const QString& userId);

    std::set<QString> m_userTables;
    std::map<QString, QString> m_conflictColumns;
    std::set<QString> m_guestTables;
    std::map<QString, std::vector<Json>> m_rows;
    struct InsertFailure
    {
        ScriptedReply reply;
        int succeeding = 0;
    };
    std::map<QString, InsertFailure> m_insertFailures;
    std::map<QString, int> m_insertRequests;
    std::set<QString> m_buckets;
    std::set<QString> m_failingBuckets;
    std::map<QString, QByteArray> m_objects;
    std::map<QString, FunctionHandler> m_functions;
    std::map<QString, FunctionHandler> m_rpcs;
};

} // namespace plumora::testing
