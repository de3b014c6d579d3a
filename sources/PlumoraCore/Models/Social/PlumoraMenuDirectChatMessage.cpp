#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

template <> Json record::encodeRecord(const PlumoraFriendMessageReadCursor& cursor)
{
    Json object = encodeRecord(cursor, JsonDateStrategy::secondsSinceReference);
    object["messageID"] = cursor.messageID.toString(QUuid::WithoutBraces).toUpper().toStdString();
    return object;
}

template PlumoraFriendMessageReadCursor record::decodeRecord<PlumoraFriendMessageReadCursor>(const Json&);
template void record::hashRecord<PlumoraFriendMessageReadCursor>(record::Hasher&,
                                                                 const PlumoraFriendMessageReadCursor&);

std::optional<PlumoraFriendMessageReadCursor> PlumoraMenuDirectChatMessage::readCursor() const
{
    // A time that cannot be written down marks nothing.
    if (sender != Sender::friendUser || !sentAt.isValid())
        return std::nullopt;
    return PlumoraFriendMessageReadCursor{id, ReferenceDate(sentAt)};
}

std::size_t qHash(const PlumoraMenuDirectChatMessage& message, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(message.id);
    hasher.add(qHash(message.payload));
    hasher.add(message.sentAt);
    hasher.add(static_cast<int>(message.sender));
    return hasher.value();
}

} // namespace plumora
