#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"

namespace plumora {

class CompanionConversationBeats;
class CompanionSpeechController;
class DesktopChatTurnController;
class SpeechCaptureSession;

// The desktop chat's steps on the parts that own them: notch phrases on the companion's speech,
// the conversation beat on the figure, the tool activity on the turn, speech input on the
// capture session.
class DesktopChatHooksBridge final : public DesktopChatHooks
{
public:
    struct Parts
    {
        CompanionSpeechController& speech;
        CompanionConversationBeats& beats;
        DesktopChatTurnController& turn;
        SpeechCaptureSession& capture;
    };
    explicit DesktopChatHooksBridge(Parts parts) : m_parts(parts) {}

    QCoro::Task<> speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                              std::optional<QString> requestPackID,
                                              bool marksAmbientSpeechCooldownOnPlaybackStart) override;
    bool shouldRenderActiveNookSurface() const override;
    void stopConversationOverlayBeat() override;
    void clearDesktopChatToolActivity() override;
    bool desktopIsListening() const override;
    void disableContinuousSpeechListening() override;
    QCoro::Task<> stopSpeechCapture() override;

private:
    Parts m_parts;
};

} // namespace plumora
