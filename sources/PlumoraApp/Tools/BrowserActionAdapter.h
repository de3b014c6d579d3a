#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace plumora {

class ApplicationLauncher;
class DesktopBrainLocomotion;

// Where the web searches run.
struct WebSearchHosts
{
    QString web;
    QString video;
};

// The "open_browser_search" tool: opens a site, or a web or video search, in the person's
// browser and asks the companion to perch on it. Main thread.
class BrowserActionAdapter
{
public:
    struct Parts
    {
        ApplicationLauncher& launcher;
        DesktopBrainLocomotion& locomotion;
        WebSearchHosts hosts;
    };

    explicit BrowserActionAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> open(Json parameters);

private:
    QCoro::Task<MacAgentToolResult> openIn(QUrl address, QString browser, QString spokenDestination);

    ApplicationLauncher& m_launcher;
    DesktopBrainLocomotion& m_locomotion;
    WebSearchHosts m_hosts;
};

} // namespace plumora
