#pragma once

#include "PlumoraApp/Menu/Pages/Friends/FriendGiftTile.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class FriendDevHooks;
class FriendDirectChat;
class FriendGiftSending;
class FriendRequestResponses;
class FriendRequests;
class FriendRoster;
class FriendsAddPanelModel;
class FriendsDevReceive;
class FriendsDirectChatModel;
class FriendsFooterModel;
class FriendsPageTicker;
class FriendsRosterListModel;
class MenuRoutingModel;
class UserStateModel;
class DesktopChatModel;

// The friends card: its sections in order (header, developer row, the rescue and inbound
// banners, the add panel, the roster, the open chat, the footer), what each reads and the
// roster rows' actions. Keeps no state of its own: drafts, panels and selections are the friends
// parts'. Main thread.
class FriendsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered with the friends page")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Friends/FriendsPageTicker.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Friends/FriendsRosterListModel.h")
    Q_PROPERTY(plumora::FriendsFooterModel* footer READ footer CONSTANT)
    Q_PROPERTY(plumora::FriendsRosterListModel* roster READ roster CONSTANT)
    Q_PROPERTY(plumora::FriendsAddPanelModel* addPanel READ addPanel CONSTANT)
    Q_PROPERTY(plumora::FriendsDirectChatModel* directChat READ directChat CONSTANT)
    Q_PROPERTY(plumora::FriendsDevReceive* devReceive READ devReceive CONSTANT)
    Q_PROPERTY(plumora::FriendsPageTicker* ticker READ ticker CONSTANT)
    // The header pill: every row, pending requests included.
    Q_PROPERTY(QString friendCountText READ friendCountText NOTIFY friendCountChanged)
    // The developer row shows with the developer tab.
    Q_PROPERTY(bool devRowsShown READ devRowsShown CONSTANT)
    // The active companion's care is in the rescue zone.
    Q_PROPERTY(bool rescueShown READ rescueShown NOTIFY rescueChanged)
    Q_PROPERTY(QString rescueTitle READ rescueTitle NOTIFY rescueChanged)
    Q_PROPERTY(QString rescueAccessibilityLabel READ rescueAccessibilityLabel NOTIFY rescueChanged)
    // The announcement of new friend requests, shown as it stands; empty for none.
    Q_PROPERTY(QString inboundBanner READ inboundBanner NOTIFY inboundBannerChanged)
    // Bumped when a gift send starts or ends, so the tiles read again between ticks.
    Q_PROPERTY(int giftRevision READ giftRevision NOTIFY giftRevisionChanged)

public:
    struct Parts
    {
        FriendsFooterModel& footer;
        FriendsRosterListModel& roster;
        FriendsAddPanelModel& addPanel;
        FriendsDirectChatModel& directChat;
        FriendsDevReceive& devReceive;
        FriendsPageTicker& ticker;
        const FriendRoster& friends;
        FriendRequests& requests;
        FriendRequestResponses& responses;
        FriendDirectChat& chat;
        FriendDevHooks& dev;
        FriendGiftSending& gifts;
        const UserStateModel& userState;
        const DesktopChatModel& desktopChat;
        const MenuRoutingModel& menu;
    };
    explicit FriendsPageModel(const Parts& parts, QObject* parent = nullptr);

    FriendsFooterModel* footer() const { return &m_parts.footer; }
    FriendsRosterListModel* roster() const { return &m_parts.roster; }
    FriendsAddPanelModel* addPanel() const { return &m_parts.addPanel; }
    FriendsDirectChatModel* directChat() const { return &m_parts.directChat; }
    FriendsDevReceive* devReceive() const { return &m_parts.devReceive; }
    FriendsPageTicker* ticker() const { return &m_parts.ticker; }
    QString friendCountText() const;
    bool devRowsShown() const;
    bool rescueShown() const;
    QString rescueTitle() const;
    QString rescueAccessibilityLabel() const;
    QString inboundBanner() const;
    int giftRevision() const { return m_giftRevision; }

    // The gift tile of a row at `now` (the ticker's). Views pass `giftRevision` too, so their
    // binding reads again when a send starts or ends between ticks.
    Q_INVOKABLE plumora::FriendGiftTile giftTile(const QString& friendID, const QDateTime& now,
                                                 int revision = 0) const;
    // The ring track of the emoji picker at a glass depth.
    Q_INVOKABLE QColor emojiTrackInk(double glassDepth) const;
    // The card's scroll offset that shows a part of it, from `top` to `bottom` in the card.
    Q_INVOKABLE double scrollOffsetShowing(double offset, double viewHeight, double contentHeight, double top,
                                           double bottom) const;

    Q_INVOKABLE void dismissInboundBanner();
    Q_INVOKABLE void addTestFriend();
    Q_INVOKABLE void acceptRequest(const QString& friendID);
    Q_INVOKABLE void withdrawRequest(const QString& friendID);
    Q_INVOKABLE void openChat(const QString& friendID);
    Q_INVOKABLE void sendGift(const QString& friendID);

Q_SIGNALS:
    void friendCountChanged();
    void rescueChanged();
    void inboundBannerChanged();
    void giftRevisionChanged();

private:
    Parts m_parts;
    int m_giftRevision = 0;
};

} // namespace plumora
