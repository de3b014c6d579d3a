#include "PlumoraApp/Shop/ShopOwnedPartAccessories.h"

namespace plumora {

std::set<QString> shopOwnedPartAccessoryIDs(const PlumoraFeatureFlags& flags,
                                            const PlumoraCollectionState& collection)
{
    if (flags.accessoryParts != PlumoraFeatureAvailability::enabled)
        return {};
    return collection.ownedShopPartAccessoryIDsStore.value_or(std::set<QString>{});
}

} // namespace plumora
