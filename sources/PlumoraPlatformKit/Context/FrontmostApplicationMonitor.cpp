#include "PlumoraPlatformKit/Context/FrontmostApplicationMonitor.h"

#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

namespace plumora {

FrontmostApplicationMonitor::FrontmostApplicationMonitor(Parts parts)
    : m_applications(parts.applications), m_windows(parts.windows)
{
}

FrontmostApplicationContext FrontmostApplicationMonitor::currentContext() const
{
    const QString unknown = QStringLiteral("Unknown App");
    const std::optional<RunningApplication> frontmost = m_applications.frontmostApplication();
    // Our own overlay or panel is never what the person is doing, whichever monitor says so.
    if (!frontmost || isOwnProcess(frontmost->processId))
        return {unknown};

    FrontmostApplicationContext context{unknown};
    if (!frontmost->desktopFileId.isEmpty())
        context.bundleIdentifier = frontmost->desktopFileId;
    if (frontmost->processId > 0)
        context.processIdentifier = std::int32_t(frontmost->processId);
    if (!frontmost->windowTitle.isEmpty())
        context.focusedWindowTitle = frontmost->windowTitle;

    // The active window is the process's frontmost one in the stacking order; prefer the one
    // that carries the active window's title.
    const std::vector<WindowListEntry> entries = m_windows.windows();
    const WindowListEntry* found = nullptr;
    for (const WindowListEntry& entry : entries) {
        if (frontmost->processId <= 0 || entry.ownerProcessID != frontmost->processId)
            continue;
        if (!found)
            found = &entry;
        if (entry.title == frontmost->windowTitle) {
            found = &entry;
            break;
        }
    }
    if (found && !found->ownerApplicationName.isEmpty())
        context.applicationName = found->ownerApplicationName;
    else if (!frontmost->wmClassName.isEmpty())
        context.applicationName = frontmost->wmClassName;
    if (found && found->frame.width() > 0 && found->frame.height() > 0)
        context.focusedWindowFrame = ContextScreenRect::fromRect(found->frame);
    return context;
}

ContextSnapshotService::ContextSnapshotService(Parts parts) : m_monitor(parts.monitor), m_engine(parts.engine)
{
}

QCoro::Task<BrowserAwarenessCaptureResult> ContextSnapshotService::captureDetailedSnapshot()
{
    co_return co_await m_engine.captureDetailedSnapshot(m_monitor.currentContext());
}

QCoro::Task<ContextSnapshot> ContextSnapshotService::captureSnapshot()
{
    BrowserAwarenessCaptureResult result = co_await captureDetailedSnapshot();
    co_return std::move(result.snapshot);
}

} // namespace plumora
