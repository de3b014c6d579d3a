#include "PlumoraLocalBackend/LocalBackendStore.h"

#include "PlumoraLocalBackend/LocalBackendSchema.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace plumora {

namespace {

// Room for the statements a running program makes again and again (they differ in the shapes of
// their filters and orders, not in their values); one made now and then is pushed out.
constexpr std::size_t keptStatements = 64;

QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("plumora-local-backend-%1").arg(counter.fetchAndAddRelaxed(1));
}

void run(QSqlDatabase& database, const QString& statement, const char* step)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        throw LocalStoreError(std::string(step) + ": " + query.lastError().text().toStdString());
}

} // namespace

std::unique_ptr<LocalBackendStore> LocalBackendStore::openFile(const QString& path)
{
    return openFile(path, localBackendSchema());
}

std::unique_ptr<LocalBackendStore> LocalBackendStore::openFile(const QString& path,
                                                               const std::vector<LocalSchemaStep>& schema)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        throw LocalStoreError("the database folder cannot be created");
    // Only this user reads the accounts and what they wrote.
    QFile::setPermissions(folder.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw LocalStoreError("the database file cannot be created");
    }
    // SQLite's own locks keep one transaction whole, not two programs' views of the accounts
    // and sessions consistent; so one running copy holds the file. A lock left by a copy that
    // died is taken over (QLockFile checks whether its owner still runs).
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        throw LocalStoreError(lock->error() == QLockFile::LockFailedError
                                  ? "the database is already in use by another running copy of the program"
                                  : "the database's lock file cannot be created");
    QFile::setPermissions(path + QStringLiteral(".lock"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    std::unique_ptr<LocalBackendStore> store(new LocalBackendStore(nextConnectionName()));
    store->m_lock = std::move(lock);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store->m_connectionName);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database.open())
        throw LocalStoreError("the database cannot be opened: " + database.lastError().text().toStdString());
    // Before anything that writes (the journal mode does): a newer program's file stays as it is.
    store->refuseNewerThan(schema);
    run(database, QStringLiteral("PRAGMA journal_mode=WAL"), "journal mode");
    run(database, QStringLiteral("PRAGMA synchronous=FULL"), "synchronous writes");
    run(database, QStringLiteral("PRAGMA foreign_keys=ON"), "foreign keys");
    store->migrate(schema);
    return store;
}

std::unique_ptr<LocalBackendStore> LocalBackendStore::openInMemory()
{
    std::unique_ptr<LocalBackendStore> store(new LocalBackendStore(nextConnectionName()));
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store->m_connectionName);
    database.setDatabaseName(QStringLiteral(":memory:"));
    if (!database.open())
        throw LocalStoreError("the in-memory database cannot be opened: " +
                              database.lastError().text().toStdString());
    run(database, QStringLiteral("PRAGMA foreign_keys=ON"), "foreign keys");
    store->migrate(localBackendSchema());
    return store;
}

LocalBackendStore::LocalBackendStore(QString connectionName)
    : m_connectionName(std::move(connectionName)),
      m_statements(std::make_unique<LocalStoreStatements>(m_connectionName, keptStatements))
{
}

LocalBackendStore::~LocalBackendStore()
{
    // The statements go before their connection closes.
    m_statements.reset();
    {
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        if (database.isOpen())
            database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase LocalBackendStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

int LocalBackendStore::schemaVersion() const
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        throw LocalStoreError("the schema version cannot be read");
    return query.value(0).toInt();
}

void LocalBackendStore::write(const std::function<void()>& work)
{
    if (m_readOnlyDepth > 0)
        throw LocalStoreError("a step that only reads tried to write");
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        const auto leave = qScopeGuard([this] { --m_transactionDepth; });
        work();
        return;
    }
    // IMMEDIATE takes the write lock at once, so a second writer waits instead of failing midway.
    runKept(QStringLiteral("BEGIN IMMEDIATE"), "begin");
    m_transactionDepth = 1;
    try {
        work();
    } catch (...) {
        m_transactionDepth = 0;
        statement(QStringLiteral("ROLLBACK")).exec({});
        throw;
    }
    m_transactionDepth = 0;
    runKept(QStringLiteral("COMMIT"), "commit");
}

void LocalBackendStore::readOnly(const std::function<void()>& work)
{
    ++m_readOnlyDepth;
    const auto leave = qScopeGuard([this] { --m_readOnlyDepth; });
    work();
}

void LocalBackendStore::runKept(const QString& sql, const char* step)
{
    LocalStoreStatement kept = statement(sql);
    if (!kept.exec({}))
        throw LocalStoreError(std::string(step) + ": " + kept.lastError().text().toStdString());
}

void LocalBackendStore::refuseNewerThan(const std::vector<LocalSchemaStep>& steps) const
{
    if (!steps.empty() && schemaVersion() > steps.back().version)
        throw LocalStoreError("the database was written by a newer version of the program");
}

void LocalBackendStore::migrate(const std::vector<LocalSchemaStep>& steps)
{
    refuseNewerThan(steps);
    const int current = schemaVersion();
    for (const LocalSchemaStep& step : steps) {
        if (step.version <= current)
            continue;
        write([&] {
            QSqlDatabase db = database();
            for (const QString& statement : step.statements)
                run(db, statement, "migration");
            run(db, QStringLiteral("PRAGMA user_version=%1").arg(step.version), "schema version");
        });
    }
}

} // namespace plumora
