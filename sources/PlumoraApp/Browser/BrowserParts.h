#pragma once

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Browser/BrowserReportWindowController.h"
#include "PlumoraApp/Browser/BrowserWebModule.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"

#include <memory>

namespace plumora {

struct AppFoundationParts;
struct AppModelEnvironment;
class BackendClientSet;

// The browser workspace: its model (tabs, chat, the run's status), the workspace window over Qt
// WebEngine that shows it (WebEngine's module loaded when the window is first made), the report
// window of a finished run, and the agent's session.
class BrowserParts
{
public:
    struct Needs
    {
        static Needs from(const AppFoundationParts& foundation);
        const AppModelEnvironment& env;
        // The language model's client comes from here.
        const BackendClientSet& backendClients;
    };

    explicit BrowserParts(const Needs& needs);
    ~BrowserParts();

    BrowserParts(const BrowserParts&) = delete;
    BrowserParts& operator=(const BrowserParts&) = delete;

    std::unique_ptr<BrowserWorkspaceModel> workspace;
    std::unique_ptr<BrowserWebModule> webModule;
    // The tray's developer entry reaches it.
    std::unique_ptr<BrowserWorkspaceWindowController> workspaceWindow;
    std::unique_ptr<BrowserReportWindowController> reportWindow;
    // The agent's runs: the browse_web tool, the desktop dot, the chat's run chip and the
    // workspace sidebar start, stop and show them.
    std::unique_ptr<BrowserAgentSession> session;
};

} // namespace plumora
