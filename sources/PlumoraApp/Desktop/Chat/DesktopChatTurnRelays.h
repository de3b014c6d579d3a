#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The parts built above the chat turn as the turn holds them from its construction on: the
// turn's composition makes these relays first and hands them in, and the quest knock, the voice
// conversation, the onboarding, the tools and hands-free listening each join theirs for their
// lifetime (Joined). Until one joins, and after it leaves, its steps are skipped: no knock
// follows a reply, no voice conversation is on, nothing is seeded, no integration tool is
// offered, a turn never listens again. Main thread.
class ChatTurnQuestKnockRelay final : public ChatTurnQuestKnock, public JoinedRelay<ChatTurnQuestKnock>
{
public:
    bool canPresentToday() override;
    void noteInteraction() override;
};

class ChatTurnRealtimeVoiceRelay final : public ChatTurnRealtimeVoice,
                                         public JoinedRelay<ChatTurnRealtimeVoice>
{
public:
    bool realtimeVoiceSessionActive() const override;
};

class ChatTurnOnboardingSeedRelay final : public ChatTurnOnboardingSeed,
                                          public JoinedRelay<ChatTurnOnboardingSeed>
{
public:
    std::optional<QString> seededChatPrompt() const override;
};

class ChatTurnIntegrationsRelay final : public ChatTurnIntegrations, public JoinedRelay<ChatTurnIntegrations>
{
public:
    QSet<QString> allowedComposioToolNames() override;
};

class ChatTurnListeningRelay final : public ChatTurnListening, public JoinedRelay<ChatTurnListening>
{
public:
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) override;
};

} // namespace plumora
