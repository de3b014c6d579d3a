#pragma once

#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"

namespace plumora {

// Scriptable applications: launch, activate and quit them by hand. This program's own process is
// left out, as on the desktop.
class SimApplicationMonitor final : public ApplicationMonitor
{
    Q_OBJECT

public:
    using ApplicationMonitor::ApplicationMonitor;

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications() const override;

    // Adds the application to the running ones (unless it already runs) and makes it frontmost.
    void activate(const RunningApplication& application);
    // Adds the application without changing which one is frontmost.
    void launch(const RunningApplication& application);
    // Removes every application of that process; when it was frontmost, none is.
    void quit(qint64 processId);
    void setFrontmostApplication(std::optional<RunningApplication> application);
    void setRunningApplications(QList<RunningApplication> applications);

private:
    std::optional<RunningApplication> m_frontmost;
    QList<RunningApplication> m_running;
};

} // namespace plumora
