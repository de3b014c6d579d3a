#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"

namespace plumora {

bool ChatTurnQuestKnockRelay::canPresentToday()
{
    return target() && target()->canPresentToday();
}

void ChatTurnQuestKnockRelay::noteInteraction()
{
    if (target())
        target()->noteInteraction();
}

bool ChatTurnRealtimeVoiceRelay::realtimeVoiceSessionActive() const
{
    return target() && target()->realtimeVoiceSessionActive();
}

std::optional<QString> ChatTurnOnboardingSeedRelay::seededChatPrompt() const
{
    return target() ? target()->seededChatPrompt() : std::nullopt;
}

QSet<QString> ChatTurnIntegrationsRelay::allowedComposioToolNames()
{
    return target() ? target()->allowedComposioToolNames() : QSet<QString>();
}

QCoro::Task<> ChatTurnListeningRelay::startSpeechListening(SpeechCaptureFocusSurface surface)
{
    if (ChatTurnListening* listening = target())
        co_await listening->startSpeechListening(surface);
}

} // namespace plumora
