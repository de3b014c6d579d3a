#include "PlumoraApp/Menu/Pages/Friends/FriendsFooterModel.h"

#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"

namespace plumora {

FriendsFooterModel::FriendsFooterModel(Parts parts, QObject* parent)
    : QObject(parent), m_communityChat(parts.communityChat), m_friends(parts.friends)
{
    // The state says so whenever a room's visibility changes with the flags.
    connect(&m_communityChat, &CommunityChatStateModel::selectedCommunityChatMessagesChanged, this,
            &FriendsFooterModel::tilesChanged);
}

bool FriendsFooterModel::globalChatShown() const
{
    return m_communityChat.isCommunityChatChannelVisible(PlumoraCommunityChatChannel::general);
}

bool FriendsFooterModel::supportShown() const
{
    return m_communityChat.isCommunityChatChannelVisible(PlumoraCommunityChatChannel::support);
}

void FriendsFooterModel::openCommunityChat(const QString& channel)
{
    m_friends.openCommunityChat(channel);
}

} // namespace plumora
