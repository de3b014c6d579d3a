#pragma once

#include "PlumoraLocalBackend/LocalBackendSchema.h"
#include "PlumoraLocalBackend/LocalStoreStatements.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QLockFile;

namespace plumora {

// A failed statement or an unusable database file; the message names the step, never a value.
class LocalStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The local backend's one SQLite database. A file under the application-support folder (its
// folder 0700, the file 0600, WAL journal, synchronous writes) or an in-memory database for
// tests. The schema is versioned by `PRAGMA user_version` and moved forward by the ordered
// migrations of LocalBackendSchema.h, each in one transaction. A file is held by one running
// program at a time (a lock file beside it), so two copies never write it at once. Used on the
// thread that opened it only, as its connection is.
class LocalBackendStore
{
public:
    // Opens or creates the file and migrates it; throws LocalStoreError when it cannot, leaving
    // an existing file as it was.
    static std::unique_ptr<LocalBackendStore> openFile(const QString& path);
    // The same with another list of steps, for tests of the migrations.
    static std::unique_ptr<LocalBackendStore> openFile(const QString& path,
                                                       const std::vector<LocalSchemaStep>& schema);
    static std::unique_ptr<LocalBackendStore> openInMemory();
    ~LocalBackendStore();

    LocalBackendStore(const LocalBackendStore&) = delete;
    LocalBackendStore& operator=(const LocalBackendStore&) = delete;

    QSqlDatabase database() const;
    int schemaVersion() const;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws
    // (the exception passes on). Nested calls join the outer transaction.
    void write(const std::function<void()>& work);
    // Runs `work`, which only reads, outside any transaction: a write() inside it throws
    // LocalStoreError and writes nothing, so a step wrongly taken for a read fails whole.
    void readOnly(const std::function<void()>& work);

    // The connection's kept statement for `sql`, prepared the first time (LocalStoreStatements.h).
    LocalStoreStatement statement(const QString& sql) { return m_statements->take(sql); }

private:
    explicit LocalBackendStore(QString connectionName);
    void refuseNewerThan(const std::vector<LocalSchemaStep>& schema) const;
    void migrate(const std::vector<LocalSchemaStep>& schema);

    void runKept(const QString& statement, const char* step);

    std::unique_ptr<QLockFile> m_lock;
    QString m_connectionName;
    std::unique_ptr<LocalStoreStatements> m_statements;
    int m_transactionDepth = 0;
    int m_readOnlyDepth = 0;
};

} // namespace plumora
