#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <QString>

namespace plumora {

// What a client tool that ran well counts for in the day's missions; the progression above this
// library implements it.
class ChatToolMissionRecorder
{
public:
    virtual ~ChatToolMissionRecorder();
    // A tool of a chat or voice reply answered with `ok` true.
    virtual void recordToolSucceeded(const QString& toolName, const MacAgentToolResult& result) = 0;
};

} // namespace plumora
