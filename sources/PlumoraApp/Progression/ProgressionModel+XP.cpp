// XP awards: the care gate, the multipliers and the floating labels they raise.
#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

// Removes the event with `id` from `events`; true when one left.
template <typename Event> bool removeEvent(std::vector<Event>& events, const QUuid& id)
{
    return std::erase_if(events, [&id](const Event& event) { return event.id == id; }) > 0;
}

} // namespace

qint64 ProgressionModel::awardXP(qint64 baseXP, const QString& companionID)
{
    if (baseXP <= 0)
        return 0;
    const qint64 care = m_context.userState.companionCareState(companionID).care;
    const std::optional<double> thriving = PlumoraV1XPContract::thrivingMultiplier(care);
    if (!thriving)
        return 0;
    std::map<PlumoraXPMultiplierKind, double> multipliers{{PlumoraXPMultiplierKind::thriving, *thriving}};
    if (enabled(&PlumoraFeatureFlags::emberStreak) && m_ember)
        multipliers[PlumoraXPMultiplierKind::streakMultiplier] =
            PlumoraV1XPContract::streakMultiplier(m_ember->emberStreakCount());
    const qint64 granted = PlumoraV1XPContract::resolvedXP(baseXP, {}, multipliers);
    if (granted <= 0)
        return 0;

    std::optional<qint64> newLevel;
    m_context.userState.updateCompanionProgressionState(
        companionID, [&](PlumoraCompanionProgressionState& state) { newLevel = state.addXP(granted); });
    // A guest sees the label too, though nothing was stored.
    recordXPGainEvent(granted, companionID);
    if (newLevel)
        recordLevelUpEvent(*newLevel, companionID);
    return granted;
}

void ProgressionModel::recordXPGainEvent(qint64 amount, const QString& companionID)
{
    if (amount < 1)
        return;
    const PlumoraXPGainEvent event =
        PlumoraXPGainEvent::make(amount, companionID, m_context.clock.now(), m_context.random);
    m_xpGainEvents.push_back(event);
    Q_EMIT xpGainEventsChanged();
    // Held weakly: a removal due after this part has gone does nothing.
    const QUuid id = event.id;
    QPointer<ProgressionModel> self(this);
    m_context.clock.schedule(xpGainEventLifetime, [self, id] {
        if (self && removeEvent(self->m_xpGainEvents, id))
            Q_EMIT self->xpGainEventsChanged();
    });
}

void ProgressionModel::recordLevelUpEvent(qint64 newLevel, const QString& companionID)
{
    const PlumoraLevelUpEvent event = PlumoraLevelUpEvent::make(companionID, newLevel, m_context.clock.now());
    m_levelUpEvents.push_back(event);
    Q_EMIT levelUpEventsChanged();
    record(QStringLiteral("level-up"), QStringLiteral("Companion reached new level"),
           {{QStringLiteral("companionID"), companionID},
            {QStringLiteral("newLevel"), QString::number(newLevel)}});
    const QUuid id = event.id;
    QPointer<ProgressionModel> self(this);
    m_context.clock.schedule(levelUpEventLifetime, [self, id] {
        if (self && removeEvent(self->m_levelUpEvents, id))
            Q_EMIT self->levelUpEventsChanged();
    });
}

} // namespace plumora
