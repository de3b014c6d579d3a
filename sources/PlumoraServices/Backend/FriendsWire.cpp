#include "PlumoraServices/Backend/FriendsWire.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace plumora::FriendsWire {

namespace {

template <TextEnum Enum> Enum strictWord(const Json& row, std::string_view key)
{
    const QString word = readRequired<QString>(row, key);
    if (const std::optional<Enum> value = fromRawValue<Enum>(word))
        return *value;
    throw JsonDecodeError(std::string(key), "unknown word \"" + word.toStdString() + "\"");
}

template <TextEnum Enum> std::optional<Enum> optionalStrictWord(const Json& row, std::string_view key)
{
    if (!readOptional<QString>(row, key))
        return std::nullopt;
    return strictWord<Enum>(row, key);
}

PlumoraFriendRequestState stateOrPending(const Json& row)
{
    return fromRawValue<PlumoraFriendRequestState>(readRequired<QString>(row, "state"))
        .value_or(PlumoraFriendRequestState::pending);
}

} // namespace

std::optional<QDateTime> parseTimestamp(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d{1,9}))?(Z|[+-]\d{2}:\d{2})$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Qt reads milliseconds; longer fractions (PostgreSQL writes microseconds) are cut to them.
    const QString fraction = match.captured(2).left(3).leftJustified(3, u'0');
    const QDateTime time =
        QDateTime::fromString(match.captured(1) + u'.' + fraction + match.captured(3), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

QString sinceText(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QDateTime> optionalTimestamp(const Json& row, std::string_view key)
{
    const std::optional<QString> text = readOptional<QString>(row, key);
    if (!text)
        return std::nullopt;
    const std::optional<QDateTime> time = parseTimestamp(*text);
    if (!time)
        throw JsonDecodeError(std::string(key), "Invalid Supabase timestamp: " + text->toStdString());
    return time;
}

QDateTime timestamp(const Json& row, std::string_view key)
{
    readRequired<QString>(row, key);
    return *optionalTimestamp(row, key);
}

QUuid uuidReply(const Json& reply)
{
    return detail::decodeValue<QUuid>(reply);
}

QDateTime timestampReply(const Json& reply)
{
    Json holder = Json::object();
    holder["value"] = reply;
    return timestamp(holder, "value");
}

PlumoraFriendsLookupResult lookupRow(const Json& row)
{
    PlumoraFriendsLookupResult result;
    result.userID = readRequired<QUuid>(row, "user_id");
    result.username = readRequired<QString>(row, "username");
    result.discriminator = readRequired<qint64>(row, "discriminator");
    result.displayName = readOptional<QString>(row, "display_name").value_or(result.username);
    return result;
}

PlumoraFriendsSendResult sendResultRow(const Json& row)
{
    PlumoraFriendsSendResult result;
    result.requestID = readRequired<QUuid>(row, "request_id");
    result.state = stateOrPending(row);
    result.friendshipID = readOptional<QUuid>(row, "friendship_id");
    return result;
}

PlumoraPendingFriendRequest pendingRequestRow(const Json& row)
{
    PlumoraPendingFriendRequest request;
    request.requestID = readRequired<QUuid>(row, "request_id");
    request.senderID = readRequired<QUuid>(row, "sender_id");
    request.recipientID = readRequired<QUuid>(row, "recipient_id");
    request.otherUserID = readRequired<QUuid>(row, "other_user_id");
    request.otherUsername = readOptional<QString>(row, "other_username");
    request.otherDiscriminator = readOptional<qint64>(row, "other_discriminator");
    request.otherDisplayName = readOptional<QString>(row, "other_display_name");
    request.state = stateOrPending(row);
    request.createdAt = timestamp(row, "created_at");
    request.expiresAt = timestamp(row, "expires_at");
    return request;
}

PlumoraHostedFriendship friendshipRow(const Json& row)
{
    PlumoraHostedFriendship friendship;
    friendship.friendshipID = readRequired<QUuid>(row, "friendship_id");
    friendship.otherUserID = readRequired<QUuid>(row, "other_user_id");
    friendship.otherUsername = readOptional<QString>(row, "other_username");
    friendship.otherDiscriminator = readOptional<qint64>(row, "other_discriminator");
    friendship.otherDisplayName = readOptional<QString>(row, "other_display_name");
    friendship.giftStreak = readRequired<qint64>(row, "gift_streak");
    friendship.giftSentToday = readRequired<bool>(row, "gift_sent_today");
    friendship.giftCooldownUntil = optionalTimestamp(row, "gift_cooldown_until");
    friendship.emojiCooldownUntil = optionalTimestamp(row, "emoji_cooldown_until");
    friendship.createdAt = timestamp(row, "created_at");
    return friendship;
}

PlumoraFriendMessageMetadata messageMetadata(const Json& row)
{
    PlumoraFriendMessageMetadata metadata;
    const auto found = row.find("message_metadata");
    if (found == row.end() || found->is_null())
        return metadata;
    try {
        requireObject(*found);
        metadata.emojiID = readOptional<QString>(*found, "emoji_id");
        metadata.senderCompanionID = readOptional<QString>(*found, "sender_companion_id");
        metadata.senderCompanionName = readOptional<QString>(*found, "sender_companion_name");
        metadata.giftID = readOptional<QUuid>(*found, "gift_id");
    } catch (const JsonDecodeError& error) {
        throw error.within("message_metadata");
    }
    return metadata;
}

PlumoraFriendMessage messageRow(const Json& row)
{
    PlumoraFriendMessage message;
    message.messageID = readRequired<QUuid>(row, "message_id");
    message.friendshipID = readRequired<QUuid>(row, "friendship_id");
    message.senderID = readRequired<QUuid>(row, "sender_id");
    message.body = readRequired<QString>(row, "body");
    message.kind = fromRawValue<PlumoraFriendMessageKind>(
                       readOptional<QString>(row, "message_kind").value_or(QStringLiteral("text")))
                       .value_or(PlumoraFriendMessageKind::text);
    message.metadata = messageMetadata(row);
    message.createdAt = timestamp(row, "created_at");
    return message;
}

PlumoraFriendEmojiDeliveryResult emojiSendRow(const Json& row)
{
    PlumoraFriendEmojiDeliveryResult result;
    result.messageID = readOptional<QUuid>(row, "message_id");
    result.createdAt = optionalTimestamp(row, "created_at");
    result.emojiCooldownUntil = timestamp(row, "emoji_cooldown_until");
    result.emojiRecorded = readRequired<bool>(row, "emoji_recorded");
    return result;
}

PlumoraGiftSentResult giftSentRow(const Json& row)
{
    PlumoraGiftSentResult result;
    result.giftStreak = readRequired<qint64>(row, "gift_streak");
    result.giftSentToday = readRequired<bool>(row, "gift_sent_today");
    result.giftCooldownUntil = optionalTimestamp(row, "gift_cooldown_until");
    result.giftRecorded = readRequired<bool>(row, "gift_recorded");
    result.giftID = readOptional<QUuid>(row, "gift_id");
    result.consumableTier = optionalStrictWord<PlumoraGiftConsumableTier>(row, "consumable_tier");
    result.rewardFood = optionalStrictWord<PlumoraInventoryFood>(row, "reward_food");
    result.sentAt = optionalTimestamp(row, "sent_at");
    return result;
}

PlumoraFriendGift giftRow(const Json& row)
{
    PlumoraFriendGift gift;
    gift.id = readRequired<QUuid>(row, "gift_id");
    gift.friendshipID = readOptional<QUuid>(row, "friendship_id");
    gift.senderID = readRequired<QUuid>(row, "sender_id");
    gift.receiverID = readRequired<QUuid>(row, "receiver_id");
    gift.senderDisplayName = readRequired<QString>(row, "sender_display_name");
    gift.senderCompanionID = readRequired<QString>(row, "sender_companion_id");
    gift.senderCompanionName = readRequired<QString>(row, "sender_companion_name");
    gift.consumableTier = strictWord<PlumoraGiftConsumableTier>(row, "consumable_tier");
    gift.rewardFood = strictWord<PlumoraInventoryFood>(row, "reward_food");
    gift.sentAt = timestamp(row, "sent_at");
    gift.acceptedAt = optionalTimestamp(row, "accepted_at");
    gift.inventoryGrantedAt = optionalTimestamp(row, "inventory_granted_at");
    gift.revealedAt = optionalTimestamp(row, "revealed_at");
    return gift;
}

PlumoraFriendGiftActionResult giftActionRow(const Json& row)
{
    PlumoraFriendGiftActionResult result;
    result.gift = giftRow(row);
    result.inventoryGranted = readRequired<bool>(row, "inventory_granted");
    const std::optional<QString> outcome = readOptional<QString>(row, "reward_outcome");
    result.rewardOutcome = outcome ? fromRawValue<PlumoraFriendGiftRewardOutcome>(*outcome).value_or(
                                         PlumoraFriendGiftRewardOutcome::none)
                                   : PlumoraFriendGiftRewardOutcome::none;
    result.rewardTokens = readOptional<qint64>(row, "reward_tokens").value_or(0);
    return result;
}

Json lookupArguments(const QString& targetID)
{
    return Json{{"target_id", targetID.toStdString()}};
}

Json recipientArguments(const QUuid& recipient)
{
    return Json{{"recipient", uuidText(recipient).toStdString()}};
}

Json requestArguments(const QUuid& request)
{
    return Json{{"request", uuidText(request).toStdString()}};
}

Json directionArguments(PlumoraFriendRequestListDirection direction)
{
    return Json{{"direction", rawValue(direction).toStdString()}};
}

Json friendshipArguments(const QUuid& friendship)
{
    return Json{{"friendship", uuidText(friendship).toStdString()}};
}

Json sendMessageArguments(const QUuid& friendship, const QString& body)
{
    Json arguments = friendshipArguments(friendship);
    arguments["body"] = body.toStdString();
    return arguments;
}

Json listMessagesArguments(const QUuid& friendship, const std::optional<QDateTime>& since)
{
    Json arguments = friendshipArguments(friendship);
    if (since)
        arguments["since"] = sinceText(*since).toStdString();
    return arguments;
}

Json emojiSendArguments(const QUuid& friendship, const PlumoraFriendEmoji& emoji, const QString& companionID,
                        const QString& companionName, qint64 cooldownSeconds)
{
    Json arguments = friendshipArguments(friendship);
    arguments["emoji_id"] = emoji.id.toStdString();
    arguments["emoji_symbol"] = emoji.symbol.toStdString();
    arguments["sender_companion_id"] = companionID.toStdString();
    arguments["sender_companion_name"] = companionName.toStdString();
    arguments["cooldown_seconds"] = cooldownSeconds;
    return arguments;
}

Json giftArguments(const QUuid& friendship, const QString& companionID, const QString& companionName)
{
    Json arguments = friendshipArguments(friendship);
    arguments["sender_companion_id"] = companionID.toStdString();
    arguments["sender_companion_name"] = companionName.toStdString();
    return arguments;
}

Json friendGiftArguments(const QUuid& gift)
{
    return Json{{"gift", uuidText(gift).toStdString()}};
}

Json friendGiftOpenArguments(const QUuid& gift, const std::optional<QString>& companion,
                             const std::optional<QString>& accessory, const std::optional<QString>& variation)
{
    Json arguments = friendGiftArguments(gift);
    if (companion)
        arguments["companion"] = companion->toStdString();
    if (accessory)
        arguments["accessory"] = accessory->toStdString();
    if (variation)
        arguments["variation"] = variation->toStdString();
    return arguments;
}

} // namespace plumora::FriendsWire
