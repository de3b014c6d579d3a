#include "PlumoraApp/Desktop/Chat/DesktopChatHooksBridge.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

QCoro::Task<>
DesktopChatHooksBridge::speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                                    std::optional<QString> requestPackID,
                                                    bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    co_await m_parts.speech.speakNotchPhraseIfAvailable(std::move(phrase), requestGeneration,
                                                        std::move(requestPackID),
                                                        marksAmbientSpeechCooldownOnPlaybackStart);
}

bool DesktopChatHooksBridge::shouldRenderActiveNookSurface() const
{
    return m_parts.speech.placement().shouldRenderActiveNookSurface();
}

void DesktopChatHooksBridge::stopConversationOverlayBeat()
{
    m_parts.beats.stopConversationOverlayBeat();
}

void DesktopChatHooksBridge::clearDesktopChatToolActivity()
{
    m_parts.turn.toolActivity().clear();
}

bool DesktopChatHooksBridge::desktopIsListening() const
{
    return m_parts.capture.desktopIsListening();
}

void DesktopChatHooksBridge::disableContinuousSpeechListening()
{
    m_parts.capture.disableContinuousSpeechListening();
}

QCoro::Task<> DesktopChatHooksBridge::stopSpeechCapture()
{
    // What was heard is already in the draft; the text itself is not needed here.
    co_await m_parts.capture.stopSpeechCapture(true, true);
}

} // namespace plumora
