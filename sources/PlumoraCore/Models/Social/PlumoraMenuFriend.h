#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

enum class PlumoraMenuFriendAvailability { online, offline, pending };
PLUMORA_JSON_TEXT_ENUM(PlumoraMenuFriendAvailability, {PlumoraMenuFriendAvailability::online, "online"},
                       {PlumoraMenuFriendAvailability::offline, "offline"},
                       {PlumoraMenuFriendAvailability::pending, "pending"})

// Who sent a pending friend request.
enum class PlumoraMenuFriendDirection {
    outbound, // the current user
    inbound,  // the other user
};
PLUMORA_JSON_TEXT_ENUM(PlumoraMenuFriendDirection, {PlumoraMenuFriendDirection::outbound, "outbound"},
                       {PlumoraMenuFriendDirection::inbound, "inbound"})

// One row of the friends roster: a friend or a pending friend request.
struct PlumoraMenuFriend
{
    // The row's identity, also the key of the friend's direct-chat transcript.
    QString id;
    QString displayName;
    // The friend's public ID as the user sees it.
    QString userID;
    PlumoraMenuFriendAvailability availability = PlumoraMenuFriendAvailability::offline;
    // The current daily gift streak with this friend.
    qint64 giftStreak = 0;
    // The current user already sent today's gift.
    bool giftSentToday = false;
    // No further gift before this moment; none while no cooldown runs.
    std::optional<QDateTime> giftCooldownUntil;
    // Who sent the request of a pending row; none for an accepted friend.
    std::optional<PlumoraMenuFriendDirection> direction;
    // The backend's friend-request ID of a pending row.
    std::optional<QUuid> hostedRequestID;
    // The backend's friendship ID of an accepted hosted friend.
    std::optional<QUuid> hostedFriendshipID;
    // The friend's backend user ID.
    std::optional<QUuid> hostedUserUUID;

    // Where no picture is shown: the first characters of the name's first two words (split at
    // space, "_" and "-"), upper-cased.
    QString initials() const;
    bool isInboundPending() const;
    bool isOutboundPending() const;

    bool operator==(const PlumoraMenuFriend&) const = default;
};

std::size_t qHash(const PlumoraMenuFriend& row, std::size_t seed = 0);

// A friend's request for help, as the desktop presents it.
struct PlumoraFriendHelpRequestPresentation
{
    // The direct-chat message that carried the request.
    QUuid id;
    // The roster row of the friend who asks.
    QString friendID;
    // The friend's name when the request was surfaced.
    QString requesterDisplayName;
    QString accessoryName;

    bool operator==(const PlumoraFriendHelpRequestPresentation&) const = default;
};

std::size_t qHash(const PlumoraFriendHelpRequestPresentation& request, std::size_t seed = 0);

} // namespace plumora
