#include "PlumoraApp/Menu/Pages/Inventory/InventoryParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

InventoryParts::Needs InventoryParts::Needs::from(const AppCommonParts& common, SettingsParts& settingsParts,
                                                  RewardLedgerParts& rewardLedgerParts,
                                                  ProgressionParts& progressionParts, MenuParts& menuParts,
                                                  NookParts& nookParts)
{
    return Needs{.menu = *menuParts.menu,
                 .companionScene = common.companionScene,
                 .userState = common.userState,
                 .inventoryFeeding = *settingsParts.inventoryFeeding,
                 .settings = common.settings,
                 .access = common.access,
                 .clock = common.env.clock,
                 .shop = common.shop,
                 .collection = *rewardLedgerParts.collection,
                 .rewardGrants = *rewardLedgerParts.rewardGrants,
                 .accessoryMissions = *progressionParts.progression,
                 .nooks = nookParts.inventoryTab.get()};
}

InventoryParts::InventoryParts(const Needs& needs)
{
    wardrobe = std::make_unique<AccessoryWardrobe>(AccessoryWardrobe::Parts{
        .scene = needs.companionScene, .userState = needs.userState, .missions = &needs.accessoryMissions});
    collectionCards = std::make_unique<CollectionCardsModel>(
        CollectionCardsModel::Parts{.scene = needs.companionScene,
                                    .wardrobe = *wardrobe,
                                    .collection = needs.collection,
                                    .grants = needs.rewardGrants,
                                    .shop = needs.shop,
                                    .surfaceState = *needs.menu.surfaceState(),
                                    .clock = needs.clock});
    inventoryPage =
        std::make_unique<InventoryPageModel>(InventoryPageModel::Parts{.menu = needs.menu,
                                                                       .wardrobe = *wardrobe,
                                                                       .feeding = needs.inventoryFeeding,
                                                                       .settings = needs.settings,
                                                                       .access = needs.access,
                                                                       .scene = needs.companionScene,
                                                                       .userState = needs.userState,
                                                                       .collection = *collectionCards,
                                                                       .nooks = needs.nooks});
    const QUrl page(QString::fromLatin1(pageUrl));
    needs.menu.pageRegistry()->setPageModel(page, inventoryPage.get());
    needs.menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::inventory), page);
}

InventoryParts::~InventoryParts()
{
    // The registry outlives this composition; it must not hand out the page's part after it.
    inventoryPage.reset();
    collectionCards.reset();
    wardrobe.reset();
}

} // namespace plumora
