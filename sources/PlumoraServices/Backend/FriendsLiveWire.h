#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// The records of a friendship's realtime channel. Both friends name the channel alike and
// meet there; each tracks {"user_id"} as its presence; an emoji delivery and a claim travel as
// broadcasts. UUIDs are written in upper case and read in either case, times are written in
// UTC with milliseconds and "Z" and read with the friends functions' timestamp rule. A record
// missing a key, or with one of the wrong type, throws a JsonDecodeError naming it.
namespace FriendsLiveWire {

inline constexpr auto emojiDeliveryEvent = "friend-emoji-delivery";
inline constexpr auto emojiClaimEvent = "friend-emoji-delivery-claim";

// "plumora-friendship:" and the friendship's UUID in lower case.
QString channelName(const QUuid& friendship);

// {"user_id": the user's UUID in lower case}.
Json presenceState(const QUuid& user);
// The user of a tracked presence state; none when it is not such an object or its "user_id"
// is not a UUID.
std::optional<QUuid> presenceUser(const Json& state);

// A recorded emoji delivery, announced by its sender.
struct EmojiEnvelope
{
    QUuid friendshipID;
    QUuid senderID;
    QUuid messageID;
    QDateTime createdAt;
    QString emojiID;
    QString emojiSymbol;
    QString senderCompanionID;
    QString senderCompanionName;

    Json toJson() const;
    static EmojiEnvelope fromJson(const Json& record);
};

// One instance's bid to present a delivery.
struct EmojiClaimEnvelope
{
    QUuid friendshipID;
    QUuid messageID;
    QUuid claimantSessionID;
    qint64 priority = 0;

    Json toJson() const;
    static EmojiClaimEnvelope fromJson(const Json& record);
};

// The record a broadcast message carries: its "payload" object.
const Json& broadcastRecord(const Json& message);

} // namespace FriendsLiveWire

} // namespace plumora
