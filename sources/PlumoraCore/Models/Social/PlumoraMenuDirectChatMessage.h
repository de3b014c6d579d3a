#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatPayload.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace plumora {

// How far the user has read a friend's transcript: the last message from the friend seen.
// Stored per friend in the user defaults, the ID as upper-case text and the time as seconds since
// 2001; both keys are required.
struct PlumoraFriendMessageReadCursor
{
    QUuid messageID;
    ReferenceDate sentAt;

    bool operator==(const PlumoraFriendMessageReadCursor&) const = default;
    static constexpr auto jsonFields()
    {
        using C = PlumoraFriendMessageReadCursor;
        return std::tuple{record::field("messageID", &C::messageID), record::field("sentAt", &C::sentAt)};
    }
};

// The stored form writes the ID in upper case, as the user defaults always have.
template <> Json record::encodeRecord(const PlumoraFriendMessageReadCursor& cursor);
extern template PlumoraFriendMessageReadCursor
record::decodeRecord<PlumoraFriendMessageReadCursor>(const Json&);
extern template void
record::hashRecord<PlumoraFriendMessageReadCursor>(record::Hasher&, const PlumoraFriendMessageReadCursor&);

// One line of a direct chat with a friend.
struct PlumoraMenuDirectChatMessage
{
    // `friend` is a keyword, hence friendUser.
    enum class Sender { currentUser, friendUser, system };

    // The backend's message ID for a hosted message, a fresh one for a local or optimistic one.
    QUuid id;
    PlumoraMenuDirectChatPayload payload;
    // The backend's creation time for a hosted message.
    QDateTime sentAt;
    Sender sender = Sender::friendUser;

    // A message from the friend marks how far the user has read; the user's own and system
    // messages do not.
    std::optional<PlumoraFriendMessageReadCursor> readCursor() const;

    bool operator==(const PlumoraMenuDirectChatMessage&) const = default;
};

std::size_t qHash(const PlumoraMenuDirectChatMessage& message, std::size_t seed = 0);

} // namespace plumora
