#pragma once

namespace plumora {

// The tray's way to the browser workspace window. The workspace's window controller implements it.
class BrowserWorkspaceEntry
{
public:
    virtual ~BrowserWorkspaceEntry() = default;

    // Offered in developer mode: outside it the window opens only for an agent's run.
    virtual bool browserWorkspaceEntryOffered() const = 0;
    virtual void showBrowserWorkspace() = 0;
};

} // namespace plumora
