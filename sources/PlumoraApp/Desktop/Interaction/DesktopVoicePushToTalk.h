#pragma once

#include "PlumoraApp/Voice/VoicePushToTalk.h"

namespace plumora {

class DesktopInteractionController;

// The voice chord's listening for a companion without a voice: the desktop chat's hands-free
// speech input on the overlay, shown as a voice session.
class DesktopVoicePushToTalk final : public VoicePushToTalk
{
public:
    explicit DesktopVoicePushToTalk(DesktopInteractionController& interaction) : m_interaction(interaction) {}

    QCoro::Task<> toggleVoiceSessionSpeechInput() override;

private:
    DesktopInteractionController& m_interaction;
};

} // namespace plumora
