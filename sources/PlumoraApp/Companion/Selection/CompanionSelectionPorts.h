#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class CompanionPack;
// The conversation history the chat session keeps; defined by the chat session.
struct CompanionConversationHistory;

// A conversation as the chat session loads it.
struct CompanionLoadedTranscript
{
    std::shared_ptr<const CompanionConversationHistory> history;
    std::vector<DesktopChatBubble> bubbles;
};

// The stored conversations of each user and companion (the chat session).
class CompanionTranscriptSource
{
public:
    virtual ~CompanionTranscriptSource();
    // Writes the messages still waiting to be stored. Never throws.
    virtual QCoro::Task<> flushPendingAppends() = 0;
    // The stored conversation of the user with the companion; none where no conversations are
    // kept, which leaves the running one and its bubbles as they are. Never throws.
    virtual QCoro::Task<std::optional<CompanionLoadedTranscript>> loadMessages(QString userKey,
                                                                               QString companionID) = 0;
    // Takes the loaded history as the running conversation, then replays the voice turns that
    // waited for it.
    virtual void applyConversationHistory(std::shared_ptr<const CompanionConversationHistory> history) = 0;
    // No user or no companion: no conversation.
    virtual void clearRuntimeState() = 0;
};

} // namespace plumora
