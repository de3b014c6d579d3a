#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The desktop chat's steps on the speech, the conversation beat, the chat turn and speech input
// as the chat model holds them from its construction on. Those parts are built long after the
// model, from it: the companion's composition makes the relay first and hands it to the model,
// and the chat turn's composition joins its steps for their lifetime (Joined). Until they join,
// and after they leave, nothing listens and nothing is spoken or stopped. Main thread.
class DesktopChatHooksRelay final : public DesktopChatHooks, public JoinedRelay<DesktopChatHooks>
{
public:
    QCoro::Task<> speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                              std::optional<QString> requestPackID,
                                              bool marksAmbientSpeechCooldownOnPlaybackStart) override;
    bool shouldRenderActiveNookSurface() const override;
    void stopConversationOverlayBeat() override;
    void clearDesktopChatToolActivity() override;
    bool desktopIsListening() const override;
    void disableContinuousSpeechListening() override;
    QCoro::Task<> stopSpeechCapture() override;
};

} // namespace plumora
