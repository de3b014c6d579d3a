#include "PlumoraApp/Desktop/Interaction/CompanionSuppressionHooksBridge.h"

#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"

namespace plumora {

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
