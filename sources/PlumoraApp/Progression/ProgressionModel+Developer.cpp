// The developer tools: jump through the 30-day journey and force missions to their goals. Every
// change settles the ledger as a recorded event does, so forced missions pay their real rewards.
#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr qint64 kFirstJourneyDay = 1;
constexpr qint64 kLastJourneyDay = 30;

// The start of the local day that makes today journey day `day`; none when the calendar has no
// such date.
std::optional<QDateTime> anchorMakingToday(qint64 day, const QDateTime& now, const QTimeZone& calendar)
{
    const QDate anchorDay = now.toTimeZone(calendar).date().addDays(kFirstJourneyDay - day);
    if (!anchorDay.isValid())
        return std::nullopt;
    const QDateTime anchor = anchorDay.startOfDay(calendar);
    return anchor.isValid() ? std::optional(anchor) : std::nullopt;
}

} // namespace

void ProgressionModel::devJumpToTutorialDay(qint64 day, const QDateTime& now, const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return;
    // Forgetting the grants given lets the rebuilt day's mission, bonus and chest grants count again.
    if (m_grants)
        m_grants->setActiveGrantLedgerState(PlumoraGrantLedgerState{});
    const qint64 journeyDay = std::clamp(day, kFirstJourneyDay, kLastJourneyDay);
    rebuildTutorialDay(anchorMakingToday(journeyDay, now, calendar), now, calendar);
}

void ProgressionModel::devResetTutorialJourney(const QDateTime& now, const QTimeZone& calendar)
{
    devJumpToTutorialDay(kFirstJourneyDay, now, calendar);
}

void ProgressionModel::rebuildTutorialDay(const std::optional<QDateTime>& anchor, const QDateTime& now,
                                          const QTimeZone& calendar)
{
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    const qint64 care = m_context.userState.companionCareState(companionID).care;
    const qint64 level = m_context.userState.companionProgressionState(companionID).level;
    m_context.userState.updateMissionLedgerState(now, calendar, [&](PlumoraMissionLedgerState& ledger) {
        ledger.tutorialAnchorDate =
            anchor ? std::optional(ReferenceDate(*anchor)) : std::optional<ReferenceDate>();
        // Without a day's set the resolution counts the day from the new anchor.
        ledger.dailyMissionSet.reset();
        ledger =
            ledger.resolved(true, now, calendar, care, level, acceptedFriendCount(), friendRosterLoaded());
        if (ledger.dailyMissionSet)
            settleDailySet(*ledger.dailyMissionSet, companionID, now, calendar, Claims::paying);
        if (ledger.monthlyMissionSet)
            settleMonthlySet(*ledger.monthlyMissionSet, companionID, now, calendar);
    });
}

void ProgressionModel::devForceCompleteDailyMission(const QString& missionID, const QDateTime& now,
                                                    const QTimeZone& calendar)
{
    forceDailyMissions(
        [&missionID](PlumoraDailyMissionSetState& set) {
            const auto mission = std::ranges::find(set.missions, missionID, &PlumoraMissionLedgerEntry::id);
            if (mission == set.missions.end())
                return false;
            // The claim step sets `completed`.
            mission->progressValue = mission->goalValue;
            return true;
        },
        now, calendar);
}

void ProgressionModel::devForceCompleteDailyMissions(qint64 limit, const QDateTime& now,
                                                     const QTimeZone& calendar)
{
    forceDailyMissions(
        [limit](PlumoraDailyMissionSetState& set) {
            qint64 remaining = limit;
            for (PlumoraMissionLedgerEntry& mission : set.missions) {
                if (remaining <= 0)
                    break;
                if (mission.completed)
                    continue;
                mission.progressValue = mission.goalValue;
                --remaining;
            }
            return true;
        },
        now, calendar);
}

void ProgressionModel::forceDailyMissions(const std::function<bool(PlumoraDailyMissionSetState&)>& force,
                                          const QDateTime& now, const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return;
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    m_context.userState.updateMissionLedgerState(now, calendar, [&](PlumoraMissionLedgerState& ledger) {
        if (!ledger.dailyMissionSet || !force(*ledger.dailyMissionSet))
            return;
        settleDailySet(*ledger.dailyMissionSet, companionID, now, calendar, Claims::paying);
        if (ledger.monthlyMissionSet)
            settleMonthlySet(*ledger.monthlyMissionSet, companionID, now, calendar);
    });
}

} // namespace plumora
