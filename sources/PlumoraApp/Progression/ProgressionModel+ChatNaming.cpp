// What naming from chat reads of the signed-in user and today's missions, and the introduce
// mission it confirms.
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

bool ProgressionModel::isQuestsFeatureEnabled() const
{
    return enabled(&PlumoraFeatureFlags::quests);
}

std::optional<QString> ProgressionModel::currentStateUserKey() const
{
    return m_context.userState.stateUserKey();
}

std::optional<QString> ProgressionModel::selectedPackID() const
{
    return m_context.userState.selectedPackID();
}

std::optional<std::vector<DailyMissionStatus>> ProgressionModel::dailyMissions(const QDateTime& now) const
{
    const PlumoraMissionLedgerState ledger =
        m_context.userState.resolvedMissionLedgerState(now, m_context.calendar());
    if (!ledger.dailyMissionSet)
        return std::nullopt;
    std::vector<DailyMissionStatus> missions;
    for (const PlumoraMissionLedgerEntry& mission : ledger.dailyMissionSet->missions)
        missions.push_back({.id = mission.id, .completed = mission.completed});
    return missions;
}

void ProgressionModel::recordSelfConfirmedMission(const QString& missionID, const QDateTime& now)
{
    recordMissionEvent(PlumoraMissionEvent::selfConfirmed(missionID), now, m_context.calendar());
}

} // namespace plumora
