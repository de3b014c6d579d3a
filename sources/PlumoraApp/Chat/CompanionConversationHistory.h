#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"

#include <vector>

namespace plumora {

// A loaded conversation as the chat model is sent it: the recent turns, oldest first.
struct CompanionConversationHistory
{
    std::vector<CompanionChatTurn> turns;

    bool operator==(const CompanionConversationHistory&) const = default;
};

} // namespace plumora
