#include "PlumoraServices/Backend/FriendsLiveWire.h"

#include "PlumoraServices/Backend/FriendsWire.h"

namespace plumora::FriendsLiveWire {

namespace {

std::string liveUuidText(const QUuid& id)
{
    return FriendsWire::uuidText(id).toStdString();
}

std::string liveTimeText(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")).toStdString();
}

} // namespace

QString channelName(const QUuid& friendship)
{
    return QStringLiteral("plumora-friendship:") + friendship.toString(QUuid::WithoutBraces).toLower();
}

Json presenceState(const QUuid& user)
{
    return Json{{"user_id", user.toString(QUuid::WithoutBraces).toLower().toStdString()}};
}

std::optional<QUuid> presenceUser(const Json& state)
{
    if (!state.is_object())
        return std::nullopt;
    const auto found = state.find("user_id");
    if (found == state.end() || !found->is_string())
        return std::nullopt;
    const QUuid user(QString::fromStdString(found->get<std::string>()));
    return user.isNull() ? std::nullopt : std::optional<QUuid>(user);
}

Json EmojiEnvelope::toJson() const
{
    Json record = Json::object();
    record["friendship_id"] = liveUuidText(friendshipID);
    record["sender_id"] = liveUuidText(senderID);
    record["message_id"] = liveUuidText(messageID);
    record["created_at"] = liveTimeText(createdAt);
    record["emoji_id"] = emojiID.toStdString();
    record["emoji_symbol"] = emojiSymbol.toStdString();
    record["sender_companion_id"] = senderCompanionID.toStdString();
    record["sender_companion_name"] = senderCompanionName.toStdString();
    return record;
}

EmojiEnvelope EmojiEnvelope::fromJson(const Json& record)
{
    requireObject(record);
    EmojiEnvelope envelope;
    envelope.friendshipID = readRequired<QUuid>(record, "friendship_id");
    envelope.senderID = readRequired<QUuid>(record, "sender_id");
    envelope.messageID = readRequired<QUuid>(record, "message_id");
    envelope.createdAt = FriendsWire::timestamp(record, "created_at");
    envelope.emojiID = readRequired<QString>(record, "emoji_id");
    envelope.emojiSymbol = readRequired<QString>(record, "emoji_symbol");
    envelope.senderCompanionID = readRequired<QString>(record, "sender_companion_id");
    envelope.senderCompanionName = readRequired<QString>(record, "sender_companion_name");
    return envelope;
}

Json EmojiClaimEnvelope::toJson() const
{
    Json record = Json::object();
    record["friendship_id"] = liveUuidText(friendshipID);
    record["message_id"] = liveUuidText(messageID);
    record["claimant_session_id"] = liveUuidText(claimantSessionID);
    record["priority"] = priority;
    return record;
}

EmojiClaimEnvelope EmojiClaimEnvelope::fromJson(const Json& record)
{
    requireObject(record);
    EmojiClaimEnvelope envelope;
    envelope.friendshipID = readRequired<QUuid>(record, "friendship_id");
    envelope.messageID = readRequired<QUuid>(record, "message_id");
    envelope.claimantSessionID = readRequired<QUuid>(record, "claimant_session_id");
    envelope.priority = readRequired<qint64>(record, "priority");
    return envelope;
}

const Json& broadcastRecord(const Json& message)
{
    static const Json none;
    if (!message.is_object())
        return none;
    const auto payload = message.find("payload");
    return payload == message.end() ? none : *payload;
}

} // namespace plumora::FriendsLiveWire
