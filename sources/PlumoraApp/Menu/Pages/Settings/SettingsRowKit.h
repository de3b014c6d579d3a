#pragma once

#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>

namespace plumora {

// Where the inline slider draws its fill and its value badge for a strip `width` points wide.
struct SettingsSliderGeometry
{
    Q_GADGET
    QML_VALUE_TYPE(settingsSliderGeometry)
    // Upper minus lower, never below 0.0001 so an empty range still divides.
    Q_PROPERTY(double span MEMBER span CONSTANT)
    // Where the value sits in the range, held to 0...1.
    Q_PROPERTY(double fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(double fillWidth MEMBER fillWidth CONSTANT)
    // The badge's leading edge, kept inside the strip.
    Q_PROPERTY(double badgeX MEMBER badgeX CONSTANT)

public:
    double span = 0.0001;
    double fraction = 0;
    double fillWidth = 0;
    double badgeX = 0;
    bool operator==(const SettingsSliderGeometry&) const = default;
};

// The rules of the settings rows, for every section that draws with them: the permission row's
// status and action title, the slider's geometry and the value a drag writes, and the dimming of
// a disabled control.
namespace SettingsRowKit {

// Opacity of a control that is not enabled; it also ignores input.
inline constexpr double disabledOpacity = 0.56;
double controlOpacity(bool isEnabled);

// A permission the map does not list counts as denied.
SystemPermissionStatus
permissionStatus(const std::map<PlumoraPrivacyPermission, SystemPermissionStatus>& statuses,
                 PlumoraPrivacyPermission permission);
// The button's title for a permission that is not granted; empty for a granted one (the row then
// shows its check mark and nothing to press).
QString permissionActionTitle(PlumoraPrivacyPermission permission, SystemPermissionStatus status);

// The badge's estimated width: 38 for at most five user-perceived characters, else 64.
double sliderBadgeWidth(const QString& displayValue);
SettingsSliderGeometry sliderGeometry(double value, double lower, double upper, double width,
                                      const QString& displayValue);
// The value a press or drag at `locationX` writes; a strip 1 point wide or less takes the raw
// location as the fraction.
double sliderValueAt(double locationX, double width, double lower, double upper);
// The value an arrow key writes: `steps` twentieths of the range on from `value`, within it.
double sliderValueStepped(double value, int steps, double lower, double upper);

} // namespace SettingsRowKit

// The row kit's rules for the views.
class SettingsRowKitRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsRowKit)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double controlOpacity(bool isEnabled) const
    {
        return SettingsRowKit::controlOpacity(isEnabled);
    }
    Q_INVOKABLE double badgeWidth(const QString& displayValue) const
    {
        return SettingsRowKit::sliderBadgeWidth(displayValue);
    }
    Q_INVOKABLE plumora::SettingsSliderGeometry
    sliderGeometry(double value, double lower, double upper, double width, const QString& displayValue) const
    {
        return SettingsRowKit::sliderGeometry(value, lower, upper, width, displayValue);
    }
    Q_INVOKABLE double sliderValueAt(double locationX, double width, double lower, double upper) const
    {
        return SettingsRowKit::sliderValueAt(locationX, width, lower, upper);
    }
    Q_INVOKABLE double sliderValueStepped(double value, int steps, double lower, double upper) const
    {
        return SettingsRowKit::sliderValueStepped(value, steps, lower, upper);
    }
};

} // namespace plumora
