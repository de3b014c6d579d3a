#include "PlumoraApp/Menu/Pages/Inventory/InventoryAccessorySections.h"

#include "PlumoraApp/Shop/AccessoryShuffle.h"
#include "PlumoraApp/Shop/AccessoryStableSeed.h"

#include <algorithm>

namespace plumora {

InventoryAccessoriesContent inventoryAccessoriesContent(bool catalogHasAccessories, bool gatingPending,
                                                        bool hasOwnedAccessories)
{
    if (!catalogHasAccessories)
        return InventoryAccessoriesContent::emptyWardrobe;
    if (gatingPending)
        return InventoryAccessoriesContent::loading;
    return hasOwnedAccessories ? InventoryAccessoriesContent::grid : InventoryAccessoriesContent::noneOwned;
}

bool accessoryGatingPending(PlumoraFeatureAvailability tokenShop, bool isAuthenticated,
                            bool shopLoadedAtLeastOnce, bool shopLoadFailed)
{
    return tokenShop != PlumoraFeatureAvailability::off && isAuthenticated && !shopLoadedAtLeastOnce &&
           !shopLoadFailed;
}

QString noneOwnedSubtitle(PlumoraFeatureAvailability tokenShop)
{
    return tokenShop == PlumoraFeatureAvailability::off ? QStringLiteral("Accessories will appear here.")
                                                        : QStringLiteral("Head on to the shop!");
}

std::vector<CompanionAccessoryManifest> randomisedAccessories(const CompanionAccessoryCatalog& catalog,
                                                              const QString& slotID, const QString& packID)
{
    std::vector<CompanionAccessoryManifest> inSlot;
    std::copy_if(catalog.accessories.begin(), catalog.accessories.end(), std::back_inserter(inSlot),
                 [&](const auto& accessory) { return accessory.slot == slotID; });
    stableShuffle(inSlot, plumoraStableSeed(packID, slotID));
    return inSlot;
}

std::vector<InventoryAccessorySection> inventoryAccessorySections(const CompanionAccessoryCatalog& catalog,
                                                                  const QString& packID,
                                                                  const std::set<QString>& equippedIDs,
                                                                  const AccessoryUnlockedRule& unlocked)
{
    std::vector<InventoryAccessorySection> sections;
    InventoryAccessorySection worn{QStringLiteral("Currently wearing"), {}};
    for (const auto& accessory : catalog.accessories)
        if (equippedIDs.contains(accessory.id) && unlocked(accessory))
            worn.accessories.push_back(accessory);
    if (!worn.accessories.empty())
        sections.push_back(std::move(worn));
    for (const auto& slot : catalog.slots_) {
        InventoryAccessorySection section{slot.displayName, {}};
        for (auto& accessory : randomisedAccessories(catalog, slot.id, packID))
            if (!equippedIDs.contains(accessory.id) && unlocked(accessory))
                section.accessories.push_back(std::move(accessory));
        if (!section.accessories.empty())
            sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace plumora
