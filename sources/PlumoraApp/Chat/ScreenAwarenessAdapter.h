#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class CompanionConversationService;
class ScreenContextCapture;

// The "read_screen" tool: takes a picture of the screen and puts the question, with the picture,
// to the chat model through a conversation service of its own; the answer comes back as the
// tool's spoken summary. Main thread.
class ScreenAwarenessAdapter
{
public:
    static constexpr auto defaultQuestion = "What is on my screen?";

    // `capture` is none where the program has no screen capture: every read then finds no screen.
    ScreenAwarenessAdapter(std::optional<MacAgentToolExecutionContext> context,
                           CompanionConversationService& conversationService, ScreenContextCapture* capture);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> read(Json arguments);

private:
    std::optional<MacAgentToolExecutionContext> m_context;
    CompanionConversationService& m_conversationService;
    ScreenContextCapture* m_capture;
};

} // namespace plumora
