// Any bytes as what the backend sends the community chat: a row of "chat_messages" (alone, in
// the list a load answers, or in a live broadcast's envelope), the send function's answer, and
// the timestamp and avatar address inside them. Each either decodes or fails with a
// JsonDecodeError; a message made from a row keeps the row's identity, and a timestamp that
// parses reads back as the same instant.

#include "FuzzReplay/FuzzTarget.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/CommunityChatWire.h"

#include <cstdlib>

using namespace plumora;

namespace {

void checkRow(const Json& value)
{
    try {
        const CommunityChatWire::ChatMessageRow row = CommunityChatWire::ChatMessageRow::decode(value);
        if (!row.createdAt.isValid())
            std::abort();
        if (const auto message = CommunityChatWire::message(row); message && message->id != row.id)
            std::abort();
        if (row.author.avatarURLString)
            CommunityChatWire::avatarDetails(QUrl(*row.author.avatarURLString));
    } catch (const JsonDecodeError&) {
    }
}

void checkSendAnswer(const Json& value)
{
    try {
        const CommunityChatWire::SendMessageRPCRow row = CommunityChatWire::SendMessageRPCRow::decode(value);
        if (CommunityChatWire::retryDelay(row) < 1)
            std::abort();
        if (const auto message = CommunityChatWire::message(row); message && message->id != *row.messageID)
            std::abort();
    } catch (const JsonDecodeError&) {
    }
}

void checkTimestamp(const QString& text)
{
    const std::optional<QDateTime> time = CommunityChatWire::parseTimestamp(text);
    if (!time)
        return;
    if (!time->isValid())
        std::abort();
    const auto again = CommunityChatWire::parseTimestamp(time->toUTC().toString(Qt::ISODateWithMs));
    if (!again || *again != *time)
        std::abort();
}

} // namespace

PLUMORA_FUZZ_TARGET(CommunityChatRowFuzzer)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkTimestamp(QString::fromUtf8(text.data(), qsizetype(text.size())));
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return 0;
    checkRow(json);
    checkSendAnswer(json);
    if (json.is_array()) {
        for (const Json& element : json) {
            checkRow(element);
            checkSendAnswer(element);
        }
    }
    // A broadcast carries the row under "message", at the top or inside "payload".
    if (json.is_object()) {
        for (const Json* envelope : {&json, json.contains("payload") ? &json["payload"] : nullptr}) {
            if (envelope && envelope->is_object() && envelope->contains("message"))
                checkRow((*envelope)["message"]);
        }
    }
    return 0;
}
