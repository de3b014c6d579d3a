#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendFailure.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/BackendTimedStep.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncRows.h"

#include <QUrlQuery>

#include <optional>

namespace plumora {

namespace {

using Service = SupabaseV1ProgressionSyncService;
using SyncError = Service::ServiceError;
using ErrorMap = std::function<std::exception_ptr(std::exception_ptr)>;
namespace Rows = V1ProgressionSyncRows;

const QString restPath = QStringLiteral("/rest/v1/");

// Every task below is made first and awaited as a local: GCC 12 may destroy a temporary inside a
// co_await expression twice.

// One request raced against the service's limit; the limit throws requestTimedOut(action).
template <typename T>
QCoro::Task<T> timedStep(TaskContext context, QString action,
                         std::function<QCoro::Task<T>(TaskContext)> operation, ErrorMap mapError)
{
    const std::function<SyncError()> timeoutError = [action] { return SyncError::requestTimedOut(action); };
    QCoro::Task<T> step =
        runBackendStep<T>(context, Service::requestTimeout, timeoutError, std::move(operation), mapError);
    T value = co_await std::move(step);
    co_return value;
}

// One read of a load, run as its own task beside the other.
template <typename T> struct ParallelRead
{
    TaskHandle task;
    std::optional<T> value;
    std::exception_ptr failure;
};

template <typename T>
std::shared_ptr<ParallelRead<T>> startRead(Clock& clock, QString action,
                                           std::function<QCoro::Task<T>(TaskContext)> read)
{
    auto outcome = std::make_shared<ParallelRead<T>>();
    // The load classifies the failure itself, under its own label.
    const ErrorMap unchanged = [](std::exception_ptr error) { return error; };
    outcome->task = startTask(clock, nullptr, action,
                              [outcome, action, read, unchanged](TaskContext context) -> QCoro::Task<> {
                                  try {
                                      QCoro::Task<T> step = timedStep<T>(context, action, read, unchanged);
                                      T value = co_await std::move(step);
                                      outcome->value = std::move(value);
                                  } catch (...) {
                                      outcome->failure = std::current_exception();
                                  }
                              });
    return outcome;
}

// Cancels the reads when the load ends early (its caller cancelled, or the other read failed).
struct ReadsCancelledOnExit
{
    TaskHandle first;
    TaskHandle second;
    ~ReadsCancelledOnExit()
    {
        first.cancel();
        second.cancel();
    }
};

QCoro::Task<> finished(TaskContext context, TaskHandle task)
{
    if (!task.isFinished())
        co_await context.join(task);
}

QUrlQuery ownRows(const QUuid& user, const char* columns)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("select"), QString::fromLatin1(columns));
    query.addQueryItem(QStringLiteral("user_id"), QStringLiteral("eq.") + Rows::ownerText(user));
    return query;
}

// An upsert that merges into the row of the same key and answers the row as written.
BackendHttpRequest upsertRequest(const char* table, const char* conflictTarget, const char* columns,
                                 const Json& body)
{
    BackendHttpRequest request =
        BackendHttpRequest::json("POST", restPath + QString::fromLatin1(table), body);
    request.query.addQueryItem(QStringLiteral("on_conflict"), QString::fromLatin1(conflictTarget));
    request.query.addQueryItem(QStringLiteral("select"), QString::fromLatin1(columns));
    request.query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
    request.headers.append(
        qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=representation")));
    return request;
}

QString lowerTable(const char* table)
{
    return QString::fromLatin1(table).toLower();
}

} // namespace

const QString Service::loadCompanionAction = QStringLiteral("Load companion V1 state");
const QString Service::loadAccountAction = QStringLiteral("Load account V1 state");
const QString Service::loadAction = QStringLiteral("Load V1 progression state");
const QString Service::syncCompanionAction = QStringLiteral("Sync companion V1 state");
const QString Service::syncAccountAction = QStringLiteral("Sync account V1 state");

SyncError SyncError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase."));
}

SyncError SyncError::missingConfiguration()
{
    return ServiceError(
        Kind::missingConfiguration, {},
        QStringLiteral("V1 progression sync is not configured. Add the Supabase publishable key "
                       "and project URL to Fablewisp runtime config."));
}

SyncError SyncError::missingAuthenticatedUser()
{
    return ServiceError(Kind::missingAuthenticatedUser, {},
                        QStringLiteral("Sign in to sync V1 progression state."));
}

SyncError SyncError::progressionSchemaMissing()
{
    return ServiceError(Kind::progressionSchemaMissing, {},
                        QStringLiteral("V1 progression sync is not provisioned on Supabase yet. Run "
                                       "./scripts/setup-v1-progression-sync.sh for the linked project."));
}

Service::SupabaseV1ProgressionSyncService(std::shared_ptr<BackendClient> client,
                                          PlumoraDiagnosticsStore* diagnostics)
    : m_client(std::move(client)), m_diagnostics(diagnostics)
{
}

Service::~SupabaseV1ProgressionSyncService() = default;

std::exception_ptr Service::mapNetworkError(std::exception_ptr error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return error;
    } catch (...) {
    }
    const std::optional<BackendError> backend = BackendFailure::backendError(error);
    if (!backend)
        return error;
    const QString text = BackendFailure::serverText(error);
    const bool namesTable =
        text.contains(lowerTable(Rows::companionTable)) || text.contains(lowerTable(Rows::accountTable));
    const bool relationMissing =
        text.contains(QLatin1String("relation")) && text.contains(QLatin1String("does not exist"));
    if (namesTable || relationMissing || backend->code() == QLatin1String("PGRST205"))
        return std::make_exception_ptr(ServiceError::progressionSchemaMissing());
    // The gateway's 504 and Qt's transfer limit are both timedOut; a "504" inside a message is not.
    if (backend->kind() == BackendErrorKind::timedOut ||
        text.contains(QLatin1String("upstream request timeout")) ||
        text.contains(QLatin1String("gateway timeout")))
        return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    return error;
}

std::exception_ptr Service::classified(std::exception_ptr error, const QString& action)
{
    std::exception_ptr mapped = mapNetworkError(error, action);
    // The caller drops progressionSchemaMissing silently, so a refusal that lands there would
    // leave no trace; the first one of the launch is journalled.
    if (mapped != error && BackendFailure::isPermissionRefusal(error) && !m_permissionDenialJournalled) {
        m_permissionDenialJournalled = true;
        if (m_diagnostics) {
            const std::optional<BackendError> backend = BackendFailure::backendError(error);
            m_diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("progression"),
                                  QStringLiteral("progression_sync_permission_denied"),
                                  DiagnosticsMetadata{{QStringLiteral("action"), action},
                                                      {QStringLiteral("code"), backend->code()}});
        }
    }
    return mapped;
}

QUuid Service::requireUser() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const auto& tokens = m_client->session().tokens();
    const QUuid user = tokens ? QUuid(tokens->userId()) : QUuid();
    if (user.isNull())
        throw ServiceError::missingAuthenticatedUser();
    return user;
}

QCoro::Task<PlumoraV1ProgressionSyncSnapshot> Service::loadSnapshot(TaskContext context)
{
    const QUuid user = requireUser();
    const std::shared_ptr<BackendClient> client = m_client;
    const std::function<QCoro::Task<std::vector<Rows::CompanionRow>>(TaskContext)> readCompanions =
        [client, user](TaskContext) -> QCoro::Task<std::vector<Rows::CompanionRow>> {
        QCoro::Task<Json> select =
            client->select(QString::fromLatin1(Rows::companionTable), ownRows(user, Rows::companionColumns));
        const Json reply = co_await std::move(select);
        co_return Rows::companionRows(reply);
    };
    const std::function<QCoro::Task<std::vector<Rows::AccountRow>>(TaskContext)> readAccount =
        [client, user](TaskContext) -> QCoro::Task<std::vector<Rows::AccountRow>> {
        QUrlQuery query = ownRows(user, Rows::accountColumns);
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
        QCoro::Task<Json> select = client->select(QString::fromLatin1(Rows::accountTable), query);
        const Json reply = co_await std::move(select);
        co_return Rows::accountRows(reply);
    };
    const auto companions = startRead(context.clock(), loadCompanionAction, readCompanions);
    const auto account = startRead(context.clock(), loadAccountAction, readAccount);
    const ReadsCancelledOnExit cancelOnExit{companions->task, account->task};

    // The companion read's failure is the one reported, even when the account read fails too.
    QCoro::Task<> companionsRead = finished(context, companions->task);
    co_await std::move(companionsRead);
    if (companions->failure) {
        account->task.cancel();
        QCoro::Task<> accountEnded = finished(context, account->task);
        co_await std::move(accountEnded);
        std::rethrow_exception(classified(companions->failure, loadAction));
    }
    QCoro::Task<> accountRead = finished(context, account->task);
    co_await std::move(accountRead);
    if (account->failure)
        std::rethrow_exception(classified(account->failure, loadAction));

    PlumoraV1ProgressionSyncSnapshot snapshot;
    try {
        // A later row of the same companion replaces an earlier one.
        for (const Rows::CompanionRow& row : *companions->value)
            snapshot.companions.insert_or_assign(row.companionID, row.state());
        if (!account->value->empty())
            snapshot.account = account->value->front().state();
    } catch (...) {
        std::rethrow_exception(classified(std::current_exception(), loadAction));
    }
    co_return snapshot;
}

QCoro::Task<QDateTime> Service::upsertCompanionState(TaskContext context, PlumoraSyncedCompanionV1State state)
{
    const QUuid user = requireUser();
    Json body;
    try {
        body = Rows::CompanionMutation::of(user, state).encoded();
    } catch (...) {
        std::rethrow_exception(classified(std::current_exception(), syncCompanionAction));
    }
    const std::shared_ptr<BackendClient> client = m_client;
    const std::function<QCoro::Task<std::vector<Rows::CompanionRow>>(TaskContext)> upsert =
        [client, body](TaskContext) -> QCoro::Task<std::vector<Rows::CompanionRow>> {
        BackendHttpRequest request =
            upsertRequest(Rows::companionTable, "user_id,companion_id", Rows::companionColumns, body);
        const QByteArray method = request.method;
        const QString path = request.path;
        QCoro::Task<BackendHttpReply> sending = client->send(std::move(request));
        const BackendHttpReply reply = co_await std::move(sending);
        co_return Rows::companionRows(reply.json(method, path));
    };
    const ErrorMap mapError = [this](std::exception_ptr error) {
        return classified(error, syncCompanionAction);
    };
    QCoro::Task<std::vector<Rows::CompanionRow>> step =
        timedStep(context, syncCompanionAction, upsert, mapError);
    const std::vector<Rows::CompanionRow> rows = co_await std::move(step);
    const QDateTime written = rows.empty() ? state.updatedAt : rows.front().updatedAt;
    co_return written;
}

QCoro::Task<QDateTime> Service::upsertAccountState(TaskContext context, PlumoraSyncedAccountV1State state)
{
    const QUuid user = requireUser();
    Json body;
    try {
        body = Rows::AccountMutation::of(user, state).encoded();
    } catch (...) {
        std::rethrow_exception(classified(std::current_exception(), syncAccountAction));
    }
    const std::shared_ptr<BackendClient> client = m_client;
    const std::function<QCoro::Task<std::vector<Rows::AccountRow>>(TaskContext)> upsert =
        [client, body](TaskContext) -> QCoro::Task<std::vector<Rows::AccountRow>> {
        BackendHttpRequest request = upsertRequest(Rows::accountTable, "user_id", Rows::accountColumns, body);
        const QByteArray method = request.method;
        const QString path = request.path;
        QCoro::Task<BackendHttpReply> sending = client->send(std::move(request));
        const BackendHttpReply reply = co_await std::move(sending);
        co_return Rows::accountRows(reply.json(method, path));
    };
    const ErrorMap mapError = [this](std::exception_ptr error) {
        return classified(error, syncAccountAction);
    };
    QCoro::Task<std::vector<Rows::AccountRow>> step = timedStep(context, syncAccountAction, upsert, mapError);
    const std::vector<Rows::AccountRow> rows = co_await std::move(step);
    const QDateTime written = rows.empty() ? state.updatedAt : rows.front().updatedAt;
    co_return written;
}

} // namespace plumora
