#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"

namespace plumora {

void SimScreenInactivityMonitor::setScreensaverActive(bool active)
{
    report(QStringLiteral("screensaver"), active);
}

void SimScreenInactivityMonitor::setLocked(bool locked)
{
    report(QStringLiteral("lock"), locked);
}

void SimScreenInactivityMonitor::report(const QString& source, bool active)
{
    if (m_sources.set(source, active))
        emit inactiveChanged(isInactive());
}

} // namespace plumora
