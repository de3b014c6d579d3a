#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"

namespace plumora {

class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;

// The figure's conversation animation and the companion's speech.
class ChatTurnHostBridge final : public ChatTurnHost
{
public:
    struct Parts
    {
        CompanionAnimationParts& animation;
        CompanionAnimationResolution& resolution;
        CompanionPlaybackModel& playback;
        CompanionSpeechController& speech;
    };
    explicit ChatTurnHostBridge(Parts parts) : m_parts(parts) {}

    QCoro::Task<bool> speakCompanionResponseIfAvailable(QString text, std::uint64_t requestGeneration,
                                                        std::optional<QString> requestPackID,
                                                        CompanionAnimationPlayback basePlayback,
                                                        CompanionConversationState state,
                                                        std::function<void()> onPlaybackFinished) override;
    void stopCompanionSpeechPlayback(bool restoreVisualState) override;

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
