#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"

namespace plumora {

QCoro::Task<> DesktopInteractionController::toggleSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                                              SpeechCapturePresentation presentation)
{
    if (m_speechInput)
        co_await m_speechInput->toggleSpeechInput(focusSurface, presentation);
}

QCoro::Task<> DesktopInteractionController::startSpeechListening(SpeechCaptureFocusSurface focusSurface)
{
    if (m_speechInput)
        co_await m_speechInput->startSpeechListening(focusSurface);
}

QCoro::Task<> DesktopInteractionController::suspendSpeechCaptureForInactiveAppIfNeeded()
{
    if (m_speechInput)
        co_await m_speechInput->suspendSpeechCaptureForInactiveAppIfNeeded();
}

QCoro::Task<> DesktopInteractionController::resumeSpeechCaptureAfterAppBecomesActiveIfNeeded()
{
    if (m_speechInput)
        co_await m_speechInput->resumeSpeechCaptureAfterAppBecomesActiveIfNeeded();
}

bool DesktopInteractionController::desktopSpeechCapturePaused() const
{
    return m_speechInput && m_speechInput->desktopSpeechCapturePaused();
}

} // namespace plumora
