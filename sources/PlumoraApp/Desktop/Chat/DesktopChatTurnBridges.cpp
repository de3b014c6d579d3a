#include "PlumoraApp/Desktop/Chat/DesktopChatTurnBridges.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"

namespace plumora {

CompanionAnimationPlayback ChatTurnHostBridge::speakingPlayback()
{
    return m_parts.resolution.speakingPlayback();
}

CompanionAnimationPlayback ChatTurnHostBridge::chatReactionPlayback(const QString& userMessage,
                                                                    const QString& companionResponse)
{
    return m_parts.animation.reactions()->chatReactionPlayback(userMessage, companionResponse);
}

void ChatTurnHostBridge::startSilentDesktopConversationTalkingBeat(const QString& response,
                                                                   CompanionConversationState state)
{
    m_parts.animation.conversation()->startSilentDesktopConversationTalkingBeat(response, state, false);
}

void ChatTurnHostBridge::stopThinkingConversationBeat()
{
    m_parts.animation.conversation()->stopConversationOverlayBeat(CompanionConversationState::thinking);
}

void ChatTurnHostBridge::playDeferredThinkingAnimation()
{
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    CompanionDesktopActivityQueries& activities = *m_parts.animation.activities();
    // A pose that must first end (a wind-down, an exit phase, a seat to stand up from) is left
    // alone, as is a figure another feature performs with.
    if (beats.conversationBaseIsExternallyOwned() ||
        beats.startConversationOverlayBeat(CompanionConversationState::thinking, std::nullopt) ||
        activities.currentDesktopBaseIsPhasedActivityWindDown())
        return;
    if (const auto activity = activities.currentDesktopPhasedActivityDescriptor();
        activity && activity->phase3)
        return;
    if (activities.currentDesktopSitStandUpAnimationName())
        return;
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.thinkingPlayback(false), true);
}

bool ChatTurnHostBridge::conversationBaseIsExternallyOwned() const
{
    return m_parts.animation.conversation()->conversationBaseIsExternallyOwned();
}

bool ChatTurnHostBridge::currentActivityWindsDownForConversationReply() const
{
    CompanionDesktopActivityQueries& activities = *m_parts.animation.activities();
    const auto activity = activities.currentDesktopPhasedActivityDescriptor();
    return activity && activities.desktopActivityWindsDownForConversationReply(*activity);
}

} // namespace plumora
