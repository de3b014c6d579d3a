#include "PlumoraApp/Companion/CompanionConversationFlagsBridge.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

namespace plumora {

bool CompanionConversationFlagsBridge::desktopConversationPending() const
{
    return m_chat.desktopConversationPending();
}

void CompanionConversationFlagsBridge::setDesktopConversationPending(bool pending)
{
    m_chat.setDesktopConversationPending(pending);
}

} // namespace plumora
