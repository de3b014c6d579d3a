#pragma once

#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QDBusConnection>
#include <QDBusVariant>

namespace plumora {

// Reduce motion and reduce transparency from the freedesktop settings portal: motion is reduced
// when the desktop turns animations off, transparency when it asks for high contrast (the
// desktop has no setting of its own for it). Both read as false until the portal answers, and
// stay false without one; nothing waits for the bus.
class DesktopAccessibilitySettings final : public AccessibilitySettings
{
    Q_OBJECT

public:
    explicit DesktopAccessibilitySettings(QDBusConnection bus, QObject* parent = nullptr);

    bool reduceMotion() const override { return m_reduceMotion; }
    bool reduceTransparency() const override { return m_reduceTransparency; }
    // The Linux desktops offer no such setting.
    bool differentiateWithoutColor() const override { return false; }

private slots:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    enum class Setting { animations, highContrast };
    void read(Setting setting);
    void apply(Setting setting, const QVariant& value);

    QDBusConnection m_bus;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    // A change signal is newer than any read still on its way; its answer is then dropped.
    quint64 m_changeCount[2] = {0, 0};
};

} // namespace plumora
