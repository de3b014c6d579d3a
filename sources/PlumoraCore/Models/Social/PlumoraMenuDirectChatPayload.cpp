#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatPayload.h"

#include "PlumoraAppSupport/JsonRecord.h"

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraFriendMessageMetadata);

namespace plumora {

namespace {

using Payload = PlumoraMenuDirectChatPayload;

// The markers, spaces included: U+1F381 WRAPPED PRESENT, U+1F9E9 JIGSAW PUZZLE PIECE, U+1F49B
// YELLOW HEART and U+2014 EM DASH.
const QString kGiftPrefix = QStringLiteral("Sent a gift to ");
const QString kGiftSuffix = QStringLiteral(" \U0001F381");
const QString kHelpRequestPrefix = QStringLiteral("\U0001F9E9 Needs your help to unlock ");
const QString kHelpAcceptedPrefix = QStringLiteral("\U0001F49B On it \u2014 helping unlock ");
const QString kLegacyEmojiSeparator = QStringLiteral(" delivered ");

// The name between the gift markers, as it stands (possibly empty). A text too short to hold both
// markers apart ("Sent a gift to 🎁", the two sharing their space) names no one.
std::optional<QString> giftDisplayName(const QString& text)
{
    if (!text.startsWith(kGiftPrefix) || !text.endsWith(kGiftSuffix))
        return std::nullopt;
    const qsizetype nameLength = text.size() - kGiftPrefix.size() - kGiftSuffix.size();
    if (nameLength < 0)
        return std::nullopt;
    return text.mid(kGiftPrefix.size(), nameLength);
}

// The older plain form of an emoji delivery: "<companion name> delivered <symbol>", split at the
// last separator, so a name may itself contain the word.
std::optional<Payload::EmojiDelivery> legacyEmojiDelivery(const QString& text)
{
    const qsizetype separator = text.lastIndexOf(kLegacyEmojiSeparator);
    if (separator < 0)
        return std::nullopt;
    const QString companionName = text.left(separator).trimmed();
    const QString symbol = text.mid(separator + kLegacyEmojiSeparator.size()).trimmed();
    if (companionName.isEmpty())
        return std::nullopt;
    const auto emoji = PlumoraFriendEmojiCatalog::emojiWithSymbol(symbol);
    if (!emoji)
        return std::nullopt;
    return Payload::EmojiDelivery{companionName, *emoji};
}

// The accessory after a help marker, trimmed; none when nothing is left.
std::optional<QString> helpAccessoryName(const QString& trimmed, const QString& prefix)
{
    if (!trimmed.startsWith(prefix))
        return std::nullopt;
    const QString name = trimmed.mid(prefix.size()).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

Payload emojiDeliveryFromHosted(const QString& body, const PlumoraFriendMessageMetadata& metadata)
{
    const QString trimmed = body.trimmed();
    std::optional<PlumoraFriendEmoji> emoji;
    if (metadata.emojiID)
        emoji = PlumoraFriendEmojiCatalog::emoji(*metadata.emojiID);
    if (!emoji)
        emoji = PlumoraFriendEmojiCatalog::emojiWithSymbol(trimmed);
    if (emoji)
        return Payload::EmojiDelivery{metadata.senderCompanionName, *emoji};
    if (auto legacy = legacyEmojiDelivery(trimmed))
        return *legacy;
    return Payload::Text{body};
}

} // namespace

PlumoraMenuDirectChatPayload PlumoraMenuDirectChatPayload::fromBody(const QString& body)
{
    const QString trimmed = body.trimmed();
    if (auto name = giftDisplayName(trimmed))
        return GiftSent{*name};
    if (auto accessory = helpAccessoryName(trimmed, kHelpRequestPrefix))
        return HelpRequest{*accessory};
    if (auto accessory = helpAccessoryName(trimmed, kHelpAcceptedPrefix))
        return HelpAccepted{*accessory};
    if (auto legacy = legacyEmojiDelivery(trimmed))
        return *legacy;
    return Text{body};
}

PlumoraMenuDirectChatPayload
PlumoraMenuDirectChatPayload::fromBody(const QString& body, PlumoraFriendMessageKind messageKind,
                                       const PlumoraFriendMessageMetadata& metadata)
{
    switch (messageKind) {
    case PlumoraFriendMessageKind::text:
        return fromBody(body);
    case PlumoraFriendMessageKind::giftSent:
        // A gift message is matched as it stands: no trimming, no other markers.
        if (auto name = giftDisplayName(body))
            return GiftSent{*name};
        return Text{body};
    case PlumoraFriendMessageKind::emojiDelivery:
        return emojiDeliveryFromHosted(body, metadata);
    }
    return Text{body};
}

QString PlumoraMenuDirectChatPayload::body() const
{
    struct TextForm
    {
        QString operator()(const Text& payload) const { return payload.text; }
        QString operator()(const GiftSent& payload) const
        {
            return kGiftPrefix + payload.displayName + kGiftSuffix;
        }
        QString operator()(const EmojiDelivery& payload) const { return payload.emoji.symbol; }
        QString operator()(const HelpRequest& payload) const
        {
            return kHelpRequestPrefix + payload.accessoryName;
        }
        QString operator()(const HelpAccepted& payload) const
        {
            return kHelpAcceptedPrefix + payload.accessoryName;
        }
    };
    return std::visit(TextForm{}, value);
}

std::size_t qHash(const PlumoraMenuDirectChatPayload& payload, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(payload.value.index());
    std::visit(
        [&](const auto& content) {
            using Case = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<Case, Payload::Text>) {
                hasher.add(content.text);
            } else if constexpr (std::is_same_v<Case, Payload::GiftSent>) {
                hasher.add(content.displayName);
            } else if constexpr (std::is_same_v<Case, Payload::EmojiDelivery>) {
                hasher.add(content.companionName);
                hasher.add(qHash(content.emoji));
            } else {
                hasher.add(content.accessoryName);
            }
        },
        payload.value);
    return hasher.value();
}

} // namespace plumora
