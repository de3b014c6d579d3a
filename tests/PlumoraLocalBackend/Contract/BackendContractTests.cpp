#include "BackendContractCases.h"
#include "ScratchPostgres.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace plumora::testing {

namespace {

QString contractValueText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// The local backend ----------------------------------------------------------------------------

class LocalContractServer
{
public:
    LocalContractServer() : m_backend(options(), m_clock, m_network) {}

    ContractOutcome serve(const ContractStep& step)
    {
        const LocalCaller caller = callerOf(step.who);
        if (step.action == ContractAction::join)
            return {Json(mayJoin(caller, QString::fromStdString(step.target))), std::nullopt, {}};
        if (step.action == ContractAction::later) {
            m_clock.advance(std::chrono::days(step.arguments["days"].get<int>()));
            return {};
        }
        if (step.action == ContractAction::upload) {
            LocalRequest request;
            request.method = "POST";
            request.path = QStringLiteral("/storage/v1/object/") + QString::fromStdString(step.target);
            request.body = "a file";
            const LocalReply reply =
                waitForTaskResult(m_backend.storage().handle(std::move(request), caller));
            return {Json(reply.status == 200), std::nullopt, {}};
        }
        if (step.who == ContractWho::server) {
            m_backend.rest().putRow(QString::fromStdString(step.target), step.arguments);
            return {};
        }
        LocalRequest request;
        request.path = QStringLiteral("/rest/v1/") + QString::fromStdString(step.target);
        if (step.action == ContractAction::select) {
            request.method = "GET";
            QUrlQuery query;
            for (const auto& [column, value] : step.arguments.items())
                query.addQueryItem(QString::fromStdString(column),
                                   QStringLiteral("eq.") + contractValueText(value));
            request.query = query;
        } else if (step.action == ContractAction::upsert) {
            request.method = "POST";
            request.query =
                QUrlQuery(QStringLiteral("on_conflict=") + contractValueText(step.arguments["on_conflict"]));
            request.headers.append(
                qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates")));
            request.body = QByteArray::fromStdString(step.arguments["row"].dump());
        } else {
            request.method = "POST";
            if (step.action == ContractAction::rpc)
                request.path = QStringLiteral("/rest/v1/rpc/") + QString::fromStdString(step.target);
            request.body = QByteArray::fromStdString(step.arguments.dump());
        }
        const LocalReply reply = waitForTaskResult(m_backend.rest().handle(std::move(request), caller));
        const Json body = reply.body.isEmpty() ? Json() : parseJson(reply.body);
        if (reply.status >= 400)
            return {Json(), QString::fromStdString(body.value("code", std::string())),
                    QString::fromStdString(body.value("message", std::string()))};
        return {body, std::nullopt, {}};
    }

private:
    static LocalBackendOptions options()
    {
        LocalBackendOptions options;
        options.apiKey = "local-key";
        options.jwtSecret = "local-secret-for-contract-tests";
        return options;
    }

    static LocalCaller callerOf(ContractWho who)
    {
        const QString id = contractUserId(who);
        return id.isEmpty() ? LocalCaller{} : LocalCaller{id, {}, {}, contractClaims(who)};
    }

    // As the live hub's private channel rules decide: a friendship's channel its two users, any
    // other private channel every signed-in user.
    bool mayJoin(const LocalCaller& caller, const QString& channel)
    {
        if (!caller.isSignedIn())
            return false;
        if (channel.startsWith(LocalFriendsRows::friendshipChannelPrefix))
            return LocalFriendsRows::isFriendshipParty(
                m_backend.rest(), channel.mid(LocalFriendsRows::friendshipChannelPrefix.size()),
                caller.userId);
        return true;
    }

    VirtualClock m_clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager m_network;
    LocalBackend m_backend;
};

// PostgreSQL with the migrations ----------------------------------------------------------------

QString quotedIdentifier(const std::string& name)
{
    return QLatin1Char('"') + QString::fromStdString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

std::optional<QString> parameterOf(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return contractValueText(value);
}

// Each step as the REST interface would run it: one transaction in the caller's role, with the
// caller's claims where auth.uid() reads them.
class PostgresContractServer
{
public:
    explicit PostgresContractServer(pg_conn* connection) : m_connection(connection) {}
    ~PostgresContractServer() { PQfinish(m_connection); }

    ContractOutcome serve(const ContractStep& step)
    {
        QString sql;
        std::vector<std::optional<QString>> parameters;
        enum class Reading { value, none, truth, stored } reading = Reading::value;
        const QString target = QString::fromStdString(step.target);
        if (step.action == ContractAction::later)
            return later(step.arguments["days"].get<int>());
        if (step.action == ContractAction::rpc) {
            const PostgresResult shape = postgresExec(
                m_connection,
                QStringLiteral("select case when p.proretset then 'set' when t.typtype = 'c' then 'row' "
                               "when t.typname = 'void' then 'void' else 'value' end "
                               "from pg_proc p join pg_type t on t.oid = p.prorettype "
                               "where p.proname = $1 and p.pronamespace = 'public'::regnamespace"),
                {target});
            if (!shape.value)
                return {
                    Json(), QStringLiteral("PGRST202"),
                    QStringLiteral("Could not find the function public.%1 in the schema cache").arg(target)};
            QStringList named;
            for (const auto& [name, value] : step.arguments.items()) {
                parameters.push_back(parameterOf(value));
                named << QStringLiteral("%1 => $%2").arg(quotedIdentifier(name)).arg(parameters.size());
            }
            const QString call =
                QStringLiteral("public.%1(%2)").arg(quotedIdentifier(step.target), named.join(u", "));
            if (*shape.value == u"set")
                sql = QStringLiteral("select coalesce(json_agg(r), '[]'::json)::text from %1 r").arg(call);
            else if (*shape.value == u"row")
                sql = QStringLiteral("select row_to_json(r)::text from %1 r").arg(call);
            else if (*shape.value == u"void")
                sql = QStringLiteral("select %1").arg(call), reading = Reading::none;
            else
                sql = QStringLiteral("select to_json(%1)::text").arg(call);
        } else if (step.action == ContractAction::upload) {
            const qsizetype slash = target.indexOf(u'/');
            sql = QStringLiteral(
                "insert into storage.objects (bucket_id, name, owner) values ($1, $2, auth.uid())");
            parameters = {target.left(slash), target.mid(slash + 1)};
            reading = Reading::stored;
        } else if (step.action == ContractAction::join) {
            // The channel's own messages, one put there by the server: the caller joins when the
            // row rules let them see it.
            const PostgresResult probe = postgresExec(
                m_connection,
                QStringLiteral("insert into realtime.messages (topic, payload) values ($1, '{}')"), {target});
            if (!probe.ok)
                return {Json(), probe.code, probe.message};
            sql = QStringLiteral("select count(*) > 0 from realtime.messages where topic = realtime.topic()");
            reading = Reading::truth;
        } else {
            const PostgresResult exposed = postgresExec(
                m_connection, QStringLiteral("select to_regclass('public.' || quote_ident($1))"), {target});
            if (!exposed.value)
                return {
                    Json(), QStringLiteral("PGRST205"),
                    QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(target)};
            const Json& sent = step.action == ContractAction::upsert ? step.arguments["row"] : step.arguments;
            QStringList columns;
            QStringList places;
            QStringList merged;
            for (const auto& [name, value] : sent.items()) {
                parameters.push_back(parameterOf(value));
                columns << quotedIdentifier(name);
                places << QStringLiteral("$%1").arg(parameters.size());
                merged << QStringLiteral("%1 = excluded.%1").arg(quotedIdentifier(name));
            }
            if (step.action == ContractAction::insert || step.action == ContractAction::upsert) {
                sql = QStringLiteral("insert into public.%1 (%2) values (%3)")
                          .arg(quotedIdentifier(step.target), columns.join(u", "), places.join(u", "));
                if (step.action == ContractAction::upsert) {
                    QStringList target;
                    for (const QString& column : contractValueText(step.arguments["on_conflict"]).split(u','))
                        target << quotedIdentifier(column.trimmed().toStdString());
                    sql += QStringLiteral(" on conflict (%1) do update set %2")
                               .arg(target.join(u", "), merged.join(u", "));
                }
                reading = Reading::none;
            } else {
                QStringList filters;
                for (qsizetype index = 0; index < columns.size(); ++index)
                    filters << columns[index] + QStringLiteral(" = ") + places[index];
                sql = QStringLiteral("select coalesce(json_agg(r), '[]'::json)::text from "
                                     "(select * from public.%1 where %2) r")
                          .arg(quotedIdentifier(step.target), filters.isEmpty()
                                                                  ? QStringLiteral("true")
                                                                  : filters.join(QStringLiteral(" and ")));
            }
        }
        const ContractOutcome outcome =
            inTransaction(step, sql, parameters, reading == Reading::none, reading == Reading::truth);
        // The storage service answers a row rule's refusal as a refused upload.
        if (reading == Reading::stored)
            return outcome.code == QStringLiteral("42501") ? ContractOutcome{Json(false), std::nullopt, {}}
                   : outcome.code                          ? outcome
                                                           : ContractOutcome{Json(true), std::nullopt, {}};
        return outcome;
    }

private:
    // The server's clock cannot move, so every stored time and day moves back instead: for rules
    // that measure from a stored time to now, the same thing. Triggers are held off, so an
    // updated_at keeps its moved time.
    ContractOutcome later(int days)
    {
        const PostgresResult moved = postgresExec(
            m_connection,
            QStringLiteral(
                "do $$ declare c record; begin "
                "perform set_config('session_replication_role', 'replica', true); "
                "for c in select table_schema, table_name, column_name from information_schema.columns "
                "where table_schema in ('public', 'plumora_private') and is_generated = 'NEVER' "
                "and data_type in ('timestamp with time zone', 'date') loop "
                "execute format('update %I.%I set %I = %I - make_interval(days => %s)', c.table_schema, "
                "c.table_name, c.column_name, c.column_name, %1); "
                "end loop; end $$")
                .arg(days));
        if (!moved.ok)
            return {Json(), moved.code, moved.message};
        return {};
    }

    ContractOutcome inTransaction(const ContractStep& step, const QString& sql,
                                  const std::vector<std::optional<QString>>& parameters, bool noValue,
                                  bool truth)
    {
        postgresExec(m_connection, QStringLiteral("begin"));
        if (step.who != ContractWho::server) {
            postgresExec(m_connection, step.who == ContractWho::anon
                                           ? QStringLiteral("set local role anon")
                                           : QStringLiteral("set local role authenticated"));
            postgresExec(m_connection, QStringLiteral("select set_config('request.jwt.claims', $1, true)"),
                         {QString::fromStdString(contractClaims(step.who).dump())});
            postgresExec(m_connection, QStringLiteral("select set_config('realtime.topic', $1, true)"),
                         {QString::fromStdString(step.target)});
        }
        const PostgresResult result = postgresExec(m_connection, sql, parameters);
        postgresExec(m_connection, result.ok ? QStringLiteral("commit") : QStringLiteral("rollback"));
        if (!result.ok)
            return {Json(), result.code, result.message};
        if (truth)
            return {Json(result.value == QStringLiteral("t")), std::nullopt, {}};
        if (noValue || !result.value)
            return {Json(), std::nullopt, {}};
        return {parseJson(result.value->toUtf8()), std::nullopt, {}};
    }

    pg_conn* m_connection;
};

// One scratch server for the whole program, with the migrations applied once to a template
// that every scenario copies.
class PostgresContractTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!ScratchPostgres::binaries())
            return;
        s_server = new ScratchPostgres;
        if (!s_server->start(&s_failure))
            return;
        pg_conn* admin = s_server->connect(QStringLiteral("postgres"), &s_failure);
        if (!admin)
            return;
        postgresExec(admin, QStringLiteral("create database contract_template"));
        PQfinish(admin);
        pg_conn* connection = s_server->connect(QStringLiteral("contract_template"), &s_failure);
        if (!connection)
            return;
        QStringList files{QStringLiteral(PLUMORA_BACKEND_FOLDER "/tests/engine-prelude.sql")};
        const QDir migrations(QStringLiteral(PLUMORA_BACKEND_FOLDER "/migrations"));
        for (const QString& name : migrations.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << migrations.filePath(name);
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                s_failure = QStringLiteral("cannot read ") + path;
                break;
            }
            const QByteArray text = file.readAll();
            PGresult* result = PQexec(connection, text.constData());
            if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
                s_failure = path + QStringLiteral(": ") + QString::fromUtf8(PQresultErrorMessage(result));
            PQclear(result);
            if (!s_failure.isEmpty())
                break;
        }
        if (s_failure.isEmpty())
            for (ContractWho who : {ContractWho::ada, ContractWho::maren, ContractWho::tess})
                postgresExec(
                    connection,
                    QStringLiteral("insert into auth.users (id, raw_user_meta_data) values ($1, $2)"),
                    {contractUserId(who),
                     QString::fromStdString(contractClaims(who)["user_metadata"].dump())});
        PQfinish(connection);
        s_ready = s_failure.isEmpty();
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (!ScratchPostgres::binaries())
            GTEST_SKIP() << "PostgreSQL 15's server is not installed (Debian package postgresql-15): "
                            "the hosted migrations are not checked";
        ASSERT_TRUE(s_ready) << s_failure.toStdString();
    }

    // A fresh database with the migrations, `change` applied to it first.
    std::unique_ptr<PostgresContractServer> freshServer(const QString& change = {})
    {
        const QString name = QStringLiteral("contract_%1").arg(++s_databases);
        QString error;
        pg_conn* admin = s_server->connect(QStringLiteral("postgres"), &error);
        EXPECT_NE(admin, nullptr) << error.toStdString();
        if (!admin)
            return nullptr;
        const PostgresResult made =
            postgresExec(admin, QStringLiteral("create database %1 template contract_template").arg(name));
        PQfinish(admin);
        EXPECT_TRUE(made.ok) << made.message.toStdString();
        pg_conn* connection = s_server->connect(name, &error);
        EXPECT_NE(connection, nullptr) << error.toStdString();
        if (!connection)
            return nullptr;
        if (!change.isEmpty()) {
            PGresult* changed = PQexec(connection, change.toUtf8().constData());
            EXPECT_EQ(PQresultStatus(changed), PGRES_COMMAND_OK) << PQresultErrorMessage(changed);
            PQclear(changed);
        }
        return std::make_unique<PostgresContractServer>(connection);
    }

    static inline ScratchPostgres* s_server = nullptr;
    static inline QString s_failure;
    static inline bool s_ready = false;
    static inline int s_databases = 0;
};

std::string contractScenarioName(const ::testing::TestParamInfo<std::size_t>& info)
{
    std::string name;
    bool upper = true;
    for (const char c : std::string(backendContractScenarios()[info.param].name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

std::string joinedMismatches(const std::vector<std::string>& mismatches)
{
    std::string text;
    for (const std::string& each : mismatches)
        text += "\n  " + each;
    return text;
}

class LocalBackendContract : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(LocalBackendContract, AllowsAndRefusesAsTheContractSays)
{
    LocalContractServer server;
    const ContractScenario& scenario = backendContractScenarios()[GetParam()];
    const std::vector<std::string> mismatches =
        runContractScenario(scenario, [&](const ContractStep& step) { return server.serve(step); });
    EXPECT_TRUE(mismatches.empty()) << scenario.name << joinedMismatches(mismatches);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LocalBackendContract,
                         ::testing::Range(std::size_t(0), backendContractScenarios().size()),
                         contractScenarioName);

class PostgresMigrationsContract : public PostgresContractTest,
                                   public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(PostgresMigrationsContract, AllowsAndRefusesAsTheContractSays)
{
    const std::unique_ptr<PostgresContractServer> server = freshServer();
    ASSERT_NE(server, nullptr);
    const ContractScenario& scenario = backendContractScenarios()[GetParam()];
    const std::vector<std::string> mismatches =
        runContractScenario(scenario, [&](const ContractStep& step) { return server->serve(step); });
    EXPECT_TRUE(mismatches.empty()) << scenario.name << joinedMismatches(mismatches);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PostgresMigrationsContract,
                         ::testing::Range(std::size_t(0), backendContractScenarios().size()),
                         contractScenarioName);

// The case table notices a row rule gone or widened: each change lets a third person in.
struct WeakenedRule
{
    const char* what;
    const char* change;
    std::size_t scenario;
};

class PostgresWeakenedRules : public PostgresContractTest, public ::testing::WithParamInterface<WeakenedRule>
{
};

TEST_P(PostgresWeakenedRules, FailTheContract)
{
    const std::unique_ptr<PostgresContractServer> server =
        freshServer(QString::fromLatin1(GetParam().change));
    ASSERT_NE(server, nullptr);
    const std::vector<std::string> mismatches =
        runContractScenario(backendContractScenarios()[GetParam().scenario],
                            [&](const ContractStep& step) { return server->serve(step); });
    EXPECT_FALSE(mismatches.empty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PostgresWeakenedRules,
    ::testing::Values(
        WeakenedRule{
            "a friendship's channel open to every signed-in user",
            "drop policy plumora_channels_receive on realtime.messages; "
            "create policy plumora_channels_receive on realtime.messages for select to authenticated "
            "using (true)",
            1},
        WeakenedRule{"the channel's read rule missing",
                     "drop policy plumora_channels_receive on realtime.messages", 1},
        WeakenedRule{"row rules off for a companion conversation",
                     "alter table public.companion_chat_messages disable row level security", 5},
        WeakenedRule{"the profiles' read rule missing", "drop policy profiles_read on public.profiles", 5},
        WeakenedRule{"guests storing files anywhere",
                     "drop policy plumora_guest_attachment_insert on storage.objects; "
                     "create policy plumora_guest_attachment_insert on storage.objects for insert to anon "
                     "with check (true)",
                     8}),
    [](const ::testing::TestParamInfo<WeakenedRule>& info) { return "Change" + std::to_string(info.index); });

} // namespace

} // namespace plumora::testing
