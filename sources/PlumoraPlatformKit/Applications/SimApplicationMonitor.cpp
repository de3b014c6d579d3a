#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"

namespace plumora {

namespace {
bool sameApplication(const RunningApplication& a, const RunningApplication& b)
{
    return a.processId == b.processId && a.desktopFileId == b.desktopFileId && a.wmClassName == b.wmClassName;
}
} // namespace

std::optional<RunningApplication> SimApplicationMonitor::frontmostApplication() const
{
    return m_frontmost;
}

QList<RunningApplication> SimApplicationMonitor::runningApplications() const
{
    return m_running;
}

void SimApplicationMonitor::activate(const RunningApplication& application)
{
    if (isOwnProcess(application.processId))
        return;
    launch(application);
    setFrontmostApplication(application);
}

void SimApplicationMonitor::launch(const RunningApplication& application)
{
    if (isOwnProcess(application.processId))
        return;
    for (const auto& running : m_running) {
        if (sameApplication(running, application))
            return;
    }
    auto running = m_running;
    running.append(application);
    setRunningApplications(std::move(running));
}

void SimApplicationMonitor::quit(qint64 processId)
{
    auto running = m_running;
    running.removeIf(
        [&](const RunningApplication& application) { return application.processId == processId; });
    setRunningApplications(std::move(running));
    if (m_frontmost && m_frontmost->processId == processId)
        setFrontmostApplication(std::nullopt);
}

void SimApplicationMonitor::setFrontmostApplication(std::optional<RunningApplication> application)
{
    if (application && isOwnProcess(application->processId))
        return;
    if (application == m_frontmost)
        return;
    m_frontmost = std::move(application);
    emit frontmostApplicationChanged();
}

void SimApplicationMonitor::setRunningApplications(QList<RunningApplication> applications)
{
    applications.removeIf(
        [](const RunningApplication& application) { return isOwnProcess(application.processId); });
    if (applications == m_running)
        return;
    m_running = std::move(applications);
    emit runningApplicationsChanged();
}

} // namespace plumora
