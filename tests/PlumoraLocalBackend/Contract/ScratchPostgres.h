#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

struct pg_conn;

namespace plumora::testing {

// A PostgreSQL 15 server of its own in a temporary folder: initdb, a unix socket in that folder
// and no TCP listener, so nothing else on the machine is met or needed. Run as "nobody" when the
// tests run as root, since the server refuses root.
class ScratchPostgres
{
public:
    ~ScratchPostgres();

    // The server's programs, or none where PostgreSQL 15 is not installed.
    static std::optional<QString> binaries();
    // Starts the server; false with `error` set when it could not.
    bool start(QString* error);
    // A connection to `database` as the superuser; null with `error` set when refused.
    pg_conn* connect(const QString& database, QString* error) const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* error) const;
    // `program` with `arguments`, as the unprivileged user under a root run.
    static void startAs(QProcess& process, const QString& program, const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_binaries;
    // The shell that started the server and stops it once its input ends: when this object
    // goes, or when the test program dies without a word, so no server outlives the tests.
    std::unique_ptr<QProcess> m_keeper;
};

// One statement's outcome: its rows' first column as text, or the server's error.
struct PostgresResult
{
    bool ok = false;
    QString code;
    QString message;
    std::optional<QString> value;
};

// Runs `sql` with `parameters` (null for SQL NULL), each of a type the server infers.
PostgresResult postgresExec(pg_conn* connection, const QString& sql,
                            const std::vector<std::optional<QString>>& parameters = {});

} // namespace plumora::testing
