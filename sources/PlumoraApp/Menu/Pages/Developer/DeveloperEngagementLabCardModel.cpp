#include "PlumoraApp/Menu/Pages/Developer/DeveloperEngagementLabCardModel.h"

#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserCalendar.h"

#include <limits>

namespace plumora {

namespace {

// The streak set by "Streak → 6": the next daily claim lands on the day-7 milestone.
constexpr qint64 kEngagementMilestoneEve = 6;

} // namespace

DeveloperEngagementLabCardModel::DeveloperEngagementLabCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.ember, &EmberSession::activeStateChanged, this,
            &DeveloperEngagementLabCardModel::factsChanged);
    connect(&m_parts.rewardGrants, &RewardGrantQueue::ledgersChanged, this,
            &DeveloperEngagementLabCardModel::factsChanged);
    connect(&m_parts.questKnock, &CompanionQuestKnock::phaseChanged, this,
            &DeveloperEngagementLabCardModel::factsChanged);
    connect(&m_parts.userState, &UserStateModel::stateUserKeyChanged, this,
            &DeveloperEngagementLabCardModel::factsChanged);
}

QString DeveloperEngagementLabCardModel::streak() const
{
    const std::optional<PlumoraEmberState> state = m_parts.ember.activeUserEmberState();
    return QString::number(state ? state->streakCount : 0);
}

QString DeveloperEngagementLabCardModel::cozyDays() const
{
    const std::optional<PlumoraEmberState> state = m_parts.ember.activeUserEmberState();
    return QString::number(state ? state->cozyDays : 0);
}

QString DeveloperEngagementLabCardModel::pendingTokens() const
{
    return QString::number(m_parts.rewardGrants.pendingTokenDelta());
}

QString DeveloperEngagementLabCardModel::unopenedReveals() const
{
    return QString::number(m_parts.rewardGrants.revealPendingGrants().size());
}

QString DeveloperEngagementLabCardModel::knock() const
{
    return knockPhaseLabel(m_parts.questKnock.phase());
}

QString DeveloperEngagementLabCardModel::knockPhaseLabel(QuestKnockPhase phase)
{
    switch (phase) {
    case QuestKnockPhase::presented:
        return QStringLiteral("Presented");
    case QuestKnockPhase::doneForToday:
        return QStringLiteral("Done today");
    case QuestKnockPhase::idle:
        break;
    }
    return QStringLiteral("Idle");
}

void DeveloperEngagementLabCardModel::knockNow()
{
    m_parts.questKnock.devRearmForToday();
    m_parts.questKnock.noteInteraction();
}

void DeveloperEngagementLabCardModel::completeMission()
{
    m_parts.progression.devForceCompleteDailyMissions(1, m_parts.clock.now(), m_parts.calendar.timeZone());
}

void DeveloperEngagementLabCardModel::completeAll()
{
    m_parts.progression.devForceCompleteDailyMissions(std::numeric_limits<qint64>::max(), m_parts.clock.now(),
                                                      m_parts.calendar.timeZone());
}

void DeveloperEngagementLabCardModel::backdateDay()
{
    m_parts.ember.devBackdateLastActiveDay(m_parts.clock.now());
}

void DeveloperEngagementLabCardModel::streakSix()
{
    m_parts.ember.devSetStreak(kEngagementMilestoneEve, m_parts.clock.now());
}

void DeveloperEngagementLabCardModel::drainQueue()
{
    m_parts.rewardGrants.drain();
}

} // namespace plumora
