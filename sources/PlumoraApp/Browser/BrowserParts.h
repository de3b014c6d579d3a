#pragma once

#include "PlumoraApp/Browser/BrowserReportWindowController.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;

// The browser workspace: its model (tabs, chat, the run's status), the workspace window over Qt
// WebEngine that shows it, and the report window of a finished run.
class BrowserParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
    };

    explicit BrowserParts(const Needs& needs);
    ~BrowserParts();

    BrowserParts(const BrowserParts&) = delete;
    BrowserParts& operator=(const BrowserParts&) = delete;

    std::unique_ptr<BrowserWorkspaceModel> workspace;
    // The tray's developer entry reaches it.
    std::unique_ptr<BrowserWorkspaceWindowController> workspaceWindow;
    std::unique_ptr<BrowserReportWindowController> reportWindow;
};

} // namespace plumora
