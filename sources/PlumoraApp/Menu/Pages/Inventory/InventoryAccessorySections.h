#pragma once

#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"
#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include <QString>

#include <functional>
#include <set>
#include <vector>

namespace plumora {

// What the accessories tab shows instead of, or as, its grid.
enum class InventoryAccessoriesContent {
    // No pack, no catalog or a catalog without accessories.
    emptyWardrobe,
    // The shop's ownership has not arrived yet.
    loading,
    grid,
    // The user may wear none of the pack's accessories.
    noneOwned
};

// First match wins, in the order of the cases above.
InventoryAccessoriesContent inventoryAccessoriesContent(bool catalogHasAccessories, bool gatingPending,
                                                        bool hasOwnedAccessories);
// The grid waits for the first shop load of a signed-in user while the shop is not off; a failed
// load ends the wait.
bool accessoryGatingPending(PlumoraFeatureAvailability tokenShop, bool isAuthenticated,
                            bool shopLoadedAtLeastOnce, bool shopLoadFailed);
// The subtitle of the "No accessories owned yet" placeholder.
QString noneOwnedSubtitle(PlumoraFeatureAvailability tokenShop);

// One titled grid of the tab.
struct InventoryAccessorySection
{
    QString heading;
    std::vector<CompanionAccessoryManifest> accessories;
};

// A slot's accessories in catalog order, shuffled by the pack and slot's stable seed: the same
// order on every evaluation and launch.
std::vector<CompanionAccessoryManifest> randomisedAccessories(const CompanionAccessoryCatalog& catalog,
                                                              const QString& slotID, const QString& packID);

using AccessoryUnlockedRule = std::function<bool(const CompanionAccessoryManifest&)>;

// "Currently wearing" (worn ones in catalog order) when anything is worn, then one section per
// slot with its unworn accessories shuffled; only accessories `unlocked` keeps, no empty section.
std::vector<InventoryAccessorySection> inventoryAccessorySections(const CompanionAccessoryCatalog& catalog,
                                                                  const QString& packID,
                                                                  const std::set<QString>& equippedIDs,
                                                                  const AccessoryUnlockedRule& unlocked);

} // namespace plumora
