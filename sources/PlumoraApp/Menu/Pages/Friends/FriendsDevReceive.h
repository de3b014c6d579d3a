#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionSceneModel;
class FriendEmojiReceive;
class FriendGiftDevPreview;
class FriendGiftPreviewWardrobe;
class FriendRoster;
class MenuRoutingModel;
class RandomSource;

// The friends card's developer rows: which installed companion brings the staged gifts and emoji
// ("Receive from"), and a test friend's buttons that stage a gift or an emoji arriving from that
// friend, on the desktop, with no backend call. Everything here does nothing without the
// developer tab. Main thread.
class FriendsDevReceive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    // The installed companions' display names, in the library's order.
    Q_PROPERTY(QStringList senderNames READ senderNames NOTIFY sendersChanged)
    // The entry of the companion that delivers; -1 while the default courier is not installed.
    Q_PROPERTY(int senderIndex READ senderIndex NOTIFY sendersChanged)

public:
    struct Parts
    {
        Clock& clock;
        const MenuRoutingModel& menu;
        const FriendRoster& roster;
        const CompanionSceneModel& companionScene;
        FriendGiftPreviewWardrobe& wardrobe;
        FriendGiftDevPreview& giftPreview;
        FriendEmojiReceive& emojiReceive;
        AppStatusModel& status;
        RandomSource& random;
    };
    explicit FriendsDevReceive(const Parts& parts, QObject* parent = nullptr);

    QStringList senderNames() const;
    int senderIndex() const;
    Q_INVOKABLE void chooseSender(int index);

    // The delivering companion's display name; its ID while no installed pack has that ID.
    QString devSenderCompanionDisplayName() const;

    // The staged gift's courier walking in with the box, said in the status line.
    Q_INVOKABLE void devReceiveGiftFromFriend(const QString& friendID);
    // One of the delivering companion's picker emoji, drawn at random, arriving as if the friend
    // sent it.
    Q_INVOKABLE void devReceiveEmojiFromFriend(const QString& friendID);
    // Queues the emoji as an incoming delivery from the sender pack (else the selected one), with
    // no claim and no backend; an ID the catalogue lacks is only said.
    void previewFriendEmojiReceive(const QString& emojiID, const std::optional<QString>& senderPackID,
                                   const QString& senderDisplayName);

Q_SIGNALS:
    void sendersChanged();

private:
    Parts m_parts;
};

} // namespace plumora
