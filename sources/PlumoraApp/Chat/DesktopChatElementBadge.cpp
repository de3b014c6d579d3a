#include "PlumoraApp/Chat/DesktopChatElementBadge.h"

#include <cmath>

namespace plumora::DesktopChatElementBadge {

QString friendInitials(const QList<PlumoraMenuFriend>& roster, const QString& friendID)
{
    for (const PlumoraMenuFriend& row : roster)
        if (row.id == friendID)
            return row.initials();
    return QStringLiteral("?");
}

DesktopChatTargetBadgeLook look(const Inputs& inputs)
{
    DesktopChatTargetBadgeLook badge;
    switch (inputs.target.kind()) {
    case DesktopChatTarget::Kind::companion:
        badge.kind = QStringLiteral("companion");
        badge.fillOpacity = 0.56;
        badge.showsPicture = inputs.hasCompanionPicture;
        if (!inputs.hasCompanionPicture && inputs.packSymbol)
            badge.symbol = *inputs.packSymbol;
        break;
    case DesktopChatTarget::Kind::friendChat: {
        const QString friendID = *inputs.target.friendID();
        badge.kind = QStringLiteral("friend");
        badge.fillOpacity = 0.58;
        badge.initials = friendInitials(inputs.roster, friendID);
        for (const PlumoraMenuFriend& row : inputs.roster)
            if (row.id == friendID) {
                badge.showsPresenceDot = row.availability == PlumoraMenuFriendAvailability::online;
                break;
            }
        break;
    }
    case DesktopChatTarget::Kind::community:
        badge.kind = QStringLiteral("community");
        badge.fillOpacity = 0.54;
        badge.symbol = *inputs.target.channel() == PlumoraCommunityChatChannel::general
                           ? QStringLiteral("bubble.left.fill")
                           : QStringLiteral("questionmark.circle.fill");
        break;
    }
    return badge;
}

} // namespace plumora::DesktopChatElementBadge
