#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"

#include <QString>
#include <QUuid>

#include <concepts>
#include <optional>
#include <variant>

namespace plumora {

// The kind word of a hosted friend message.
enum class PlumoraFriendMessageKind { text, giftSent, emojiDelivery };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendMessageKind, {PlumoraFriendMessageKind::text, "text"},
                       {PlumoraFriendMessageKind::giftSent, "gift_sent"},
                       {PlumoraFriendMessageKind::emojiDelivery, "emoji_delivery"})

// Optional details of a hosted friend message. Only emojiID and senderCompanionName shape a
// payload.
struct PlumoraFriendMessageMetadata
{
    // The catalogue ID of a delivered emoji.
    std::optional<QString> emojiID;
    // The pack ID of the sender's companion.
    std::optional<QString> senderCompanionID;
    std::optional<QString> senderCompanionName;
    // The backend's gift ID of a gift message.
    std::optional<QUuid> giftID;

    bool operator==(const PlumoraFriendMessageMetadata&) const = default;
    static constexpr auto jsonFields()
    {
        using M = PlumoraFriendMessageMetadata;
        return std::tuple{record::field("emojiID", &M::emojiID),
                          record::field("senderCompanionID", &M::senderCompanionID),
                          record::field("senderCompanionName", &M::senderCompanionName),
                          record::field("giftID", &M::giftID)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraFriendMessageMetadata);

// What a direct-chat message carries. Friends' clients exchange the structured cases as text
// with fixed markers (body), and read them back with fromBody; whatever no reader recognises
// stays text.
struct PlumoraMenuDirectChatPayload
{
    struct Text
    {
        QString text;
        bool operator==(const Text&) const = default;
    };
    // The sender sent the daily gift to the friend named.
    struct GiftSent
    {
        QString displayName;
        bool operator==(const GiftSent&) const = default;
    };
    // The sender's companion carried an emoji over.
    struct EmojiDelivery
    {
        // The companion's name, when known.
        std::optional<QString> companionName;
        PlumoraFriendEmoji emoji;
        bool operator==(const EmojiDelivery&) const = default;
    };
    // The sender asks for help to unlock the accessory.
    struct HelpRequest
    {
        QString accessoryName;
        bool operator==(const HelpRequest&) const = default;
    };
    // The sender took on a help request for the accessory.
    struct HelpAccepted
    {
        QString accessoryName;
        bool operator==(const HelpAccepted&) const = default;
    };
    using Value = std::variant<Text, GiftSent, EmojiDelivery, HelpRequest, HelpAccepted>;

    Value value;

    PlumoraMenuDirectChatPayload() = default;
    template <typename Case>
    requires std::constructible_from<Value, Case> PlumoraMenuDirectChatPayload(Case payload)
        : value(std::move(payload))
    {
    }

    // A plain text body: a typed message, a sample reply, a hosted message of kind text.
    static PlumoraMenuDirectChatPayload fromBody(const QString& body);
    // A hosted message from its body, kind word and metadata.
    static PlumoraMenuDirectChatPayload fromBody(const QString& body, PlumoraFriendMessageKind messageKind,
                                                 const PlumoraFriendMessageMetadata& metadata);

    // The text form: what a transcript shows, and what is sent for a help request or acceptance.
    // An emoji delivery's text is its bare symbol, which reads back as text.
    QString body() const;

    bool operator==(const PlumoraMenuDirectChatPayload&) const = default;
};

std::size_t qHash(const PlumoraMenuDirectChatPayload& payload, std::size_t seed = 0);

} // namespace plumora
