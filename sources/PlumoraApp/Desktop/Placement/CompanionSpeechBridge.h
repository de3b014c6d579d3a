#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"

namespace plumora {

class AccessModel;
class CompanionSpeechController;
class DesktopStageModel;
class DesktopChatModel;
class DesktopResponseController;
class PlacementModel;

// The desktop facts the speech part reads: the placement's running move and the responses'
// thought generation. The nook surface is not built yet, so it is never drawn. Main thread.
class CompanionSpeechSurroundingsBridge final : public CompanionSpeechSurroundings
{
public:
    // Both outlive the adapter.
    CompanionSpeechSurroundingsBridge(const PlacementModel& placement, DesktopResponseController& responses)
        : m_placement(placement), m_responses(responses)
    {
    }

    bool shouldRenderActiveNookSurface() const override;
    bool placementTransitionActive() const override;
    std::uint64_t desktopThoughtSpeechGeneration() const override;
    void invalidateDesktopThoughtSpeech() override;

private:
    const PlacementModel& m_placement;
    DesktopResponseController& m_responses;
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

// The voice settings' sign-in gate: the access part's verdict, and the account part's sheet
// through the desktop's registration gate once it is handed in. Main thread.
class CompanionVoiceOutputGateBridge final : public CompanionVoiceOutputGate
{
public:
    // Both outlive the adapter.
    CompanionVoiceOutputGateBridge(const AccessModel& access, DesktopStageModel& stage)
        : m_access(access), m_stage(stage)
    {
    }

    bool companionFeaturesUnlocked() const override;
    void presentRegistrationGate(const QString& message) override;

private:
    const AccessModel& m_access;
    DesktopStageModel& m_stage;
};

} // namespace plumora
