#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"

namespace plumora {

class CompanionSpeechController;
class DesktopChatModel;
class DesktopResponseController;
class PlacementModel;

// The desktop facts the speech part reads: the placement's running move and the responses'
// thought generation. The nook surface is not built yet, so it is never drawn. Main thread.
class CompanionSpeechSurroundingsBridge final : public CompanionSpeechSurroundings
{
public:
    // Both outlive the adapter.
    CompanionSpeechSurroundingsBridge(const PlacementModel& placement,
                                      const DesktopResponseController& responses)
        : m_placement(placement), m_responses(responses)
    {
    }

    bool shouldRenderActiveNookSurface() const override;
    bool placementTransitionActive() const override;
    std::uint64_t desktopThoughtSpeechGeneration() const override;

private:
    const PlacementModel& m_placement;
    const DesktopResponseController& m_responses;
};

// Speech as the desktop parts stop and ask about it: the speech part's slot and the chat's
// notch phrase generation. The notch's bubbles and presence line have no owner yet, so there
// is nothing to clear. Main thread.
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
    void clearNotchConversationBubbles() override {}
    void clearNotchPresenceMessage() override {}
    void scheduleWakeWordSync() override {}

private:
    CompanionSpeechController& m_speech;
    DesktopChatModel& m_chat;
};

} // namespace plumora
