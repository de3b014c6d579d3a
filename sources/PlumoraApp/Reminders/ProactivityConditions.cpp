#include "PlumoraApp/Reminders/ProactivityConditions.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace plumora {

bool ProactivityConditionState::allHold() const
{
    if (!featureEnabled || level == CompanionTalkativenessLevel::none)
        return false;
    // A NaN on either side fails as well.
    if (!(secondsSinceLastCompanionMessage >= minimumGap))
        return false;
    if (!(secondsSinceLastInput >= minimumInputIdleSeconds))
        return false;
    if (!secondsPresent || !(*secondsPresent >= minimumPresenceSeconds))
        return false;
    if (!deliveryGuardsHold())
        return false;
    if (sentToday >= dailyCap)
        return false;
    return sessionIdle;
}

namespace ProactivityConditions {

double minimumGap(CompanionTalkativenessLevel level)
{
    switch (level) {
    case CompanionTalkativenessLevel::none:
        return std::numeric_limits<double>::infinity();
    case CompanionTalkativenessLevel::slow:
        return 5400;
    case CompanionTalkativenessLevel::balanced:
        return 2700;
    case CompanionTalkativenessLevel::social:
        return 1800;
    case CompanionTalkativenessLevel::chatty:
        return 1200;
    }
    return std::numeric_limits<double>::infinity();
}

int dailyCap(CompanionTalkativenessLevel level)
{
    switch (level) {
    case CompanionTalkativenessLevel::none:
        return 0;
    case CompanionTalkativenessLevel::slow:
        return 2;
    case CompanionTalkativenessLevel::balanced:
        return 6;
    case CompanionTalkativenessLevel::social:
        // One less than balanced, as it has always been.
        return 5;
    case CompanionTalkativenessLevel::chatty:
        return 8;
    }
    return 0;
}

QString dayStamp(const QDateTime& date)
{
    const QDate day = date.toLocalTime().date();
    if (!day.isValid())
        return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

double secondsSinceLastAssistantMessage(const std::vector<std::pair<QString, QDateTime>>& messages,
                                        const QDateTime& now)
{
    std::optional<QDateTime> newest;
    for (const auto& [role, createdAt] : messages) {
        if (role == QLatin1String("assistant") && (!newest || createdAt > *newest))
            newest = createdAt;
    }
    if (!newest)
        return std::numeric_limits<double>::infinity();
    return double(newest->msecsTo(now)) / 1000.0;
}

} // namespace ProactivityConditions

void ProactivityPresence::sample(const QDateTime& now, double secondsSinceLastInput)
{
    const double gap = m_lastSampleAt ? double(m_lastSampleAt->msecsTo(now)) / 1000.0
                                      : std::numeric_limits<double>::infinity();
    m_lastSampleAt = now;
    if (secondsSinceLastInput >= ProactivityConditions::presenceTimeoutSeconds)
        m_presentSinceAt.reset();
    else if (!m_presentSinceAt || gap > ProactivityConditions::presenceTimeoutSeconds)
        m_presentSinceAt = now;
}

std::optional<double> ProactivityPresence::secondsPresent(const QDateTime& now) const
{
    if (!m_presentSinceAt)
        return std::nullopt;
    return double(m_presentSinceAt->msecsTo(now)) / 1000.0;
}

} // namespace plumora
