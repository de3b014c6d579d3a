#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorPorts.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

class CompanionActivation;
class DesktopChatTurnController;
class DesktopStageModel;

// The capture's bubble is the stage's, its voice-session capture the chat turn's.
class SpeechCaptureDesktopBridge final : public SpeechCaptureDesktop
{
public:
    // Both outlive the adapter.
    SpeechCaptureDesktopBridge(DesktopStageModel& stage, DesktopChatTurnController& turn)
        : m_stage(stage), m_turn(turn)
    {
    }
    void setDesktopPresenceMessage(const QString& message) override;
    void endVoiceSessionCapture() override;

private:
    DesktopStageModel& m_stage;
    DesktopChatTurnController& m_turn;
};

// Hiding the companion on sensitive content closes the selector at once and ends dictation.
class CompanionSuppressionHooksBridge final : public DesktopContextSuppressionHooks
{
public:
    // Both outlive the adapter.
    CompanionSuppressionHooksBridge(CompanionActivation& activation, SpeechCaptureSession& capture)
        : m_activation(activation), m_capture(capture)
    {
    }
    void dismissCompanionSelectorImmediately() override;
    bool desktopIsListening() const override { return m_capture.desktopIsListening(); }
    QCoro::Task<> stopSpeechCapture(bool requestFocusOnStop, bool announceCapture) override;

private:
    CompanionActivation& m_activation;
    SpeechCaptureSession& m_capture;
};

} // namespace plumora
