#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include "PlumoraAppSupport/Json.h"

#include <QRegularExpression>

#include <algorithm>

namespace plumora {

namespace {

QUuid decodeID(const Json& value)
{
    static const QRegularExpression canonical(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QString text = decodeText(value);
    if (!canonical.match(text).hasMatch())
        throw JsonDecodeError({}, "expected a hyphenated UUID");
    return QUuid::fromString(text);
}

// Whole seconds only: the history never writes a fraction, so one in a file is not ours.
QDateTime decodeDate(const Json& value)
{
    static const QRegularExpression wholeSeconds(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    const QString text = decodeText(value);
    if (!wholeSeconds.match(text).hasMatch())
        throw JsonDecodeError({}, "expected a UTC date-time with whole seconds");
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw JsonDecodeError({}, "not a valid date");
    return date.toUTC();
}

QString encodeDate(const QDateTime& date)
{
    QDateTime utc = date.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

template <typename Decode> auto member(const Json& object, std::string_view key, Decode decode)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw JsonDecodeError(std::string(key), "missing member");
    try {
        return decode(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

} // namespace

namespace PersistedChatCoding {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

Json encodeMessage(const PersistedChatMessage& message)
{
    Json json = Json::object();
    json["version"] = message.version;
    json["id"] = idText(message.id).toStdString();
    json["companionID"] = message.companionID.toStdString();
    json["userKey"] = message.userKey.toStdString();
    json["localSequence"] = message.localSequence;
    json["role"] = message.role.toStdString();
    json["content"] = message.content.toStdString();
    json["createdAt"] = encodeDate(message.createdAt).toStdString();
    return json;
}

PersistedChatMessage decodeMessage(const Json& json)
{
    requireObject(json);
    PersistedChatMessage message;
    message.version = member(json, "version", decodeInteger<qint64>);
    message.id = member(json, "id", decodeID);
    message.companionID = member(json, "companionID", decodeText);
    message.userKey = member(json, "userKey", decodeText);
    message.localSequence = member(json, "localSequence", decodeInteger<qint64>);
    message.role = member(json, "role", decodeText);
    message.content = member(json, "content", decodeText);
    message.createdAt = member(json, "createdAt", decodeDate);
    return message;
}

Json encodeChunk(const PersistedChatChunk& chunk)
{
    Json json = Json::object();
    json["version"] = chunk.version;
    json["userKey"] = chunk.userKey.toStdString();
    json["companionID"] = chunk.companionID.toStdString();
    json["chunkSequence"] = chunk.chunkSequence;
    json["sealed"] = chunk.sealed;
    Json messages = Json::array();
    for (const PersistedChatMessage& message : chunk.messages)
        messages.push_back(encodeMessage(message));
    json["messages"] = std::move(messages);
    if (chunk.revision > 0)
        json["revision"] = chunk.revision;
    return json;
}

PersistedChatChunk decodeChunk(const Json& json)
{
    requireObject(json);
    PersistedChatChunk chunk;
    chunk.version = member(json, "version", decodeInteger<qint64>);
    chunk.userKey = member(json, "userKey", decodeText);
    chunk.companionID = member(json, "companionID", decodeText);
    chunk.chunkSequence = member(json, "chunkSequence", decodeInteger<qint64>);
    chunk.sealed = member(json, "sealed", decodeBoolean);
    chunk.messages = member(json, "messages", [](const Json& array) {
        if (!array.is_array())
            throw JsonDecodeError({}, "expected an array");
        std::vector<PersistedChatMessage> messages;
        messages.reserve(array.size());
        for (std::size_t index = 0; index < array.size(); ++index) {
            try {
                messages.push_back(decodeMessage(array[index]));
            } catch (const JsonDecodeError& error) {
                throw error.withinIndex(index);
            }
        }
        return messages;
    });
    if (json.contains("revision")) {
        chunk.revision = member(json, "revision", decodeInteger<qint64>);
        if (chunk.revision < 1)
            throw JsonDecodeError("revision", "expected a revision of 1 or more");
    }
    return chunk;
}

void sortInConversationOrder(std::vector<PersistedChatMessage>& messages)
{
    std::stable_sort(messages.begin(), messages.end(), [](const auto& left, const auto& right) {
        if (left.localSequence != right.localSequence)
            return left.localSequence < right.localSequence;
        if (left.createdAt != right.createdAt)
            return left.createdAt < right.createdAt;
        return idText(left.id) < idText(right.id);
    });
}

} // namespace PersistedChatCoding

} // namespace plumora
