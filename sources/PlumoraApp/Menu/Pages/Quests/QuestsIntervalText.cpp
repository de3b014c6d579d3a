#include "PlumoraApp/Menu/Pages/Quests/QuestsIntervalText.h"

#include <cmath>

namespace plumora {

QString questsFormatInterval(double seconds)
{
    // NaN and negatives read as no time left.
    const qint64 whole = seconds > 0 ? static_cast<qint64>(std::trunc(seconds)) : 0;
    if (whole >= 3600)
        return QStringLiteral("%1h %2m").arg(whole / 3600).arg(whole % 3600 / 60);
    return QStringLiteral("%1m %2s").arg(whole / 60).arg(whole % 60);
}

double secondsUntilLocalReset(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime local = now.toTimeZone(zone);
    const QDateTime start = local.date().startOfDay(zone);
    const QDateTime next = local.date().addDays(1).startOfDay(zone);
    const QDateTime reset = next.isValid() ? next : start;
    return static_cast<double>(now.msecsTo(reset)) / 1000.0;
}

QString questsResetCountdownText(const QDateTime& now, const QTimeZone& zone)
{
    return questsFormatInterval(secondsUntilLocalReset(now, zone)) + QStringLiteral(" until reset");
}

} // namespace plumora
