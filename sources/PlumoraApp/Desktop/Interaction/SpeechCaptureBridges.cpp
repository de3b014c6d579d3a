#include "PlumoraApp/Desktop/Interaction/SpeechCaptureBridges.h"

#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

void SpeechCaptureDesktopBridge::setDesktopPresenceMessage(const QString& message)
{
    m_stage.setDesktopPresenceMessage(message);
}

void SpeechCaptureDesktopBridge::endVoiceSessionCapture()
{
    m_turn.setVoiceSessionCapture(VoiceSessionCapture::off);
}

void CompanionSuppressionHooksBridge::dismissCompanionSelectorImmediately()
{
    m_activation.dismissCompanionSelectorImmediately();
}

QCoro::Task<> CompanionSuppressionHooksBridge::stopSpeechCapture(bool requestFocusOnStop,
                                                                 bool announceCapture)
{
    co_await m_capture.stopSpeechCapture(requestFocusOnStop, announceCapture);
}

} // namespace plumora
