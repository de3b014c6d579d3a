#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The speech, the conversation beat, the chat turn and speech input as the chat model holds them
// from its construction on. Each owner is built long after the model, over it: the companion's
// composition makes the relays first and hands them to the model, and the composition that builds
// each owner joins its relay for its lifetime (Joined). Until one joins, and after it leaves,
// nothing listens and nothing is spoken or stopped. Main thread.

class DesktopChatNotchSpeakerRelay final : public DesktopChatNotchSpeaker,
                                           public JoinedRelay<DesktopChatNotchSpeaker>
{
public:
    bool notchPhraseWithheld() const override;
    QCoro::Task<> speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                              std::optional<QString> requestPackID,
                                              bool marksAmbientSpeechCooldownOnPlaybackStart) override;
};

class DesktopChatConversationBeatRelay final : public DesktopChatConversationBeat,
                                               public JoinedRelay<DesktopChatConversationBeat>
{
public:
    void endChatConversationBeat() override;
};

class DesktopChatTurnToolsRelay final : public DesktopChatTurnTools, public JoinedRelay<DesktopChatTurnTools>
{
public:
    void clearDesktopChatToolActivity() override;
};

class DesktopChatSpeechCaptureRelay final : public DesktopChatSpeechCapture,
                                            public JoinedRelay<DesktopChatSpeechCapture>
{
public:
    bool desktopIsListening() const override;
    void disableContinuousSpeechListening() override;
    QCoro::Task<> stopCaptureIntoChatField() override;
};

// The neighbours the chat model reads at each call; the companion's composition holds them.
struct DesktopChatModelNeighbours
{
    DesktopChatNotchSpeakerRelay notch;
    DesktopChatConversationBeatRelay beat;
    DesktopChatTurnToolsRelay tools;
    DesktopChatSpeechCaptureRelay capture;
};

} // namespace plumora
