#include "PlumoraApp/Settings/CompanionStatsModel.h"

#include "PlumoraAppSupport/Clock.h"

namespace plumora {

CompanionStatsModel::CompanionStatsModel(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_interaction(parts.interaction)
{
}

void CompanionStatsModel::setCompanionStats(const CompanionStats& stats)
{
    if (stats.totalPets == m_stats.totalPets && stats.dailyPets == m_stats.dailyPets &&
        stats.dailyPetDate == m_stats.dailyPetDate && stats.dailyLimitReached == m_stats.dailyLimitReached)
        return;
    m_stats = stats;
    Q_EMIT companionStatsChanged();
}

QCoro::Task<> CompanionStatsModel::loadCompanionStats(TaskContext context, std::function<bool()> isCurrent)
{
    if (!m_interaction)
        co_return;
    std::optional<CompanionStats> loaded;
    try {
        loaded = co_await m_interaction->loadStats(context);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception&) {
        // The counts shown stay as they were.
        co_return;
    }
    if (isCurrent && !isCurrent())
        co_return;
    setCompanionStats(*loaded);
}

void CompanionStatsModel::resetCompanionStatsForGuest()
{
    setCompanionStats(CompanionStats::empty(m_clock.now()));
}

} // namespace plumora
