#include "PlumoraApp/Desktop/Interaction/DesktopVoicePushToTalk.h"

#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"

namespace plumora {

QCoro::Task<> DesktopVoicePushToTalk::toggleVoiceSessionSpeechInput()
{
    QCoro::Task<> toggling = m_interaction.toggleSpeechInput(SpeechCaptureFocusSurface::overlay,
                                                             SpeechCapturePresentation::voiceSession);
    co_await std::move(toggling);
}

} // namespace plumora
