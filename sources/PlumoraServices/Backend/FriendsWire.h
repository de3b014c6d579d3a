#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCore/Models/Social/PlumoraFriendLiveUpdate.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

// The friends functions' records as the backend takes and answers them. A UUID is written as
// upper-case hyphenated text and read in either case; an optional key reads as absent when
// missing or null; a required key that is missing, null or of another type throws a
// JsonDecodeError naming it, so one bad row fails a whole list. Keys not listed are ignored.
namespace FriendsWire {

// An internet date-time: "T" between date and time, seconds, a fraction of 1 to 9 digits or
// none, and a zone ("Z" or "+hh:mm"); anything else is none.
std::optional<QDateTime> parseTimestamp(const QString& text);
// "yyyy-MM-ddTHH:mm:ss.SSS" in UTC without a zone, as "since" is written.
QString sinceText(const QDateTime& time);
QString uuidText(const QUuid& id);

QDateTime timestamp(const Json& row, std::string_view key);
std::optional<QDateTime> optionalTimestamp(const Json& row, std::string_view key);

// Each element of the array `reply` through `decodeRow`; a reply that is not an array, or one
// row that does not decode, throws.
template <typename T>
std::vector<T> decodeRows(const Json& reply, const std::function<T(const Json&)>& decodeRow)
{
    if (!reply.is_array())
        throw JsonDecodeError({}, std::string("expected an array, found ") + reply.type_name());
    std::vector<T> rows;
    rows.reserve(reply.size());
    for (std::size_t index = 0; index < reply.size(); ++index) {
        try {
            rows.push_back(decodeRow(reply[index]));
        } catch (const JsonDecodeError& error) {
            throw error.withinIndex(index);
        }
    }
    return rows;
}

// A reply that is one JSON string holding a UUID.
QUuid uuidReply(const Json& reply);
// A reply that is one JSON string holding a timestamp.
QDateTime timestampReply(const Json& reply);

// "lookup_user_by_plumora_id": the display name falls back to the username.
PlumoraFriendsLookupResult lookupRow(const Json& row);
// "send_friend_request": a state word outside the table reads as pending.
PlumoraFriendsSendResult sendResultRow(const Json& row);
// "list_friend_requests_enriched".
PlumoraPendingFriendRequest pendingRequestRow(const Json& row);
// "list_friendships".
PlumoraHostedFriendship friendshipRow(const Json& row);
// "list_friend_messages": a kind outside the table, or none, reads as text.
PlumoraFriendMessage messageRow(const Json& row);
PlumoraFriendMessageMetadata messageMetadata(const Json& row);
// "send_friend_emoji_delivery".
PlumoraFriendEmojiDeliveryResult emojiSendRow(const Json& row);
// "record_gift_sent": tier and food optional, but strict when present.
PlumoraGiftSentResult giftSentRow(const Json& row);
// "list_pending_friend_gifts", and the gift of an action row.
PlumoraFriendGift giftRow(const Json& row);
// "accept_friend_gift" and "open_friend_gift", with the reward as the row has it: an outcome
// word outside the table reads as none, no tokens as 0.
PlumoraFriendGiftActionResult giftActionRow(const Json& row);

Json lookupArguments(const QString& targetID);
Json recipientArguments(const QUuid& recipient);
Json requestArguments(const QUuid& request);
Json directionArguments(PlumoraFriendRequestListDirection direction);
Json friendshipArguments(const QUuid& friendship);
Json sendMessageArguments(const QUuid& friendship, const QString& body);
// "since" is left out when there is none.
Json listMessagesArguments(const QUuid& friendship, const std::optional<QDateTime>& since);
Json emojiSendArguments(const QUuid& friendship, const PlumoraFriendEmoji& emoji, const QString& companionID,
                        const QString& companionName, qint64 cooldownSeconds);
Json giftArguments(const QUuid& friendship, const QString& companionID, const QString& companionName);
Json friendGiftArguments(const QUuid& gift);
// Absent names are left out.
Json friendGiftOpenArguments(const QUuid& gift, const std::optional<QString>& companion,
                             const std::optional<QString>& accessory,
                             const std::optional<QString>& variation);

} // namespace FriendsWire

} // namespace plumora
