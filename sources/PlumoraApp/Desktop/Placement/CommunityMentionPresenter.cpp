#include "PlumoraApp/Desktop/Placement/CommunityMentionPresenter.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

namespace plumora {

QString CommunityMentionPresenter::companionName() const
{
    return m_parts.desktopChat.companionName();
}

CommunityChatCompanionActivity CommunityMentionPresenter::companionActivity() const
{
    return {.placementTransitionRunning = m_parts.placement.placementTransition().has_value(),
            .reminderQueued = m_parts.scene.state().queuedReminder.has_value(),
            .conversationPending = m_parts.desktopChat.desktopConversationPending(),
            .listening = m_parts.recognizer && m_parts.recognizer->isListening(),
            .dragging = m_parts.stage.desktopIsDragging(),
            .airborne = m_parts.stage.desktopIsAirborne(),
            .speaking = m_parts.speech.desktopIsSpeaking() || m_parts.speech.notchIsSpeaking() ||
                        (m_parts.speechPlayback && m_parts.speechPlayback->isAudioPlaying())};
}

bool CommunityMentionPresenter::companionLivesOnDesktop() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop;
}

void CommunityMentionPresenter::presentDesktopMention(const QString& phrase, const QString& status,
                                                      double holdSeconds)
{
    m_parts.desktopChat.appendDesktopChatBubble(DesktopChatBubble::Role::companion, phrase);
    m_parts.responses.triggerDesktopResponse(m_parts.animations.listeningPlayback(), status, phrase,
                                             holdSeconds, false);
}

} // namespace plumora
