#include "PlumoraApp/Desktop/Placement/CommunityChatBridges.h"

#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

namespace plumora {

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

QList<PlumoraCommunityChatChannel> CommunityChatDesktopChatBridge::visibleCommunityChatChannels() const
{
    return m_controller.visibleCommunityChatChannels();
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
