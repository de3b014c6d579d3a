#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"

namespace plumora {

class CompanionConversationBeats;
class CompanionSpeechController;
class DesktopChatTurnController;
class SpeechCaptureSession;

// What the desktop chat model asks for once its composer collapses or its conversation ends,
// carried out on the parts that own each step: the notch phrase on the companion's speech (not
// while the companion's room is drawn under the notch), the conversation beat on the figure, the
// tool line on the turn, and speech input stopped with the chat field focused and what was heard
// announced.
class DesktopChatModelSteps final : public DesktopChatHooks
{
public:
    struct Parts
    {
        CompanionSpeechController& speech;
        CompanionConversationBeats& beats;
        DesktopChatTurnController& turn;
        SpeechCaptureSession& capture;
    };
    explicit DesktopChatModelSteps(Parts parts) : m_parts(parts) {}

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
