#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class FriendRoster;
class MenuRoutingModel;
class FriendTranscripts;

// The friends card's roster as rows, in the controller's order, unsorted and unfiltered: who the
// person is, the row's look and which actions it offers. Rebuilt when the roster changes; an
// unread count only refreshes its own roles. The once-a-second values (gift tile, countdown)
// are not rows' data: the page model's functions of the ticker's `now` give them.
class FriendsRosterListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        FriendIDRole = Qt::UserRole + 1,
        DisplayNameRole,
        // The row is a request not yet answered (either way).
        PendingRole,
        OnlineRole,
        // "requestSent", "wantsToBeFriends" or "presence".
        StatusKindRole,
        ShowsAcceptRole,
        // "Decline" for a received request, else "Cancel".
        WithdrawTitleRole,
        GiftStreakRole,
        // "none", "neutral", "active" or "warm".
        StreakTierRole,
        UnreadCountRole,
        UnreadBadgeTextRole,
        UnreadBadgePaddingRole,
        UnreadAccessibilityValueRole,
        AvatarLetterRole,
        // The developer's receive-a-gift and receive-an-emoji buttons show.
        DevReceiveShownRole,
    };

    struct Parts
    {
        const FriendRoster& roster;
        const FriendTranscripts& transcripts;
        // Whether the developer tab is on.
        const MenuRoutingModel& menu;
    };
    explicit FriendsRosterListModel(const Parts& parts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

Q_SIGNALS:
    void countChanged();

private:
    void rebuild();
    void refreshUnread();

    Parts m_parts;
    QList<PlumoraMenuFriend> m_rows;
};

} // namespace plumora
