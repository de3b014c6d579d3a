#include "PlumoraServices/Backend/CommunityChatWire.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/WireNumbers.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace plumora::CommunityChatWire {

namespace {

QUuid wireUuid(const Json& object, std::string_view key)
{
    const QString text = readRequired<QString>(object, key);
    const QUuid id(text);
    if (id.isNull())
        throw JsonDecodeError(std::string(key), "not a UUID");
    return id;
}

std::optional<QUuid> wireOptionalUuid(const Json& object, std::string_view key)
{
    const std::optional<QString> text = readOptional<QString>(object, key);
    if (!text)
        return std::nullopt;
    const QUuid id(*text);
    if (id.isNull())
        throw JsonDecodeError(std::string(key), "not a UUID");
    return id;
}

std::optional<QDateTime> wireOptionalTimestamp(const Json& object, std::string_view key)
{
    const std::optional<QString> text = readOptional<QString>(object, key);
    if (!text)
        return std::nullopt;
    const std::optional<QDateTime> time = parseTimestamp(*text);
    if (!time)
        throw JsonDecodeError(std::string(key), "Invalid Supabase timestamp: " + text->toStdString());
    return time;
}

QDateTime wireTimestamp(const Json& object, std::string_view key)
{
    readRequired<QString>(object, key);
    return *wireOptionalTimestamp(object, key);
}

std::optional<QUrl> wireUrl(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

QString wireLowerUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

} // namespace

std::optional<QDateTime> parseTimestamp(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // Qt reads milliseconds; longer fractions (PostgreSQL writes microseconds) are cut to them.
    QString normalized = text;
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0) {
        qsizetype end = dot + 1;
        while (end < text.size() && text[end].isDigit())
            ++end;
        const QString fraction = text.mid(dot + 1, end - dot - 1).left(3).leftJustified(3, u'0');
        normalized = text.left(dot + 1) + fraction + text.mid(end);
    }
    const QDateTime time = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

ChatMessageRow ChatMessageRow::decode(const Json& row)
{
    requireObject(row);
    ChatMessageRow decoded;
    decoded.id = wireUuid(row, "id");
    decoded.channelID = readRequired<QString>(row, "channel_id");
    decoded.authorID = wireUuid(row, "author_id");
    decoded.body = readRequired<QString>(row, "body");
    decoded.createdAt = wireTimestamp(row, "created_at");
    const Json author = readRequired<Json>(row, "author");
    try {
        if (!author.is_object())
            throw JsonDecodeError({}, "expected an object");
        decoded.author.id = wireUuid(author, "id");
        decoded.author.displayName = readRequired<QString>(author, "display_name");
        decoded.author.avatarURLString = readOptional<QString>(author, "avatar_url");
    } catch (const JsonDecodeError& error) {
        throw error.within("author");
    }
    return decoded;
}

QString messageSelection()
{
    return QStringLiteral(
        "id,\nchannel_id,\nauthor_id,\nbody,\ncreated_at,\n"
        "author:profiles!chat_messages_author_id_fkey(\n  id,\n  display_name,\n  avatar_url\n)");
}

SendMessageRPCRow SendMessageRPCRow::decode(const Json& row)
{
    requireObject(row);
    SendMessageRPCRow decoded;
    decoded.decision = readRequired<SendDecision>(row, "decision");
    // A hostile wait is held to a day rather than failing the whole answer.
    if (const auto retry = row.find("retry_after_seconds"); retry != row.end() && retry->is_number())
        decoded.retryAfterSeconds = clampedWireInteger(*retry, 0, 24 * 3600);
    else
        decoded.retryAfterSeconds = readOptional<qint64>(row, "retry_after_seconds");
    decoded.messageID = wireOptionalUuid(row, "message_id");
    decoded.messageChannelID = readOptional<QString>(row, "message_channel_id");
    decoded.messageAuthorID = wireOptionalUuid(row, "message_author_id");
    decoded.messageBody = readOptional<QString>(row, "message_body");
    decoded.messageCreatedAt = wireOptionalTimestamp(row, "message_created_at");
    decoded.authorDisplayName = readOptional<QString>(row, "author_display_name");
    decoded.authorAvatarURLString = readOptional<QString>(row, "author_avatar_url");
    return decoded;
}

Json sendArguments(PlumoraCommunityChatChannel channel, const QString& trimmedBody,
                   const QUuid& clientRequestID)
{
    Json arguments = Json::object();
    arguments["p_channel_id"] = rawValue(channel).toStdString();
    arguments["p_body"] = trimmedBody.toStdString();
    arguments["p_client_request_id"] = wireLowerUuid(clientRequestID).toStdString();
    return arguments;
}

std::optional<PlumoraCommunityChatMessage> message(const ChatMessageRow& row)
{
    const std::optional<PlumoraCommunityChatChannel> channel =
        fromRawValue<PlumoraCommunityChatChannel>(row.channelID);
    if (!channel)
        return std::nullopt;
    PlumoraCommunityChatMessage message;
    message.id = row.id;
    message.channel = *channel;
    message.author.id = wireLowerUuid(row.author.id);
    message.author.displayName = row.author.displayName;
    message.author.avatarURL = wireUrl(row.author.avatarURLString);
    message.body = row.body;
    message.createdAt = row.createdAt;
    return message;
}

std::optional<PlumoraCommunityChatMessage> message(const SendMessageRPCRow& row)
{
    if (!row.messageID || !row.messageChannelID || !row.messageAuthorID || !row.messageBody ||
        !row.messageCreatedAt || !row.authorDisplayName)
        return std::nullopt;
    const std::optional<PlumoraCommunityChatChannel> channel =
        fromRawValue<PlumoraCommunityChatChannel>(*row.messageChannelID);
    if (!channel)
        return std::nullopt;
    PlumoraCommunityChatMessage message;
    message.id = *row.messageID;
    message.channel = *channel;
    message.author.id = wireLowerUuid(*row.messageAuthorID);
    message.author.displayName = *row.authorDisplayName;
    message.author.avatarURL = wireUrl(row.authorAvatarURLString);
    message.body = *row.messageBody;
    message.createdAt = *row.messageCreatedAt;
    return message;
}

int retryDelay(const SendMessageRPCRow& row)
{
    if (!row.retryAfterSeconds || *row.retryAfterSeconds < 1)
        return 1;
    return int(std::min<qint64>(*row.retryAfterSeconds, std::numeric_limits<int>::max()));
}

AvatarDetails avatarDetails(const std::optional<QUrl>& avatarURL)
{
    AvatarDetails details;
    if (!avatarURL)
        return details;
    const QUrlQuery query(*avatarURL);
    for (const QString& name : {QStringLiteral("v"), QStringLiteral("avatar_version")}) {
        if (details.version)
            break;
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (key != name)
                continue;
            if (!value.isEmpty())
                details.version = value;
            break;
        }
    }
    const QStringList components = avatarURL->path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    const qsizetype avatars = components.indexOf(QStringLiteral("avatars"));
    if (avatars >= 0 && avatars + 1 < components.size()) {
        const QString path = components.mid(avatars + 1).join(u'/');
        if (!path.isEmpty())
            details.path = path;
    }
    return details;
}

QString normalizedDisplayName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Friend") : trimmed;
}

Json publicProfileMutation(const QUuid& userID, const PlumoraUserProfile& profile)
{
    Json mutation = Json::object();
    mutation["id"] = wireLowerUuid(userID).toStdString();
    mutation["display_name"] = normalizedDisplayName(profile.displayName).toStdString();
    const AvatarDetails details = avatarDetails(profile.avatarURL);
    if (details.path)
        mutation["avatar_path"] = details.path->toStdString();
    if (details.version)
        mutation["avatar_version"] = details.version->toStdString();
    if (profile.avatarURL)
        mutation["avatar_url"] = profile.avatarURL->toString(QUrl::FullyEncoded).toStdString();
    return mutation;
}

} // namespace plumora::CommunityChatWire
