#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace plumora {

class Clock;

// Starts the desktop camera and overlay scenarios an outside runner asked for in the launch
// environment, once each, and reports them in their status files. The scenarios' steps are not
// written yet: each run says it started and that its scenario is not specified, so a runner
// always gets a final line instead of waiting out its time-out.
class DesktopAutomationScheduler : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        // The launch environment; its variables are read at each use.
        QProcessEnvironment environment;
    };

    static inline const QString cameraScenario = QStringLiteral("video-stop-smoke");
    static inline const QString motionScenario = QStringLiteral("desktop-motion-smoke");
    static inline const QString activityProbeScenario = QStringLiteral("activity-swap-wind-down-probe");

    explicit DesktopAutomationScheduler(Parts parts, QObject* parent = nullptr);

    // Each does something only the first time it is asked, and only when its scenario variable
    // names one of its scenarios exactly: it empties the status file, writes "scheduled" and
    // starts the run.
    void scheduleDesktopCameraAutomationIfNeeded();
    void scheduleDesktopOverlayAutomationIfNeeded();

private:
    void start(const QString& scenario, const std::optional<QString>& statusFile);

    Parts m_parts;
    bool m_didScheduleCamera = false;
    bool m_didScheduleOverlay = false;
};

} // namespace plumora
