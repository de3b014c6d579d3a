#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

namespace plumora {

class DesktopChatModel;

// The conversation flags the animation parts read and the beat preview writes: the pending reply
// of the desktop chat. No realtime voice conversation runs and no listening is reported here, so
// both answer false. Main thread.
class CompanionConversationFlagsBridge final : public CompanionConversationFlags
{
public:
    // `chat` outlives the adapter.
    explicit CompanionConversationFlagsBridge(DesktopChatModel& chat) : m_chat(chat) {}

    bool realtimeVoiceSessionActive() const override { return false; }
    bool desktopConversationPending() const override;
    void setDesktopConversationPending(bool pending) override;
    bool desktopIsListening() const override { return false; }

private:
    DesktopChatModel& m_chat;
};

} // namespace plumora
