#include "PlumoraApp/Companion/CompanionConversationFlagsBridge.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionVoiceInputPorts.h"

namespace plumora {

bool CompanionConversationFlagsBridge::realtimeVoiceSessionActive() const
{
    return m_voice && m_voice->realtimeVoiceSessionActive();
}

bool CompanionConversationFlagsBridge::desktopConversationPending() const
{
    return m_chat.desktopConversationPending();
}

void CompanionConversationFlagsBridge::setDesktopConversationPending(bool pending)
{
    m_chat.setDesktopConversationPending(pending);
}

bool CompanionConversationFlagsBridge::desktopIsListening() const
{
    return m_voice && m_voice->desktopIsListening();
}

} // namespace plumora
