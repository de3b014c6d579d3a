#include "PlumoraServices/Backend/SupabaseInteractionService.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendFailure.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/BackendTimedStep.h"

#include <QUrlQuery>

namespace plumora {

namespace {

using InteractionError = SupabaseInteractionService::ServiceError;
using Stats = SupabaseInteractionService::CompanionStats;

template <typename T>
QCoro::Task<T> interactionStep(TaskContext context, QString action,
                               std::function<QCoro::Task<T>(TaskContext)> operation)
{
    const std::function<std::exception_ptr(std::exception_ptr)> mapError =
        [action](std::exception_ptr error) {
            return SupabaseInteractionService::mapNetworkError(error, action);
        };
    const std::function<InteractionError()> timeoutError = [action] {
        return InteractionError::requestTimedOut(action);
    };
    co_return co_await runBackendStep<T>(context, SupabaseInteractionService::operationTimeout, timeoutError,
                                         std::move(operation), mapError);
}

const Json& interactionFirstRow(const Json& reply)
{
    if (!reply.is_array())
        throw JsonDecodeError({}, "the answer is not a list");
    return reply.front();
}

} // namespace

const QString SupabaseInteractionService::loadAction = QStringLiteral("Load companion stats");
const QString SupabaseInteractionService::recordAction = QStringLiteral("Record pet");

QString Stats::todayDateString(const QDateTime& now)
{
    return now.toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
}

Stats Stats::empty(const QDateTime& now)
{
    return Stats{0, 0, todayDateString(now), false};
}

InteractionError InteractionError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase."));
}

InteractionError InteractionError::missingConfiguration()
{
    return ServiceError(
        Kind::missingConfiguration, {},
        QStringLiteral("Interaction tracking is not configured. Add the Supabase publishable key and "
                       "project URL to Fablewisp runtime config."));
}

InteractionError InteractionError::missingAuthenticatedUser()
{
    return ServiceError(Kind::missingAuthenticatedUser, {},
                        QStringLiteral("Sign in to track companion interactions."));
}

InteractionError InteractionError::interactionSchemaMissing()
{
    return ServiceError(Kind::interactionSchemaMissing, {},
                        QStringLiteral("Interaction stats are not provisioned on Supabase yet. Run "
                                       "./scripts/setup-interaction-stats.sh for the linked project."));
}

SupabaseInteractionService::SupabaseInteractionService(std::shared_ptr<BackendClient> client, Clock& clock,
                                                       QObject* parent)
    : QObject(parent), m_client(std::move(client)), m_clock(clock)
{
}

SupabaseInteractionService::~SupabaseInteractionService() = default;

std::exception_ptr SupabaseInteractionService::mapNetworkError(std::exception_ptr error,
                                                               const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return error;
    } catch (...) {
    }
    if (BackendFailure::isSchemaMissing(error))
        return std::make_exception_ptr(ServiceError::interactionSchemaMissing());
    if (BackendFailure::isTimeout(error))
        return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    return error;
}

QUuid SupabaseInteractionService::requireUser() const
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const auto& tokens = m_client->session().tokens();
    const QUuid user = tokens ? QUuid(tokens->userId()) : QUuid();
    if (user.isNull())
        throw ServiceError::missingAuthenticatedUser();
    return user;
}

Stats SupabaseInteractionService::newest(const QUuid& user, Stats answer)
{
    if (m_newest && m_newest->first == user && m_newest->second.totalPets > answer.totalPets)
        return m_newest->second;
    m_newest = std::make_pair(user, answer);
    return answer;
}

QCoro::Task<Stats> SupabaseInteractionService::loadStats(TaskContext context)
{
    const QUuid user = requireUser();
    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, user](TaskContext) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("select"),
                           QStringLiteral("total_pets, daily_pets, daily_pet_date"));
        query.addQueryItem(QStringLiteral("user_id"),
                           QStringLiteral("eq.") + user.toString(QUuid::WithoutBraces).toUpper());
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
        return client->select(QStringLiteral("user_companion_stats"), query);
    };
    const Json reply = co_await interactionStep<Json>(context, loadAction, std::move(operation));
    const QDateTime now = m_clock.now();
    if (reply.is_array() && reply.empty())
        co_return newest(user, Stats::empty(now));
    const Json& row = interactionFirstRow(reply);
    const qint64 total = readRequired<qint64>(row, "total_pets");
    const qint64 daily = readRequired<qint64>(row, "daily_pets");
    const QString date = readRequired<QString>(row, "daily_pet_date");
    const QString today = Stats::todayDateString(now);
    if (date != today)
        co_return newest(user, Stats{total, 0, today, false});
    co_return newest(user, Stats{total, daily, date, daily >= dailyLimit});
}

QCoro::Task<Stats> SupabaseInteractionService::recordPet(TaskContext context, int count)
{
    const QUuid user = requireUser();
    const std::shared_ptr<BackendClient> client = m_client;
    Json arguments = Json::object();
    arguments["p_pet_count"] = count;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, arguments](TaskContext) {
        return client->rpc(QStringLiteral("plumora_record_pet"), arguments);
    };
    const Json reply = co_await interactionStep<Json>(context, recordAction, std::move(operation));
    if (reply.is_array() && reply.empty())
        co_return newest(user, Stats::empty(m_clock.now()));
    const Json& row = interactionFirstRow(reply);
    Stats stats;
    stats.totalPets = readRequired<qint64>(row, "out_total_pets");
    stats.dailyPets = readRequired<qint64>(row, "out_daily_pets");
    stats.dailyPetDate = readRequired<QString>(row, "out_daily_pet_date");
    stats.dailyLimitReached = readRequired<bool>(row, "out_daily_limit_reached");
    co_return newest(user, stats);
}

} // namespace plumora
