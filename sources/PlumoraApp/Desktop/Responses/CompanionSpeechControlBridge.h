#pragma once

#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"

namespace plumora {

class CompanionSpeechController;
class DesktopChatModel;

// Speech as the desktop parts stop and ask about it: the speech part's slot and the chat's
// notch phrase generation. Main thread.
class CompanionSpeechControlBridge final : public CompanionSpeechControl
{
public:
    // Both outlive the adapter.
    struct Parts
    {
        CompanionSpeechController& speech;
        // Whose pending notch phrases go stale.
        DesktopChatModel& chat;
    };
    explicit CompanionSpeechControlBridge(Parts parts) : m_parts(parts) {}

    bool ambientSpeechPlaying() const override;
    bool notchSpeechPlaying() const override;
    void stopCompanionSpeechPlayback(bool restoreVisualState) override;
    void invalidateNotchSpeech() override;

private:
    Parts m_parts;
};

} // namespace plumora
