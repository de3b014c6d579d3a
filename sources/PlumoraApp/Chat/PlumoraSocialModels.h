#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace plumora {

// The friends' rows and direct-chat messages the desktop chat shows, as the friends controller
// holds them.

enum class PlumoraMenuFriendAvailability { online, offline, pending };

// One row of the friends roster.
struct PlumoraMenuFriend
{
    // The roster row id.
    QString id;
    QString displayName;
    PlumoraMenuFriendAvailability availability = PlumoraMenuFriendAvailability::offline;

    bool operator==(const PlumoraMenuFriend&) const = default;
};

// An emoji of the friends' emoji catalogue.
struct PlumoraFriendEmoji
{
    QString id;
    // The emoji as text.
    QString symbol;
    QString title;

    bool operator==(const PlumoraFriendEmoji&) const = default;
};

// What a direct-chat message carries.
namespace PlumoraMenuDirectChatPayload {
struct Text
{
    QString text;
    bool operator==(const Text&) const = default;
};
struct GiftSent
{
    QString displayName;
    bool operator==(const GiftSent&) const = default;
};
struct EmojiDelivery
{
    std::optional<QString> companionName;
    PlumoraFriendEmoji emoji;
    bool operator==(const EmojiDelivery&) const = default;
};
struct HelpRequest
{
    QString accessoryName;
    bool operator==(const HelpRequest&) const = default;
};
struct HelpAccepted
{
    QString accessoryName;
    bool operator==(const HelpAccepted&) const = default;
};
using Value = std::variant<Text, GiftSent, EmojiDelivery, HelpRequest, HelpAccepted>;
} // namespace PlumoraMenuDirectChatPayload

// One message of a direct chat with a friend.
struct PlumoraMenuDirectChatMessage
{
    enum class Sender { currentUser, friendUser, system };

    QUuid id;
    PlumoraMenuDirectChatPayload::Value payload;
    QDateTime sentAt;
    Sender sender = Sender::friendUser;

    bool operator==(const PlumoraMenuDirectChatMessage&) const = default;
};

} // namespace plumora
