#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"

#include <cmath>

namespace plumora {

namespace DesktopIdleActivityCooldowns {

QString desktopIdleActivityKey(const BehaviorCandidate& candidate)
{
    using Kind = BehaviorCandidate::Dispatch::Kind;
    switch (candidate.dispatch.kind) {
    case Kind::reviewedFamily:
        return QStringLiteral("reviewed:") + candidate.dispatch.familyID;
    case Kind::idleVariation:
        return QStringLiteral("ambient:idleVariation");
    case Kind::sit:
        return candidate.archetype == BehaviorArchetype::restNap ? QStringLiteral("routine:recharge")
                                                                 : QStringLiteral("ambient:sit");
    case Kind::hop:
        return QStringLiteral("ambient:hop");
    case Kind::expressiveHold:
        return QStringLiteral("ambient:expressive");
    case Kind::shortStroll:
        return QStringLiteral("ambient:walk");
    case Kind::freeRoam:
        return QStringLiteral("routine:activeRoaming");
    case Kind::windowPerch:
        return QStringLiteral("ambient:windowPerch");
    case Kind::contextExcursion:
        return QStringLiteral("routine:contextExcursion");
    case Kind::specialEvent:
        return QStringLiteral("ambient:specialEvent");
    case Kind::musicSettled:
        break;
    }
    return QStringLiteral("ambient:musicSettled");
}

double desktopIdleActivityCooldownDuration(const QString& key)
{
    static const std::map<QString, double> lengths{
        {QStringLiteral("ambient:trot"), 10},
        {QStringLiteral("ambient:hop"), 36},
        {QStringLiteral("ambient:expressive"), 28},
        {QStringLiteral("ambient:specialEvent"), 540},
        {QStringLiteral("ambient:sit"), 90},
        {QStringLiteral("ambient:musicSettled"), 150},
        {QStringLiteral("routine:contextExcursion"), 120},
        {QStringLiteral("routine:activeRoaming"), 42},
        {QStringLiteral("routine:recharge"), 300},
        {QStringLiteral("routine:nap"), 300},
        {QStringLiteral("reviewed:napping"), 300},
    };
    if (const auto found = lengths.find(key); found != lengths.end())
        return found->second;
    if (key.startsWith(QLatin1String("reviewed:")))
        return 90;
    return 120;
}

} // namespace DesktopIdleActivityCooldowns

void DesktopIdleActivityCooldownTable::markDesktopIdleActivityCooldown(const QString& key,
                                                                       const QDateTime& referenceDate)
{
    const double length = DesktopIdleActivityCooldowns::desktopIdleActivityCooldownDuration(key);
    m_entries[key] = referenceDate.addMSecs(static_cast<qint64>(std::llround(length * 1000)));
    clearExpiredDesktopIdleActivityCooldowns(referenceDate);
}

void DesktopIdleActivityCooldownTable::clearExpiredDesktopIdleActivityCooldowns(
    const QDateTime& referenceDate)
{
    std::erase_if(m_entries, [&](const auto& entry) { return entry.second <= referenceDate; });
}

bool DesktopIdleActivityCooldownTable::isCoolingDown(const QString& key, const QDateTime& now) const
{
    const auto found = m_entries.find(key);
    return found != m_entries.end() && found->second > now;
}

bool DesktopIdleActivityCooldownTable::isCoolingDown(const BehaviorCandidate& candidate,
                                                     const QDateTime& now) const
{
    return isCoolingDown(DesktopIdleActivityCooldowns::desktopIdleActivityKey(candidate), now);
}

std::optional<QDateTime> DesktopIdleActivityCooldownTable::cooldownEnd(const QString& key) const
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? std::nullopt : std::optional<QDateTime>(found->second);
}

} // namespace plumora
