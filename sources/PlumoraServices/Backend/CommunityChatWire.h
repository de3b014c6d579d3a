#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/PlumoraCommunityChatMessage.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace plumora {

// The community chat's records as the backend sends and takes them. Decoding is strict: a
// missing or null required key throws a JsonDecodeError naming it.
namespace CommunityChatWire {

// An internet date-time: "T" between date and time, seconds, an optional fraction, and the
// zone as "Z" or "+hh:mm". Anything else (a space for the "T", no zone) is none.
std::optional<QDateTime> parseTimestamp(const QString& text);

// A row of "profiles" embedded as a message's author.
struct ChatProfileRow
{
    QUuid id;
    QString displayName;
    std::optional<QString> avatarURLString;
};

// A row of "chat_messages" with its author.
struct ChatMessageRow
{
    QUuid id;
    QString channelID;
    QUuid authorID;
    QString body;
    QDateTime createdAt;
    ChatProfileRow author;

    static ChatMessageRow decode(const Json& row);
};

// The columns the load asks for, the author embedded through its foreign key.
QString messageSelection();

enum class SendDecision { sent, idempotentReplay, duplicateSuppressed, rateLimited };
PLUMORA_JSON_TEXT_ENUM(SendDecision, {SendDecision::sent, "sent"},
                       {SendDecision::idempotentReplay, "idempotent_replay"},
                       {SendDecision::duplicateSuppressed, "duplicate_suppressed"},
                       {SendDecision::rateLimited, "rate_limited"})

// The send function's answer.
struct SendMessageRPCRow
{
    SendDecision decision = SendDecision::sent;
    std::optional<qint64> retryAfterSeconds;
    std::optional<QUuid> messageID;
    std::optional<QString> messageChannelID;
    std::optional<QUuid> messageAuthorID;
    std::optional<QString> messageBody;
    std::optional<QDateTime> messageCreatedAt;
    std::optional<QString> authorDisplayName;
    std::optional<QString> authorAvatarURLString;

    static SendMessageRPCRow decode(const Json& row);
};

// The send function's arguments: "p_channel_id", "p_body", "p_client_request_id".
Json sendArguments(PlumoraCommunityChatChannel channel, const QString& trimmedBody,
                   const QUuid& clientRequestID);

// The message of a row; none when its channel is not one of the app's.
std::optional<PlumoraCommunityChatMessage> message(const ChatMessageRow& row);
// The message of a send answer; none unless every message field is there and names a channel
// of the app.
std::optional<PlumoraCommunityChatMessage> message(const SendMessageRPCRow& row);
// The retry delay of an answer: its value when at least 1, else 1.
int retryDelay(const SendMessageRPCRow& row);

// Where an avatar lives in storage, and which version, read from its address.
struct AvatarDetails
{
    std::optional<QString> path;
    std::optional<QString> version;
};
AvatarDetails avatarDetails(const std::optional<QUrl>& avatarURL);
// Trimmed; "Friend" when nothing is left.
QString normalizedDisplayName(const QString& name);
// The shared profile written to "profiles" for `userID`: "id", "display_name", and the avatar
// keys only when there is an avatar.
Json publicProfileMutation(const QUuid& userID, const PlumoraUserProfile& profile);

} // namespace CommunityChatWire

} // namespace plumora
