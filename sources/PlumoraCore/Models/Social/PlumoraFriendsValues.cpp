#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"

namespace plumora {

PlumoraMenuDirectChatMessage PlumoraFriendMessage::directChatMessage(const QUuid& friendUserID) const
{
    PlumoraMenuDirectChatMessage message;
    message.id = messageID;
    message.payload = PlumoraMenuDirectChatPayload::fromBody(body, kind, metadata);
    message.sentAt = createdAt;
    message.sender = senderID == friendUserID ? PlumoraMenuDirectChatMessage::Sender::friendUser
                                              : PlumoraMenuDirectChatMessage::Sender::currentUser;
    return message;
}

} // namespace plumora
