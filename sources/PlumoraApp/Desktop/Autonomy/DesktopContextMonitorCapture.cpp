#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"

#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"

namespace plumora {

DesktopContextMonitorCapture::DesktopContextMonitorCapture(const ApplicationMonitor& applications,
                                                           const WindowListSource& windows,
                                                           AccessibilityAccess& accessibility, Clock& clock)
    : m_frontmost(applications, windows), m_engine(makeBrowserAwarenessEngine(accessibility, windows, clock)),
      m_service(std::make_unique<ContextSnapshotService>(m_frontmost, *m_engine))
{
}

DesktopContextMonitorCapture::~DesktopContextMonitorCapture() = default;

QCoro::Task<BrowserAwarenessCaptureResult> DesktopContextMonitorCapture::captureContext()
{
    co_return co_await m_service->captureDetailedSnapshot();
}

} // namespace plumora
