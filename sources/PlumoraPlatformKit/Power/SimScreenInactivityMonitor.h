#pragma once

#include "PlumoraPlatformKit/Power/ScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/ScreenInactivitySources.h"

namespace plumora {

// A screensaver and a lock screen that start and stop when the test says.
class SimScreenInactivityMonitor final : public ScreenInactivityMonitor
{
    Q_OBJECT

public:
    using ScreenInactivityMonitor::ScreenInactivityMonitor;

    bool isInactive() const override { return m_sources.isInactive(); }

    void setScreensaverActive(bool active);
    void setLocked(bool locked);

private:
    void report(const QString& source, bool active);

    ScreenInactivitySources m_sources;
};

} // namespace plumora
