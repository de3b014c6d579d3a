#include "PlumoraApp/Desktop/Chat/DesktopChatModelSteps.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

QCoro::Task<>
DesktopChatModelSteps::speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                                   std::optional<QString> requestPackID,
                                                   bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    co_await m_parts.speech.speakNotchPhraseIfAvailable(std::move(phrase), requestGeneration,
                                                        std::move(requestPackID),
                                                        marksAmbientSpeechCooldownOnPlaybackStart);
}

bool DesktopChatModelSteps::shouldRenderActiveNookSurface() const
{
    return m_parts.speech.placement().shouldRenderActiveNookSurface();
}

void DesktopChatModelSteps::stopConversationOverlayBeat()
{
    m_parts.beats.stopConversationOverlayBeat();
}

void DesktopChatModelSteps::clearDesktopChatToolActivity()
{
    m_parts.turn.toolActivity().clear();
}

bool DesktopChatModelSteps::desktopIsListening() const
{
    return m_parts.capture.desktopIsListening();
}

void DesktopChatModelSteps::disableContinuousSpeechListening()
{
    m_parts.capture.disableContinuousSpeechListening();
}

QCoro::Task<> DesktopChatModelSteps::stopSpeechCapture()
{
    // What was heard is already in the draft; the text itself is not needed here.
    co_await m_parts.capture.stopSpeechCapture(true, true);
}

} // namespace plumora
