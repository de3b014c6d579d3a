#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorPorts.h"
#include "PlumoraPlatformKit/Context/FrontmostApplicationMonitor.h"

#include <memory>

namespace plumora {

class AccessibilityAccess;
class ApplicationMonitor;
class BrowserAwarenessEngine;
class Clock;
class WindowListSource;

// The context monitor's capture over the platform: the front application and its focused window
// from the application monitor and the window list, and the front browser's active tab through
// the awareness engine, whose accessibility reads run on the accessibility worker.
class DesktopContextMonitorCapture final : public DesktopContextCapturing
{
public:
    // All outlive the capture.
    struct Parts
    {
        const ApplicationMonitor& applications;
        const WindowListSource& windows;
        AccessibilityAccess& accessibility;
        Clock& clock;
    };

    explicit DesktopContextMonitorCapture(Parts parts);
    ~DesktopContextMonitorCapture() override;

    QCoro::Task<BrowserAwarenessCaptureResult> captureContext() override;
    // The same capture as one snapshot, for other readers of the context.
    ContextSnapshotService& snapshots() { return *m_service; }

private:
    FrontmostApplicationMonitor m_frontmost;
    std::unique_ptr<BrowserAwarenessEngine> m_engine;
    std::unique_ptr<ContextSnapshotService> m_service;
};

} // namespace plumora
