#include "PlumoraApp/Menu/Pages/Developer/DeveloperJourneyLabCardModel.h"

#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Social/Friends/FriendDevHooks.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserCalendar.h"

#include <algorithm>
#include <limits>

namespace plumora {

DeveloperJourneyLabCardModel::DeveloperJourneyLabCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    for (const auto changed :
         {&UserStateModel::stateUserKeyChanged, &UserStateModel::missionLedgerStateByUserKeyChanged})
        connect(&m_parts.userState, changed, this, &DeveloperJourneyLabCardModel::refresh);
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this,
            &DeveloperJourneyLabCardModel::refresh);
    refresh();
}

void DeveloperJourneyLabCardModel::refresh()
{
    std::optional<PlumoraDailyMissionSetState> next =
        m_parts.userState.missionLedgerPresentationState(m_parts.clock.now(), m_parts.calendar.timeZone())
            .dailyMissionSet;
    if (next == m_set)
        return;
    m_set = std::move(next);
    Q_EMIT ledgerChanged();
}

qint64 DeveloperJourneyLabCardModel::currentDay() const
{
    return DeveloperJourneyLabReadouts::currentDay(m_set ? m_set->tutorialDay : std::nullopt);
}

QString DeveloperJourneyLabCardModel::day() const
{
    return DeveloperJourneyLabReadouts::dayText(m_set ? m_set->tutorialDay : std::nullopt);
}

QString DeveloperJourneyLabCardModel::theme() const
{
    return DeveloperJourneyLabReadouts::themeText(set());
}

QString DeveloperJourneyLabCardModel::progress() const
{
    return DeveloperJourneyLabReadouts::progressText(set());
}

QString DeveloperJourneyLabCardModel::previousDayCaption() const
{
    return DeveloperJourneyLabReadouts::previousDayCaption(currentDay());
}

QString DeveloperJourneyLabCardModel::nextDayCaption() const
{
    return DeveloperJourneyLabReadouts::nextDayCaption(currentDay());
}

QList<int> DeveloperJourneyLabCardModel::milestones() const
{
    return {DeveloperJourneyLabReadouts::milestoneDays.begin(),
            DeveloperJourneyLabReadouts::milestoneDays.end()};
}

QList<DeveloperJourneyQuestRow> DeveloperJourneyLabCardModel::missions() const
{
    QList<DeveloperJourneyQuestRow> rows;
    if (m_set)
        for (const PlumoraMissionLedgerEntry& mission : m_set->missions)
            rows.append(DeveloperJourneyLabReadouts::questRow(mission));
    return rows;
}

QString DeveloperJourneyLabCardModel::completeAllLabel() const
{
    return DeveloperJourneyLabReadouts::completeAllLabel(set());
}

void DeveloperJourneyLabCardModel::previousDay()
{
    // Unclamped: the jump clamps, and the caption names the day it makes.
    jumpToDay(int(currentDay() - 1));
}

void DeveloperJourneyLabCardModel::nextDay()
{
    jumpToDay(int(currentDay() + 1));
}

void DeveloperJourneyLabCardModel::jumpToDay(int day)
{
    m_parts.progression.devJumpToTutorialDay(day, m_parts.clock.now(), m_parts.calendar.timeZone());
}

void DeveloperJourneyLabCardModel::activateMission(const QString& missionID)
{
    if (!m_set)
        return;
    const auto mission = std::ranges::find(m_set->missions, missionID, &PlumoraMissionLedgerEntry::id);
    if (mission == m_set->missions.end())
        return;
    switch (DeveloperJourneyLabReadouts::questRow(*mission).action) {
    case DeveloperJourneyQuestAction::none:
        return;
    case DeveloperJourneyQuestAction::addTestFriend:
        m_parts.friends.devInjectAcceptedFriend();
        return;
    case DeveloperJourneyQuestAction::complete:
        m_parts.progression.devForceCompleteDailyMission(missionID, m_parts.clock.now(),
                                                         m_parts.calendar.timeZone());
        return;
    }
}

void DeveloperJourneyLabCardModel::completeAll()
{
    m_parts.progression.devForceCompleteDailyMissions(std::numeric_limits<qint64>::max(), m_parts.clock.now(),
                                                      m_parts.calendar.timeZone());
}

void DeveloperJourneyLabCardModel::resetToDayOne()
{
    m_parts.progression.devResetTutorialJourney(m_parts.clock.now(), m_parts.calendar.timeZone());
}

void DeveloperJourneyLabCardModel::resetPetEnergy()
{
    m_parts.patting.devResetPetEnergy();
}

} // namespace plumora
