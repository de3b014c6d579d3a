#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace plumora::testing {

// The desktop's screensaver on the journey's session bus: owns "org.freedesktop.ScreenSaver",
// answers GetActive and announces each change with ActiveChanged, as a desktop's does.
class JourneyScreensaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    JourneyScreensaver() = default;
    ~JourneyScreensaver() override;

    // Connects to the bus at `address` and takes the name; false when the bus refuses.
    bool start(const QString& address);
    void setActive(bool active);

public Q_SLOTS:
    bool GetActive() const { return m_active; }

Q_SIGNALS:
    void ActiveChanged(bool active);

private:
    bool m_active = false;
    QString m_connectionName = QStringLiteral("journey-screensaver");
};

} // namespace plumora::testing
