#include "PlumoraPlatformKit/Browser/BrowserAwarenessObserver.h"

#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

namespace plumora {

void BrowserAwarenessObserver::observeFrontmostBrowser(const std::optional<BrowserApplication>& application)
{
    if (!application || !SupportedBrowsers::isSupportedBrowser(application->bundleIdentifier) ||
        application->processIdentifier <= 0) {
        stopObserving();
        return;
    }
    if (m_processIdentifier == application->processIdentifier) {
        refreshFocusedWindow(false);
        return;
    }
    stopObserving();
    m_processIdentifier = application->processIdentifier;
    watchProcess(application->processIdentifier);
    refreshFocusedWindow(false);
}

void BrowserAwarenessObserver::stopObserving()
{
    removeWindowNotifications();
    if (m_processIdentifier)
        unwatchProcess();
    m_processIdentifier.reset();
}

void BrowserAwarenessObserver::focusedWindowChanged()
{
    if (m_processIdentifier)
        refreshFocusedWindow(true);
}

void BrowserAwarenessObserver::titleChanged()
{
    if (m_processIdentifier)
        emit changed();
}

void BrowserAwarenessObserver::refreshFocusedWindow(bool triggerChange)
{
    if (!m_processIdentifier)
        return;
    const std::optional<std::uint32_t> focused = focusedWindow(*m_processIdentifier);
    if (m_window && focused == m_window) {
        if (triggerChange)
            emit changed();
        return;
    }
    removeWindowNotifications();
    if (focused) {
        m_window = focused;
        watchTitle(*focused);
    }
    if (triggerChange)
        emit changed();
}

void BrowserAwarenessObserver::removeWindowNotifications()
{
    if (m_window)
        unwatchTitle(*m_window);
    m_window.reset();
}

} // namespace plumora
