#include "PlumoraApp/Desktop/Placement/CommunityChatBridges.h"

#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

namespace plumora {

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
