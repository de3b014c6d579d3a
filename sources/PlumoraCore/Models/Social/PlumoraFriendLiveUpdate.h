#pragma once

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace plumora {

// Values that cross between the friends backend's worker and the main thread: plain copies only,
// nothing shared.

// An emoji a friend sent the user, as it arrived on the friendship's live channel.
struct PlumoraFriendLiveEmojiDelivery
{
    QUuid friendshipID;
    // The backend user ID of the friend who sent it.
    QUuid friendUserID;
    // The hosted message that records the delivery: the key of its claim window.
    QUuid messageID;
    // When the backend recorded it.
    QDateTime createdAt;
    // The pack ID of the sender's companion.
    QString senderCompanionID;
    QString senderCompanionName;
    // Always a catalogue entry.
    PlumoraFriendEmoji emoji;

    bool operator==(const PlumoraFriendLiveEmojiDelivery&) const = default;
};

// One of the user's running instances bids to present an incoming emoji; the lowest priority
// wins.
struct PlumoraFriendLiveEmojiClaim
{
    QUuid friendshipID;
    // The delivery's messageID.
    QUuid messageID;
    // Drawn once per running friends controller.
    QUuid claimantSessionID;
    // 0 while the bidder shows that friend's direct chat, else 1.
    qint64 priority = 1;

    bool operator==(const PlumoraFriendLiveEmojiClaim&) const = default;
};

// What the friends' live channels report.
struct PlumoraFriendLiveUpdate
{
    // The friend of a friendship came on line or went off line.
    struct Presence
    {
        QUuid friendshipID;
        QUuid friendUserID;
        bool isOnline = false;
        bool operator==(const Presence&) const = default;
    };
    using Value = std::variant<Presence, PlumoraFriendLiveEmojiDelivery, PlumoraFriendLiveEmojiClaim>;

    Value value;

    PlumoraFriendLiveUpdate() = default;
    template <typename Case>
    requires std::constructible_from<Value, Case> PlumoraFriendLiveUpdate(Case update)
        : value(std::move(update))
    {
    }

    bool operator==(const PlumoraFriendLiveUpdate&) const = default;
};

// The backend's answer to the user's sending an emoji.
struct PlumoraFriendEmojiDeliveryResult
{
    // The hosted message that records the delivery.
    std::optional<QUuid> messageID;
    std::optional<QDateTime> createdAt;
    // No further emoji to this friend before this moment, recorded or not.
    QDateTime emojiCooldownUntil;
    // Only a recorded delivery is broadcast to the friend.
    bool emojiRecorded = false;

    bool operator==(const PlumoraFriendEmojiDeliveryResult&) const = default;
};

std::size_t qHash(const PlumoraFriendLiveEmojiDelivery& delivery, std::size_t seed = 0);
std::size_t qHash(const PlumoraFriendLiveEmojiClaim& claim, std::size_t seed = 0);
std::size_t qHash(const PlumoraFriendLiveUpdate& update, std::size_t seed = 0);
std::size_t qHash(const PlumoraFriendEmojiDeliveryResult& result, std::size_t seed = 0);

} // namespace plumora
