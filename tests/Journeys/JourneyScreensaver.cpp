#include "Journeys/JourneyScreensaver.h"

namespace plumora::testing {

JourneyScreensaver::~JourneyScreensaver()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool JourneyScreensaver::start(const QString& address)
{
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    return bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
           bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
}

void JourneyScreensaver::setActive(bool active)
{
    m_active = active;
    Q_EMIT ActiveChanged(active);
}

} // namespace plumora::testing
