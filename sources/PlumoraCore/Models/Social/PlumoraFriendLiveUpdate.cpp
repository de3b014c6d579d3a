#include "PlumoraCore/Models/Social/PlumoraFriendLiveUpdate.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

std::size_t qHash(const PlumoraFriendLiveEmojiDelivery& delivery, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(delivery.friendshipID);
    hasher.add(delivery.friendUserID);
    hasher.add(delivery.messageID);
    hasher.add(delivery.createdAt);
    hasher.add(delivery.senderCompanionID);
    hasher.add(delivery.senderCompanionName);
    hasher.add(qHash(delivery.emoji));
    return hasher.value();
}

std::size_t qHash(const PlumoraFriendLiveEmojiClaim& claim, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(claim.friendshipID);
    hasher.add(claim.messageID);
    hasher.add(claim.claimantSessionID);
    hasher.add(claim.priority);
    return hasher.value();
}

std::size_t qHash(const PlumoraFriendLiveUpdate& update, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(update.value.index());
    std::visit(
        [&](const auto& content) {
            using Case = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<Case, PlumoraFriendLiveUpdate::Presence>) {
                hasher.add(content.friendshipID);
                hasher.add(content.friendUserID);
                hasher.add(content.isOnline);
            } else {
                hasher.add(qHash(content));
            }
        },
        update.value);
    return hasher.value();
}

std::size_t qHash(const PlumoraFriendEmojiDeliveryResult& result, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(result.messageID);
    hasher.add(result.createdAt);
    hasher.add(result.emojiCooldownUntil);
    hasher.add(result.emojiRecorded);
    return hasher.value();
}

} // namespace plumora
