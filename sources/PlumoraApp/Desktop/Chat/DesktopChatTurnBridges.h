#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"

namespace plumora {

class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;

// The figure's conversation animation.
class ChatTurnHostBridge final : public ChatTurnHost
{
public:
    struct Parts
    {
        CompanionAnimationParts& animation;
        CompanionAnimationResolution& resolution;
        CompanionPlaybackModel& playback;
    };
    explicit ChatTurnHostBridge(Parts parts) : m_parts(parts) {}

    CompanionAnimationPlayback speakingPlayback() override;
    CompanionAnimationPlayback chatReactionPlayback(const QString& userMessage,
                                                    const QString& companionResponse) override;
    void startSilentDesktopConversationTalkingBeat(const QString& response,
                                                   CompanionConversationState state) override;
    void stopThinkingConversationBeat() override;
    void playDeferredThinkingAnimation() override;
    bool conversationBaseIsExternallyOwned() const override;
    bool currentActivityWindsDownForConversationReply() const override;

private:
    Parts m_parts;
};

} // namespace plumora
