#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <qcoro/qcorotask.h>

namespace plumora {

class ApplicationLauncher;
class DesktopBrainLocomotion;

// The "open_mac_app" tool: opens an installed application by the name the model gives and asks
// the companion to perch on it. Main thread.
class AppLauncherAdapter
{
public:
    struct Parts
    {
        ApplicationLauncher& launcher;
        DesktopBrainLocomotion& locomotion;
    };

    explicit AppLauncherAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> open(Json parameters);

private:
    ApplicationLauncher& m_launcher;
    DesktopBrainLocomotion& m_locomotion;
};

} // namespace plumora
