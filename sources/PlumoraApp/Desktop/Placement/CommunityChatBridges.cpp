#include "PlumoraApp/Desktop/Placement/CommunityChatBridges.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

namespace plumora {

bool CommunityChatMenuBridge::communityChatPresented() const
{
    return m_menu.communityChatPresented();
}

void CommunityChatMenuBridge::setCommunityChatPresented(bool presented)
{
    m_menu.setCommunityChatPresented(presented);
}

void CommunityChatMenuBridge::hideReleaseNotesAndIntegrations()
{
    // The integrations page has no owner yet; its route stays closed until it does.
    m_menu.setReleaseNotesPresented(false);
}

void CommunityChatMenuBridge::presentRegistrationGate(const QString& message, bool revealMenu,
                                                      bool dismissDesktopControls)
{
    m_account.presentRegistrationGate(std::optional<QString>(message), revealMenu, dismissDesktopControls);
}

QString CommunityChatCompanionBridge::companionName() const
{
    return m_parts.desktopChat.companionName();
}

CommunityChatCompanionActivity CommunityChatCompanionBridge::companionActivity() const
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

bool CommunityChatCompanionBridge::companionLivesOnDesktop() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop;
}

void CommunityChatCompanionBridge::presentDesktopMention(const QString& phrase, const QString& status,
                                                         double holdSeconds)
{
    m_parts.desktopChat.appendDesktopChatBubble(DesktopChatBubble::Role::companion, phrase);
    m_parts.responses.triggerDesktopResponse(m_parts.animations.listeningPlayback(), status, phrase,
                                             holdSeconds, false);
}

void CommunityChatAccountBridge::dismissCommunityChat(bool clearMessages)
{
    m_controller.dismissCommunityChat(clearMessages);
}

QCoro::Task<> CommunityChatAccountBridge::syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile)
{
    co_await m_controller.syncCommunityChatProfileIfNeeded(std::move(profile));
}

bool CommunityChatAccountBridge::communityChatPresented() const
{
    return m_controller.communityChatPresented();
}

void CommunityChatAccountBridge::setCommunityChatStatusMessage(const QString& message)
{
    m_state.setCommunityChatStatusMessage(message);
}

void CommunityChatAccountBridge::startCommunityChatMonitoring(bool forceRestart)
{
    m_controller.startCommunityChatMonitoring(forceRestart);
}

void CommunityChatAccountBridge::refreshCurrentUserCommunityChatMessages()
{
    m_controller.refreshCurrentUserCommunityChatMessages();
}

void CommunityChatAccountBridge::clearSynchronizedCommunityChatProfileSnapshot()
{
    m_controller.clearSynchronizedCommunityChatProfileSnapshot();
}

void CommunityChatAccountBridge::clearCommunityChatDraft()
{
    m_state.setCommunityChatDraft(QString());
}

QList<PlumoraCommunityChatMessage>
CommunityChatDesktopChatBridge::communityChatMessages(PlumoraCommunityChatChannel channel) const
{
    const auto& lists = m_state.communityChatMessagesByChannel();
    const auto found = lists.find(channel);
    return found == lists.end() ? QList<PlumoraCommunityChatMessage>() : found->second;
}

QString CommunityChatDesktopChatBridge::communityChatDraft() const
{
    return m_state.communityChatDraft();
}

void CommunityChatDesktopChatBridge::setCommunityChatDraft(const QString& draft)
{
    m_state.setCommunityChatDraft(draft);
}

bool CommunityChatDesktopChatBridge::communityChatSending() const
{
    return m_state.communityChatSending();
}

bool CommunityChatDesktopChatBridge::isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const
{
    return m_state.isCommunityChatChannelEnabled(channel);
}

void CommunityChatDesktopChatBridge::selectCommunityChatChannel(PlumoraCommunityChatChannel channel)
{
    m_controller.selectCommunityChatChannel(channel);
}

QCoro::Task<> CommunityChatDesktopChatBridge::submitCommunityChatMessage()
{
    co_await m_controller.submitCommunityChatMessage();
}

} // namespace plumora
