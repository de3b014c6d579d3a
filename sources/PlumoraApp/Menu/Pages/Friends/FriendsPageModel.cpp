#include "PlumoraApp/Menu/Pages/Friends/FriendsPageModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageRules.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageTicker.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsRosterListModel.h"
#include "PlumoraApp/Social/Friends/FriendDevHooks.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRequestResponses.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Gifts/FriendGiftSending.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

FriendsPageModel::FriendsPageModel(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    connect(&m_parts.roster, &FriendsRosterListModel::countChanged, this,
            &FriendsPageModel::friendCountChanged);
    connect(&m_parts.userState, &UserStateModel::companionsAwaitingRescueChanged, this,
            &FriendsPageModel::rescueChanged);
    connect(&m_parts.userState, &UserStateModel::activeProgressionCompanionIDChanged, this,
            &FriendsPageModel::rescueChanged);
    connect(&m_parts.requests, &FriendRequests::friendRequestInboundBannerChanged, this,
            &FriendsPageModel::inboundBannerChanged);
    const auto bump = [this] {
        ++m_giftRevision;
        Q_EMIT giftRevisionChanged();
    };
    connect(&m_parts.gifts, &FriendGiftSending::friendGiftInFlightIDsChanged, this, bump);
    connect(&m_parts.friends, &FriendRoster::menuFriendsChanged, this, bump);
}

QString FriendsPageModel::friendCountText() const
{
    return QString::number(m_parts.roster.count());
}

bool FriendsPageModel::devRowsShown() const
{
    return m_parts.menu.devTabEnabled();
}

bool FriendsPageModel::rescueShown() const
{
    return m_parts.userState.companionsAwaitingRescue().contains(
        m_parts.userState.activeProgressionCompanionID());
}

QString FriendsPageModel::rescueTitle() const
{
    return m_parts.desktopChat.companionName() + QStringLiteral(" needs a friend");
}

QString FriendsPageModel::rescueAccessibilityLabel() const
{
    return m_parts.desktopChat.companionName() +
           QStringLiteral(" is critically neglected. Friends have been notified.");
}

QString FriendsPageModel::inboundBanner() const
{
    return m_parts.requests.friendRequestInboundBannerText();
}

FriendGiftTile FriendsPageModel::giftTile(const QString& friendID, const QDateTime& now,
                                          int /*revision*/) const
{
    const double remaining = m_parts.gifts.friendGiftCooldownRemaining(friendID, now);
    const FriendGiftTileState state =
        friendGiftTileState(m_parts.gifts.friendGiftInFlightIDs().contains(friendID), remaining);
    const auto row = m_parts.friends.row(friendID);
    const QString name = row ? row->displayName : QString();
    FriendGiftTile tile;
    tile.cooldownLabel = remaining > 0 ? FriendRoster::friendGiftCooldownLabel(remaining) : QString();
    tile.enabled = state == FriendGiftTileState::available;
    switch (state) {
    case FriendGiftTileState::inFlight:
        tile.state = QStringLiteral("inFlight");
        break;
    case FriendGiftTileState::coolingDown:
        tile.state = QStringLiteral("coolingDown");
        break;
    case FriendGiftTileState::available:
        tile.state = QStringLiteral("available");
        break;
    }
    tile.accessibilityLabel = friendGiftAccessibilityLabel(state, name, tile.cooldownLabel);
    tile.accessibilityValue = friendGiftAccessibilityValue(state, tile.cooldownLabel);
    return tile;
}

QColor FriendsPageModel::emojiTrackInk(double glassDepth) const
{
    return friendEmojiTrackInk(glassDepth);
}

double FriendsPageModel::scrollOffsetShowing(double offset, double viewHeight, double contentHeight,
                                             double top, double bottom) const
{
    return friendsScrollOffsetShowing(offset, viewHeight, contentHeight, top, bottom);
}

void FriendsPageModel::dismissInboundBanner()
{
    m_parts.requests.dismissFriendRequestInboundBanner();
}

void FriendsPageModel::addTestFriend()
{
    if (devRowsShown())
        m_parts.dev.devInjectAcceptedFriend();
}

void FriendsPageModel::acceptRequest(const QString& friendID)
{
    m_parts.responses.acceptFriendRequest(friendID);
}

void FriendsPageModel::withdrawRequest(const QString& friendID)
{
    m_parts.responses.cancelPendingFriendRequest(friendID);
}

void FriendsPageModel::openChat(const QString& friendID)
{
    m_parts.chat.openFriendChat(friendID);
}

void FriendsPageModel::sendGift(const QString& friendID)
{
    if (giftTile(friendID, m_parts.ticker.now()).enabled)
        m_parts.gifts.sendGiftToFriend(friendID);
}

} // namespace plumora
