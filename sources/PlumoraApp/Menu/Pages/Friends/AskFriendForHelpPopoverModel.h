#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppStatusModel;
class FriendHelpRequests;
class FriendRoster;
class MenuRoutingModel;

// The ask-a-friend popover of a collection card: the friends who can be asked (online first,
// then by name), each asked at most once while the popover is shown, and the way to the friends
// tab when nobody can be asked. The request itself is the friends' help requests' to make.
class AskFriendForHelpPopoverModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered with the friends page")
    // One map per friend who can be asked: `id`, `displayName`, `online`, `asked`.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    struct Parts
    {
        const FriendRoster& roster;
        FriendHelpRequests& help;
        AppStatusModel& status;
        MenuRoutingModel& menu;
    };

    explicit AskFriendForHelpPopoverModel(const Parts& parts, QObject* parent = nullptr);

    // Friends and sent requests' answers, not pending rows; online before offline, then by name
    // compared case-insensitively in the user's language; equal names keep the roster's order.
    static QList<PlumoraMenuFriend> eligibleFriends(const QList<PlumoraMenuFriend>& roster);

    QVariantList rows() const;

    // A row's tap: asks the friend unless already asked in this presentation; the row turns to
    // "Sent" and the status line names the friend only when a request was made.
    Q_INVOKABLE void ask(const QString& friendID, const QString& accessoryName);
    // The empty state's button: the friends tab, then the popover closes.
    Q_INVOKABLE void goToFriends();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void rowsChanged();

private:
    Parts m_parts;
    // The friends asked since the popover was last presented.
    QSet<QString> m_asked;
};

} // namespace plumora
