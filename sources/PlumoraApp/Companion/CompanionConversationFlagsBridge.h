#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

namespace plumora {

class CompanionVoiceInputState;
class DesktopChatModel;

// The conversation flags the animation parts read and the beat preview writes: the pending reply
// of the desktop chat, and the voice input's session and listening through its narrow interface
// once it exists. Main thread.
class CompanionConversationFlagsBridge final : public CompanionConversationFlags
{
public:
    // `chat` outlives the adapter.
    explicit CompanionConversationFlagsBridge(DesktopChatModel& chat) : m_chat(chat) {}

    void setVoiceInput(const CompanionVoiceInputState* voice) { m_voice = voice; }

    bool realtimeVoiceSessionActive() const override;
    bool desktopConversationPending() const override;
    void setDesktopConversationPending(bool pending) override;
    bool desktopIsListening() const override;

private:
    DesktopChatModel& m_chat;
    const CompanionVoiceInputState* m_voice = nullptr;
};

} // namespace plumora
