#pragma once

#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <QUuid>

#include <optional>

namespace plumora {

struct CompanionAccessoryCatalog;

namespace FriendGiftAccessoryRewardPicker {

// The accessory of `packID`'s catalog a gift box grants: the SHA-256 of the gift ID's upper-case
// text picks the accessory with its first 8 bytes and the colour variation with the next 8
// (rarer variations less often). The same gift always gives the same reward; none without a
// pack or an accessory.
std::optional<PlumoraFriendGiftAccessoryReward>
randomFriendGiftAccessoryReward(const QUuid& giftID, const QString& packID,
                                const CompanionAccessoryCatalog* catalog);

} // namespace FriendGiftAccessoryRewardPicker

} // namespace plumora
