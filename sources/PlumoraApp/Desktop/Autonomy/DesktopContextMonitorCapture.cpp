#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"

#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"

namespace plumora {

DesktopContextMonitorCapture::DesktopContextMonitorCapture(Parts parts)
    : m_frontmost({.applications = parts.applications, .windows = parts.windows}),
      m_engine(makeBrowserAwarenessEngine(parts.accessibility, parts.windows, parts.clock)),
      m_service(std::make_unique<ContextSnapshotService>(
          ContextSnapshotService::Parts{.monitor = m_frontmost, .engine = *m_engine}))
{
}

DesktopContextMonitorCapture::~DesktopContextMonitorCapture() = default;

QCoro::Task<BrowserAwarenessCaptureResult> DesktopContextMonitorCapture::captureContext()
{
    co_return co_await m_service->captureDetailedSnapshot();
}

} // namespace plumora
