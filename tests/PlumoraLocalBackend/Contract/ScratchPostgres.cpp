#include "ScratchPostgres.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <libpq-fe.h>
#include <unistd.h>

namespace plumora::testing {

namespace {

// The unprivileged user the server runs as under a root test run.
constexpr unsigned scratchPostgresUser = 65534;
const QString scratchPostgresPort = QStringLiteral("5432");

} // namespace

ScratchPostgres::~ScratchPostgres()
{
    if (m_keeper) {
        m_keeper->closeWriteChannel();
        m_keeper->waitForFinished(30000);
    }
}

std::optional<QString> ScratchPostgres::binaries()
{
    const QString folder = QStringLiteral("/usr/lib/postgresql/15/bin");
    if (!QFileInfo(folder + QStringLiteral("/initdb")).isExecutable() ||
        !QFileInfo(folder + QStringLiteral("/postgres")).isExecutable())
        return std::nullopt;
    return folder;
}

void ScratchPostgres::startAs(QProcess& process, const QString& program, const QStringList& arguments)
{
    if (::geteuid() == 0)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(scratchPostgresUser),
                                  QStringLiteral("--regid=%1").arg(scratchPostgresUser),
                                  QStringLiteral("--clear-groups"), program} +
                          arguments);
    else
        process.start(program, arguments);
}

bool ScratchPostgres::run(const QString& program, const QStringList& arguments, QString* error) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    startAs(process, program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QFileInfo(program).fileName() + QStringLiteral(" failed: ") +
                 QString::fromLocal8Bit(process.readAll()).right(2000);
        return false;
    }
    return true;
}

bool ScratchPostgres::start(QString* error)
{
    const std::optional<QString> found = binaries();
    if (!found) {
        *error = QStringLiteral("PostgreSQL 15 is not installed");
        return false;
    }
    m_binaries = *found;
    m_folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/contract-postgres-XXXXXX"));
    if (!m_folder->isValid() ||
        (::geteuid() == 0 &&
         ::chown(qPrintable(m_folder->path()), scratchPostgresUser, scratchPostgresUser) != 0)) {
        *error = QStringLiteral("cannot make the server's folder");
        return false;
    }
    const QString data = m_folder->path() + QStringLiteral("/data");
    if (!run(m_binaries + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             error))
        return false;
    // Durability is no concern of a scratch server; speed is.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses= -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_folder->path(), scratchPostgresPort);
    // The shell answers "started" once the server takes connections, then waits for its input
    // to end and stops the server at once.
    const QString pgCtl = m_binaries + QStringLiteral("/pg_ctl");
    const QString script =
        QStringLiteral("\"$0\" -D \"$1\" -o \"$2\" -l \"$3\" -w start >/dev/null || exit 1; echo started; "
                       "cat >/dev/null; \"$0\" -D \"$1\" -m immediate -w stop >/dev/null");
    m_keeper = std::make_unique<QProcess>();
    m_keeper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startAs(*m_keeper, QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), script, pgCtl, data, options,
             m_folder->path() + QStringLiteral("/server.log")});
    m_keeper->waitForStarted(30000);
    while (!m_keeper->canReadLine() && m_keeper->state() == QProcess::Running)
        m_keeper->waitForReadyRead(60000);
    if (!m_keeper->readLine().startsWith("started")) {
        *error = QStringLiteral("the server did not start");
        m_keeper.reset();
        return false;
    }
    return true;
}

pg_conn* ScratchPostgres::connect(const QString& database, QString* error) const
{
    const QByteArray info = QStringLiteral("host=%1 port=%2 user=postgres dbname=%3")
                                .arg(m_folder->path(), scratchPostgresPort, database)
                                .toUtf8();
    PGconn* connection = PQconnectdb(info.constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        *error = QString::fromUtf8(PQerrorMessage(connection));
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
}

PostgresResult postgresExec(pg_conn* connection, const QString& sql,
                            const std::vector<std::optional<QString>>& parameters)
{
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(parameters.size());
    for (const std::optional<QString>& parameter : parameters) {
        texts.push_back(parameter ? parameter->toUtf8() : QByteArray());
        values.push_back(parameter ? texts.back().constData() : nullptr);
    }
    const QByteArray statement = sql.toUtf8();
    PGresult* result = PQexecParams(connection, statement.constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    PostgresResult out;
    const ExecStatusType status = PQresultStatus(result);
    out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok) {
        out.code = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        out.message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    } else if (status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0 &&
               !PQgetisnull(result, 0, 0)) {
        out.value = QString::fromUtf8(PQgetvalue(result, 0, 0));
    }
    PQclear(result);
    return out;
}

} // namespace plumora::testing
