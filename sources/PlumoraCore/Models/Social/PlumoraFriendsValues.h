#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/PlumoraInventoryFood.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatPayload.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// The values that cross the friends service: plain copies, compared member by member.

// The user a public friend ID names.
struct PlumoraFriendsLookupResult
{
    QUuid userID;
    QString username;
    qint64 discriminator = 0;
    QString displayName;

    bool operator==(const PlumoraFriendsLookupResult&) const = default;
};

// What sending a friend request came to.
struct PlumoraFriendsSendResult
{
    QUuid requestID;
    PlumoraFriendRequestState state = PlumoraFriendRequestState::pending;
    // The friendship, when the backend reports one with the request (a request both ways).
    std::optional<QUuid> friendshipID;

    bool operator==(const PlumoraFriendsSendResult&) const = default;
};

// Which friend requests a listing returns, seen from the signed-in user.
enum class PlumoraFriendRequestListDirection { inbound, outbound, all };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendRequestListDirection,
                       {PlumoraFriendRequestListDirection::inbound, "inbound"},
                       {PlumoraFriendRequestListDirection::outbound, "outbound"},
                       {PlumoraFriendRequestListDirection::all, "all"})

// One friend request seen from the signed-in user.
struct PlumoraPendingFriendRequest
{
    QUuid requestID;
    QUuid senderID;
    QUuid recipientID;
    // The party that is not the signed-in user.
    QUuid otherUserID;
    std::optional<QString> otherUsername;
    std::optional<qint64> otherDiscriminator;
    std::optional<QString> otherDisplayName;
    PlumoraFriendRequestState state = PlumoraFriendRequestState::pending;
    QDateTime createdAt;
    // When it lapses unanswered.
    QDateTime expiresAt;

    bool operator==(const PlumoraPendingFriendRequest&) const = default;
};

// One accepted friendship as the backend lists it.
struct PlumoraHostedFriendship
{
    // Also names the friendship's live channel.
    QUuid friendshipID;
    // The friend.
    QUuid otherUserID;
    std::optional<QString> otherUsername;
    std::optional<qint64> otherDiscriminator;
    std::optional<QString> otherDisplayName;
    qint64 giftStreak = 0;
    bool giftSentToday = false;
    // No further gift before this moment; none while no cooldown runs.
    std::optional<QDateTime> giftCooldownUntil;
    // No further emoji before this moment; none while no cooldown runs.
    std::optional<QDateTime> emojiCooldownUntil;
    QDateTime createdAt;

    bool operator==(const PlumoraHostedFriendship&) const = default;
};

// One message of a friendship's direct chat as the backend stores it.
struct PlumoraFriendMessage
{
    QUuid messageID;
    QUuid friendshipID;
    QUuid senderID;
    QString body;
    PlumoraFriendMessageKind kind = PlumoraFriendMessageKind::text;
    PlumoraFriendMessageMetadata metadata;
    QDateTime createdAt;

    // The transcript line: from the friend when `friendUserID` wrote it, else from the user.
    PlumoraMenuDirectChatMessage directChatMessage(const QUuid& friendUserID) const;

    bool operator==(const PlumoraFriendMessage&) const = default;
};

// The size of a gift's food portion.
enum class PlumoraGiftConsumableTier { snack, lightMeal, fullMeal };
PLUMORA_JSON_TEXT_ENUM(PlumoraGiftConsumableTier, {PlumoraGiftConsumableTier::snack, "snack"},
                       {PlumoraGiftConsumableTier::lightMeal, "light_meal"},
                       {PlumoraGiftConsumableTier::fullMeal, "full_meal"})

// What opening a gift box yielded.
enum class PlumoraFriendGiftRewardOutcome { accessory, duplicateTokens, none };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendGiftRewardOutcome,
                       {PlumoraFriendGiftRewardOutcome::accessory, "accessory"},
                       {PlumoraFriendGiftRewardOutcome::duplicateTokens, "duplicate_tokens"},
                       {PlumoraFriendGiftRewardOutcome::none, "none"})

// A gift from one friend to the other; its identity is its id.
struct PlumoraFriendGift
{
    QUuid id;
    std::optional<QUuid> friendshipID;
    QUuid senderID;
    QUuid receiverID;
    QString senderDisplayName;
    // The pack ID of the giver's companion, the one that carries the gift.
    QString senderCompanionID;
    QString senderCompanionName;
    PlumoraGiftConsumableTier consumableTier = PlumoraGiftConsumableTier::snack;
    PlumoraInventoryFood rewardFood = PlumoraInventoryFood::apple;
    QDateTime sentAt;
    std::optional<QDateTime> acceptedAt;
    // When its food entered the receiver's inventory.
    std::optional<QDateTime> inventoryGrantedAt;
    std::optional<QDateTime> revealedAt;

    bool operator==(const PlumoraFriendGift&) const = default;
};

// What recording a sent gift came to: the friendship after the send, and the gift recorded
// (absent when the backend recorded none).
struct PlumoraGiftSentResult
{
    qint64 giftStreak = 0;
    bool giftSentToday = false;
    std::optional<QDateTime> giftCooldownUntil;
    bool giftRecorded = false;
    std::optional<QUuid> giftID;
    std::optional<PlumoraGiftConsumableTier> consumableTier;
    std::optional<PlumoraInventoryFood> rewardFood;
    std::optional<QDateTime> sentAt;

    bool operator==(const PlumoraGiftSentResult&) const = default;
};

// What accepting or opening a gift came to.
struct PlumoraFriendGiftActionResult
{
    PlumoraFriendGift gift;
    // The action added the gift's food to the inventory.
    bool inventoryGranted = false;
    PlumoraFriendGiftRewardOutcome rewardOutcome = PlumoraFriendGiftRewardOutcome::none;
    // Tokens granted with the outcome; 0 when none.
    qint64 rewardTokens = 0;

    bool operator==(const PlumoraFriendGiftActionResult&) const = default;
};

} // namespace plumora
