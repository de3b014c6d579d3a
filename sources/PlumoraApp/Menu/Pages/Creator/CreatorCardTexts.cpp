#include "PlumoraApp/Menu/Pages/Creator/CreatorCardTexts.h"

#include <cmath>

namespace plumora::CreatorCardTexts {

double roundedDelay(double seconds)
{
    return std::isfinite(seconds) ? std::round(seconds) : 0;
}

QString delayLabel(double seconds)
{
    const double whole = roundedDelay(seconds);
    if (whole < 1)
        return QStringLiteral("Off — fires instantly");
    return QString::number(static_cast<long long>(whole)) + QLatin1Char('s');
}

int percent(double share)
{
    return std::isfinite(share) ? static_cast<int>(std::round(share * 100)) : 0;
}

QString destinationText(double share)
{
    return QString::number(percent(share)) + QStringLiteral("% across");
}

QString destinationAccessibilityValue(double share)
{
    return QString::number(percent(share)) + QStringLiteral(" percent across the screen");
}

QString distanceText(double share)
{
    return QString::number(percent(share)) + QStringLiteral("% of the screen");
}

QString distanceAccessibilityValue(double share)
{
    return QString::number(percent(share)) + QStringLiteral(" percent of the screen");
}

QString trimmedLine(const QString& draft)
{
    return draft.trimmed();
}

} // namespace plumora::CreatorCardTexts
