#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiSendModels.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora {

Json PlumoraFriendEmojiSendRequest::toJson() const
{
    return Json{{"id", id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
                {"emoji", emoji.toJson()},
                {"senderCompanionID", senderCompanionID.toStdString()},
                {"senderCompanionName", senderCompanionName.toStdString()}};
}

PlumoraFriendEmojiSendRequest PlumoraFriendEmojiSendRequest::fromJson(const Json& value)
{
    const auto idText = readRequired<QString>(value, "id");
    const QUuid id(idText);
    // QUuid also reads braced text; the stored form is the bare 36 characters.
    if (id.isNull() || idText.size() != 36)
        throw JsonDecodeError("id", "expected a UUID");
    PlumoraFriendEmoji emoji;
    try {
        emoji = PlumoraFriendEmoji::fromJson(readRequired<Json>(value, "emoji"));
    } catch (const JsonDecodeError& error) {
        throw error.within("emoji");
    }
    return {.id = id,
            .emoji = std::move(emoji),
            .senderCompanionID = readRequired<QString>(value, "senderCompanionID"),
            .senderCompanionName = readRequired<QString>(value, "senderCompanionName")};
}

std::vector<PlumoraFriendEmojiSendRequest>
PlumoraFriendEmojiSendRequest::decodeQueue(const std::vector<Json>& records)
{
    std::vector<PlumoraFriendEmojiSendRequest> queue;
    queue.reserve(records.size());
    try {
        for (const Json& record : records)
            queue.push_back(fromJson(record));
    } catch (const JsonDecodeError&) {
        return {};
    }
    return queue;
}

} // namespace plumora
