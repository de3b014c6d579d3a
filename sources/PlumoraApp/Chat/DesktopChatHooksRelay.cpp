#include "PlumoraApp/Chat/DesktopChatHooksRelay.h"

namespace plumora {

QCoro::Task<>
DesktopChatHooksRelay::speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                                   std::optional<QString> requestPackID,
                                                   bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    if (DesktopChatHooks* hooks = target())
        co_await hooks->speakNotchPhraseIfAvailable(std::move(phrase), requestGeneration,
                                                    std::move(requestPackID),
                                                    marksAmbientSpeechCooldownOnPlaybackStart);
}

bool DesktopChatHooksRelay::shouldRenderActiveNookSurface() const
{
    return target() && target()->shouldRenderActiveNookSurface();
}

void DesktopChatHooksRelay::stopConversationOverlayBeat()
{
    if (target())
        target()->stopConversationOverlayBeat();
}

void DesktopChatHooksRelay::clearDesktopChatToolActivity()
{
    if (target())
        target()->clearDesktopChatToolActivity();
}

bool DesktopChatHooksRelay::desktopIsListening() const
{
    return target() && target()->desktopIsListening();
}

void DesktopChatHooksRelay::disableContinuousSpeechListening()
{
    if (target())
        target()->disableContinuousSpeechListening();
}

QCoro::Task<> DesktopChatHooksRelay::stopSpeechCapture()
{
    if (DesktopChatHooks* hooks = target())
        co_await hooks->stopSpeechCapture();
}

} // namespace plumora
