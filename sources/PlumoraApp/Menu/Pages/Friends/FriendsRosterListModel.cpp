#include "PlumoraApp/Menu/Pages/Friends/FriendsRosterListModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageRules.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

namespace plumora {
namespace {

QString statusKindName(FriendStatusLineKind kind)
{
    switch (kind) {
    case FriendStatusLineKind::requestSent:
        return QStringLiteral("requestSent");
    case FriendStatusLineKind::wantsToBeFriends:
        return QStringLiteral("wantsToBeFriends");
    case FriendStatusLineKind::presence:
        break;
    }
    return QStringLiteral("presence");
}

QString streakTierName(FriendStreakTier tier)
{
    switch (tier) {
    case FriendStreakTier::neutral:
        return QStringLiteral("neutral");
    case FriendStreakTier::active:
        return QStringLiteral("active");
    case FriendStreakTier::warm:
        return QStringLiteral("warm");
    case FriendStreakTier::none:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

FriendsRosterListModel::FriendsRosterListModel(const Parts& parts, QObject* parent)
    : QAbstractListModel(parent), m_parts(parts), m_rows(parts.roster.menuFriends())
{
    connect(&m_parts.roster, &FriendRoster::menuFriendsChanged, this, &FriendsRosterListModel::rebuild);
    connect(&m_parts.transcripts, &FriendTranscripts::unreadCountsChanged, this,
            &FriendsRosterListModel::refreshUnread);
}

int FriendsRosterListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FriendsRosterListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlumoraMenuFriend& row = m_rows.at(index.row());
    const qint64 unread = m_parts.transcripts.friendUnreadMessageCountByUserID().value(row.id, 0);
    const bool pending = row.availability == PlumoraMenuFriendAvailability::pending;
    switch (Role(role)) {
    case FriendIDRole:
        return row.id;
    case DisplayNameRole:
        return PlumoraPeerText::shown(row.displayName);
    case PendingRole:
        return pending;
    case OnlineRole:
        return row.availability == PlumoraMenuFriendAvailability::online;
    case StatusKindRole:
        return statusKindName(friendStatusLineKind(row));
    case ShowsAcceptRole:
        return showsAcceptAction(row);
    case WithdrawTitleRole:
        return withdrawActionTitle(row);
    case GiftStreakRole:
        return row.giftStreak;
    case StreakTierRole:
        // A pending row never shows a streak.
        return pending ? QStringLiteral("none") : streakTierName(friendStreakTier(row.giftStreak));
    case UnreadCountRole:
        return unread;
    case UnreadBadgeTextRole:
        return friendUnreadBadgeText(unread);
    case UnreadBadgePaddingRole:
        return friendUnreadBadgeSidePadding(unread);
    case UnreadAccessibilityValueRole:
        return friendUnreadAccessibilityValue(unread);
    case AvatarLetterRole:
        return friendAvatarLetter(row.displayName);
    case DevReceiveShownRole:
        return showsDeveloperReceiveActions(row, m_parts.menu.devTabEnabled());
    }
    return {};
}

QHash<int, QByteArray> FriendsRosterListModel::roleNames() const
{
    return {{FriendIDRole, "friendID"},
            {DisplayNameRole, "displayName"},
            {PendingRole, "pending"},
            {OnlineRole, "online"},
            {StatusKindRole, "statusKind"},
            {ShowsAcceptRole, "showsAccept"},
            {WithdrawTitleRole, "withdrawTitle"},
            {GiftStreakRole, "giftStreak"},
            {StreakTierRole, "streakTier"},
            {UnreadCountRole, "unreadCount"},
            {UnreadBadgeTextRole, "unreadBadgeText"},
            {UnreadBadgePaddingRole, "unreadBadgePadding"},
            {UnreadAccessibilityValueRole, "unreadAccessibilityValue"},
            {AvatarLetterRole, "avatarLetter"},
            {DevReceiveShownRole, "devReceiveShown"}};
}

void FriendsRosterListModel::rebuild()
{
    const qsizetype before = m_rows.size();
    beginResetModel();
    m_rows = m_parts.roster.menuFriends();
    endResetModel();
    if (before != m_rows.size())
        Q_EMIT countChanged();
}

void FriendsRosterListModel::refreshUnread()
{
    if (m_rows.isEmpty())
        return;
    Q_EMIT dataChanged(
        index(0), index(int(m_rows.size()) - 1),
        {UnreadCountRole, UnreadBadgeTextRole, UnreadBadgePaddingRole, UnreadAccessibilityValueRole});
}

} // namespace plumora
