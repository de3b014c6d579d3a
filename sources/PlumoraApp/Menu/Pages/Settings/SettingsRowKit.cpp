#include "PlumoraApp/Menu/Pages/Settings/SettingsRowKit.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace plumora::SettingsRowKit {

namespace {
int userPerceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

double limitedToUnit(double fraction)
{
    return std::max(0.0, std::min(1.0, fraction));
}
} // namespace

double controlOpacity(bool isEnabled)
{
    return isEnabled ? 1.0 : disabledOpacity;
}

SystemPermissionStatus
permissionStatus(const std::map<PlumoraPrivacyPermission, SystemPermissionStatus>& statuses,
                 PlumoraPrivacyPermission permission)
{
    const auto found = statuses.find(permission);
    return found == statuses.end() ? SystemPermissionStatus::denied : found->second;
}

QString permissionActionTitle(PlumoraPrivacyPermission permission, SystemPermissionStatus status)
{
    if (status == SystemPermissionStatus::granted)
        return {};
    // The accessibility bus is switched on, never asked for, so it has no "Grant".
    if (permission == PlumoraPrivacyPermission::accessibility)
        return QStringLiteral("Enable");
    return status == SystemPermissionStatus::notDetermined ? QStringLiteral("Grant") : QStringLiteral("Fix");
}

double sliderBadgeWidth(const QString& displayValue)
{
    return userPerceivedLength(displayValue) <= 5 ? 38 : 64;
}

SettingsSliderGeometry sliderGeometry(double value, double lower, double upper, double width,
                                      const QString& displayValue)
{
    SettingsSliderGeometry geometry;
    geometry.span = std::max(0.0001, upper - lower);
    geometry.fraction = limitedToUnit((value - lower) / geometry.span);
    geometry.fillWidth = std::max(0.0, width * geometry.fraction);
    const double badge = sliderBadgeWidth(displayValue);
    geometry.badgeX = std::max(0.0, std::min(width - badge, width * geometry.fraction - badge * 0.5));
    return geometry;
}

double sliderValueAt(double locationX, double width, double lower, double upper)
{
    const double span = std::max(0.0001, upper - lower);
    const double fraction = limitedToUnit(width > 1 ? locationX / width : locationX);
    return lower + fraction * span;
}

double sliderValueStepped(double value, int steps, double lower, double upper)
{
    constexpr double stepsInTheRange = 20;
    const double stepped = value + steps * (upper - lower) / stepsInTheRange;
    return std::clamp(stepped, std::min(lower, upper), std::max(lower, upper));
}

} // namespace plumora::SettingsRowKit
