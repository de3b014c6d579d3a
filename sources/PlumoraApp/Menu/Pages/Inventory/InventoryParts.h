#pragma once

#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardsModel.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageModel.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppCommonParts;
class AppSettingsModel;
class Clock;
class CollectionSession;
class CompanionSceneModel;
class InventoryFeeding;
class MenuParts;
class MenuRoutingModel;
class NookInventoryTabModel;
class NookParts;
class ProgressionParts;
class RewardGrantQueue;
class RewardLedgerParts;
class SettingsParts;
class ShopStateModel;
class UserStateModel;

// The companion's inventory: the accessories it wears (the wardrobe, whose equipping the desktop
// figure's drop uses too) and the menu's inventory page over them, the collection and the food
// stock.
class InventoryParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          RewardLedgerParts& rewardLedgerParts, ProgressionParts& progressionParts,
                          MenuParts& menuParts, NookParts& nookParts);
        MenuRoutingModel& menu;
        CompanionSceneModel& companionScene;
        UserStateModel& userState;
        InventoryFeeding& inventoryFeeding;
        const AppSettingsModel& settings;
        const AccessModel& access;
        const Clock& clock;
        const ShopStateModel& shop;
        // The collection cards read the collection and spend through the grant queue.
        CollectionSession& collection;
        RewardGrantQueue& rewardGrants;
        // Putting an accessory on counts for the day's missions.
        AccessoryEquipMissions& accessoryMissions;
        // The nooks tab's rooms and furniture editor; none for a page built without the nook,
        // whose nooks tab then stays empty.
        NookInventoryTabModel* nooks = nullptr;
    };

    explicit InventoryParts(const Needs& needs);
    ~InventoryParts();

    InventoryParts(const InventoryParts&) = delete;
    InventoryParts& operator=(const InventoryParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Inventory/PlumoraInventoryPage.qml";

    std::unique_ptr<AccessoryWardrobe> wardrobe;
    std::unique_ptr<CollectionCardsModel> collectionCards;
    std::unique_ptr<InventoryPageModel> inventoryPage;
};

} // namespace plumora
