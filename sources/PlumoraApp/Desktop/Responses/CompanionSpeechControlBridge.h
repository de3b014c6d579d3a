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
    CompanionSpeechControlBridge(CompanionSpeechController& speech, DesktopChatModel& chat)
        : m_speech(speech), m_chat(chat)
    {
    }

    bool ambientSpeechPlaying() const override;
    bool notchSpeechPlaying() const override;
    void stopCompanionSpeechPlayback(bool restoreVisualState) override;
    void invalidateNotchSpeech() override;

private:
    CompanionSpeechController& m_speech;
    DesktopChatModel& m_chat;
};

} // namespace plumora
