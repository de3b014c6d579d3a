#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <vector>

namespace plumora::PlumoraMenuSurface {

// A run of community-chat messages by one author, shown as one group (oldest first).
struct CommunityChatCluster
{
    PlumoraCommunityChatAuthor author;
    std::vector<PlumoraCommunityChatMessage> messages;
    // The author is the signed-in user.
    bool isCurrentUser = false;

    // The first message's id; an empty cluster gets a new one on every read.
    QUuid id() const;
    // When the last message was created; an empty cluster answers `now`.
    QDateTime timestamp(const QDateTime& now) const;
};

// The chat's time stamps in the fixed English form whatever the user's locale: "3:05 PM" and,
// for another day, "Mon 3:05 PM"; in the computer's time zone.
QString communityChatTimeText(const QDateTime& time);
QString communityChatDayText(const QDateTime& time);

} // namespace plumora::PlumoraMenuSurface
