#include "PlumoraApp/Progression/XPFloatEvents.h"

#include "PlumoraAppSupport/ReferenceDate.h"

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

XPFloatEvents::XPFloatEvents(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_random(parts.random)
{
}

void XPFloatEvents::recordXPGain(qint64 amount, const QString& companionID)
{
    if (amount < 1)
        return;
    const PlumoraXPGainEvent event = PlumoraXPGainEvent::make(amount, companionID, m_clock.now(), m_random);
    m_xpGainEvents.push_back(event);
    Q_EMIT xpGainEventsChanged();
    // Held weakly: a removal due after this part has gone does nothing.
    const QUuid id = event.id;
    QPointer<XPFloatEvents> self(this);
    m_clock.schedule(xpGainEventLifetime, [self, id] {
        if (self && removeEvent(self->m_xpGainEvents, id))
            Q_EMIT self->xpGainEventsChanged();
    });
}

void XPFloatEvents::recordLevelUp(qint64 newLevel, const QString& companionID)
{
    const PlumoraLevelUpEvent event = PlumoraLevelUpEvent::make(companionID, newLevel, m_clock.now());
    m_levelUpEvents.push_back(event);
    Q_EMIT levelUpEventsChanged();
    const QUuid id = event.id;
    QPointer<XPFloatEvents> self(this);
    m_clock.schedule(levelUpEventLifetime, [self, id] {
        if (self && removeEvent(self->m_levelUpEvents, id))
            Q_EMIT self->levelUpEventsChanged();
    });
}

QVariantList XPFloatEvents::xpGainEventsForViews() const
{
    QVariantList events;
    for (const PlumoraXPGainEvent& event : m_xpGainEvents)
        events.append(
            QVariantMap{{QStringLiteral("id"), event.id.toString(QUuid::WithoutBraces)},
                        {QStringLiteral("amount"), event.amount},
                        {QStringLiteral("companionID"), event.companionID},
                        {QStringLiteral("spawnedAt"), ReferenceDate(event.spawnedAt).secondsSinceReference()},
                        {QStringLiteral("horizontalJitter"), event.horizontalJitter}});
    return events;
}

QVariantList XPFloatEvents::levelUpEventsForViews() const
{
    QVariantList events;
    for (const PlumoraLevelUpEvent& event : m_levelUpEvents)
        events.append(QVariantMap{
            {QStringLiteral("id"), event.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("companionID"), event.companionID},
            {QStringLiteral("newLevel"), event.newLevel},
            {QStringLiteral("spawnedAt"), ReferenceDate(event.spawnedAt).secondsSinceReference()}});
    return events;
}

} // namespace plumora
