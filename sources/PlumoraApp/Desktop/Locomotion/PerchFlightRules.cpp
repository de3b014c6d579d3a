#include "PlumoraApp/Desktop/Locomotion/PerchFlightRules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumora::PerchFlightRules {

FlightShape takeoffFlight(double rise, double horizontal, double stageHeight, double avatarHeight,
                          double targetLift, double arcEmphasis)
{
    double duration = std::clamp(std::sqrt(rise * rise + horizontal * horizontal) / 900.0, 0.8, 1.9);
    if (arcEmphasis > 1)
        duration = std::min(2.2, 1.2 * duration);
    const double arcHeight = std::max(1.0, arcEmphasis) *
                             std::min(0.18 * stageHeight, std::max(0.16 * targetLift, 0.2 * avatarHeight));
    return {duration, std::min(0.34 * stageHeight, arcHeight)};
}

FlightShape dropFlight(double stageHeight, double avatarHeight, double targetLift)
{
    return {0.32, std::min(0.18 * stageHeight, std::max(0.18 * targetLift, 0.12 * avatarHeight))};
}

std::optional<std::uint32_t> windowNumber(const QString& platformID)
{
    const QStringList pieces = platformID.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() < 3 || pieces[0] != QLatin1String("win"))
        return std::nullopt;
    const QString& digits = pieces[1];
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    if (!ok || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return std::uint32_t(value);
}

double exitLandingProgress(double progress)
{
    return progress < 0.5 ? std::max(0.18, progress - 0.04) : std::min(0.82, progress + 0.04);
}

double exitHopPeak(double stageHeight, double avatarHeight)
{
    return std::min(0.18 * stageHeight, std::max(36.0, 0.16 * avatarHeight));
}

} // namespace plumora::PerchFlightRules
