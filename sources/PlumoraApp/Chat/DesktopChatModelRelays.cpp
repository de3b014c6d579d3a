#include "PlumoraApp/Chat/DesktopChatModelRelays.h"

namespace plumora {

bool DesktopChatNotchSpeakerRelay::notchPhraseWithheld() const
{
    return target() && target()->notchPhraseWithheld();
}

QCoro::Task<>
DesktopChatNotchSpeakerRelay::speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                                          std::optional<QString> requestPackID,
                                                          bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    if (DesktopChatNotchSpeaker* speaker = target())
        co_await speaker->speakNotchPhraseIfAvailable(std::move(phrase), requestGeneration,
                                                      std::move(requestPackID),
                                                      marksAmbientSpeechCooldownOnPlaybackStart);
}

void DesktopChatConversationBeatRelay::endChatConversationBeat()
{
    if (target())
        target()->endChatConversationBeat();
}

void DesktopChatTurnToolsRelay::clearDesktopChatToolActivity()
{
    if (target())
        target()->clearDesktopChatToolActivity();
}

bool DesktopChatSpeechCaptureRelay::desktopIsListening() const
{
    return target() && target()->desktopIsListening();
}

void DesktopChatSpeechCaptureRelay::disableContinuousSpeechListening()
{
    if (target())
        target()->disableContinuousSpeechListening();
}

QCoro::Task<> DesktopChatSpeechCaptureRelay::stopCaptureIntoChatField()
{
    if (DesktopChatSpeechCapture* capture = target())
        co_await capture->stopCaptureIntoChatField();
}

} // namespace plumora
