#pragma once

#include <QString>

namespace plumora {

// One turn of the conversation as the chat model sees it.
struct CompanionChatTurn
{
    // "user" or "assistant".
    QString role;
    QString content;

    bool operator==(const CompanionChatTurn&) const = default;
};

} // namespace plumora
