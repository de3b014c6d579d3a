#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/DesktopChatBubble.h"

#include <vector>

namespace plumora {

// What the open conversation looks like to the chat model and to the desktop transcript. The
// caller stores modelHistory as the conversation history and displayBubbles as the bubbles.
struct ChatProjections
{
    // At most the last 20 lines, user and assistant turns only.
    std::vector<CompanionChatTurn> modelHistory;
    // At most the last 12 lines.
    std::vector<DesktopChatBubble> displayBubbles;

    static ChatProjections empty() { return {}; }
    bool operator==(const ChatProjections&) const = default;
};

} // namespace plumora
