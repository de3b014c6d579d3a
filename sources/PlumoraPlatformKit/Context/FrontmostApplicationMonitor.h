#pragma once

#include "PlumoraPlatformKit/Browser/BrowserAwarenessEngine.h"

namespace plumora {

class ApplicationMonitor;
class WindowListSource;

// The frontmost application and its focused window, from the platform's application monitor
// and window list (on the desktop both follow the window manager's EWMH properties). Main
// thread; answers at once from what they hold.
class FrontmostApplicationMonitor
{
public:
    struct Parts
    {
        const ApplicationMonitor& applications;
        const WindowListSource& windows;
    };

    explicit FrontmostApplicationMonitor(Parts parts);

    // "Unknown App" and nothing else when no application is in front, or only this program.
    FrontmostApplicationContext currentContext() const;

private:
    const ApplicationMonitor& m_applications;
    const WindowListSource& m_windows;
};

// One value for what the user is doing now: the frontmost application with its focused window
// and, for a supported browser, its active tab with the capture diagnostics.
class ContextSnapshotService final : public ContextSnapshotProviding
{
public:
    struct Parts
    {
        const FrontmostApplicationMonitor& monitor;
        BrowserAwarenessEngine& engine;
    };

    explicit ContextSnapshotService(Parts parts);

    QCoro::Task<BrowserAwarenessCaptureResult> captureDetailedSnapshot();
    QCoro::Task<ContextSnapshot> captureSnapshot() override;

private:
    const FrontmostApplicationMonitor& m_monitor;
    BrowserAwarenessEngine& m_engine;
};

} // namespace plumora
