#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorPorts.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

class CompanionActivation;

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
