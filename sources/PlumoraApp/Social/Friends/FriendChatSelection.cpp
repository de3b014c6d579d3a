#include "PlumoraApp/Social/Friends/FriendChatSelection.h"

namespace plumora {

FriendChatSelection::FriendChatSelection(QObject* parent) : QObject(parent) {}

void FriendChatSelection::setPanelShowsFriendsTab(bool shows)
{
    if (shows == m_panelShowsFriendsTab)
        return;
    m_panelShowsFriendsTab = shows;
    Q_EMIT visibilityChanged();
}

void FriendChatSelection::setExpandedDesktopChatFriendID(const std::optional<QString>& friendID)
{
    if (friendID == m_expandedDesktopChatFriendID)
        return;
    m_expandedDesktopChatFriendID = friendID;
    Q_EMIT visibilityChanged();
}

void FriendChatSelection::setSelectedFriendChatID(const std::optional<QString>& friendID)
{
    if (friendID == m_selectedFriendChatID)
        return;
    m_selectedFriendChatID = friendID;
    Q_EMIT selectedFriendChatIDChanged();
}

void FriendChatSelection::setFriendChatDraft(const QString& draft)
{
    if (draft == m_friendChatDraft)
        return;
    m_friendChatDraft = draft;
    Q_EMIT friendChatDraftChanged();
}

void FriendChatSelection::bumpFocusToken()
{
    ++m_friendsChatFocusToken;
    Q_EMIT focusFriendChatRequested();
}

bool FriendChatSelection::isFriendChatActivelyVisible(const QString& friendID) const
{
    if (m_selectedFriendChatID != friendID)
        return false;
    return m_panelShowsFriendsTab || m_expandedDesktopChatFriendID == friendID;
}

void FriendChatSelection::clear()
{
    setSelectedFriendChatID(std::nullopt);
    setFriendChatDraft(QString());
}

} // namespace plumora
