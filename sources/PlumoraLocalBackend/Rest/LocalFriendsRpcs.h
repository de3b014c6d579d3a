#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include <chrono>

namespace plumora {

class LocalBackendStore;
class LocalRealtimeHub;

namespace LocalFriendsRules {
// An unanswered request lapses after this long.
inline constexpr std::chrono::hours requestLifetime{24 * 30};
// After a recorded gift, no further gift from the same sender on that friendship for this long.
inline constexpr std::chrono::hours giftCooldown{24};
// Paid for an accessory the receiver already won from a gift.
inline constexpr qint64 duplicateAccessoryTokens = 25;
inline constexpr qint64 minimumEmojiCooldownSeconds = 1;
inline constexpr qint64 maximumEmojiCooldownSeconds = 3600;
// Requests a sender may send within an hour: to anyone, and to one person (cancelled ones count).
inline constexpr int requestsPerHour = 20;
inline constexpr int requestsPerHourToOnePerson = 3;
// A declined sender may not ask the same person again for this long.
inline constexpr std::chrono::hours declineHold{24 * 7};
} // namespace LocalFriendsRules

// The friends functions, each for a signed-in caller who is a party to the request, friendship
// or gift it names: lookup by public ID (case-insensitive, through "plumora_identities"),
// requests sent (within the hourly limits, and not to someone who declined the sender lately),
// answered and listed, friendships listed and removed. A removal ends both
// users' membership of the friendship's channel on `realtime` at once.
void installLocalFriendRequestRpcs(LocalRestService& rest, LocalRealtimeHub& realtime, Clock& clock);
// Direct messages and emoji deliveries: a delivery inside the sender's cooldown on that
// friendship (the longer of the caller's and `minimumEmojiCooldown`) is answered, not recorded.
void installLocalFriendMessageRpcs(LocalRestService& rest, Clock& clock,
                                   std::chrono::seconds minimumEmojiCooldown);
// Gifts: recorded outside the sender's 24-hour cooldown, listed, accepted, opened (the food
// granted once into the receiver's synced inventory, the accessory named the first time won,
// later ones paid in tokens to the wallet) and marked revealed; repeats answer as the first did.
void installLocalFriendGiftRpcs(LocalRestService& rest, LocalBackendStore& store, Clock& clock);

} // namespace plumora
