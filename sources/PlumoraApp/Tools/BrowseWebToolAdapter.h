#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

namespace plumora {

class BrowserAgentSession;

// "browse_web": hands a web task to the browser agent, which works on it in the background and
// reports back in the chat; the model is told at once that the work has begun. Main thread.
class BrowseWebToolAdapter
{
public:
    explicit BrowseWebToolAdapter(BrowserAgentSession& session) : m_session(session) {}

    MacAgentToolResult execute(const Json& parameters);

private:
    BrowserAgentSession& m_session;
};

} // namespace plumora
