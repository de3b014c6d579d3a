// Putting accessories on and off: the catalog, slot conflicts, colours, the stored state and the
// figure's skins.
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"
#include "WardrobeFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString pack = QStringLiteral("wardrobe");

struct RecordedEquipMissions : AccessoryEquipMissions
{
    void recordAccessoryEquipped(bool wasPurchased) override { equips.push_back(wasPurchased); }
    std::vector<bool> equips;
};

class Wardrobe : public ::testing::Test
{
protected:
    std::set<QString> worn() const { return wardrobe.accessoryStateSnapshot(pack).equippedAccessoryIDs; }

    WardrobeState state;
    RecordedEquipMissions missions;
    AccessoryWardrobe wardrobe{{.scene = state.scene, .userState = state.userState, .missions = &missions}};
};

TEST_F(Wardrobe, ReadsEachPacksCatalogFromItsFolder)
{
    ASSERT_TRUE(wardrobe.activeAccessoryCatalog());
    EXPECT_EQ(wardrobe.activeAccessoryCatalog()->accessories.size(), 4u);
    EXPECT_TRUE(wardrobe.hasOwnedAccessories()) << "without a shop every accessory is unlocked";

    state.scene.setSelectedPack(std::nullopt);
    EXPECT_FALSE(wardrobe.activeAccessoryCatalog());
    EXPECT_FALSE(wardrobe.hasOwnedAccessories());
}

TEST_F(Wardrobe, EquippingTakesOffWhatSharesOrRulesOutTheSlot)
{
    QSignalSpy outfit(&wardrobe, &AccessoryWardrobe::outfitChanged);
    ASSERT_TRUE(wardrobe.equipAccessory(QStringLiteral("hat"), pack));
    ASSERT_TRUE(wardrobe.equipAccessory(QStringLiteral("scarf"), pack));
    EXPECT_EQ(worn(), (std::set<QString>{"hat", "scarf"}));

    wardrobe.equipAccessory(QStringLiteral("crown"), pack);
    EXPECT_EQ(worn(), (std::set<QString>{"crown", "scarf"})) << "one hat at a time";

    wardrobe.equipAccessory(QStringLiteral("visor"), pack);
    EXPECT_EQ(worn(), (std::set<QString>{"visor", "scarf"})) << "the visor rules out hats";

    wardrobe.equipAccessory(QStringLiteral("hat"), pack);
    EXPECT_EQ(worn(), (std::set<QString>{"hat", "scarf"})) << "and a hat rules out the visor";
    EXPECT_EQ(outfit.count(), 5);
}

TEST_F(Wardrobe, RefusesWhatTheCatalogDoesNotList)
{
    EXPECT_FALSE(wardrobe.equipAccessory(QStringLiteral("tophat"), pack));
    EXPECT_FALSE(wardrobe.equipAccessory(QStringLiteral("hat"), QStringLiteral("other-pack")));
    EXPECT_TRUE(worn().empty());

    state.userState.setStateUserKey(std::nullopt);
    EXPECT_FALSE(wardrobe.equipAccessory(QStringLiteral("hat"), pack)) << "a guest has no wardrobe";
}

TEST_F(Wardrobe, OnlyAnAccessoryPutOnCountsForTheMissions)
{
    wardrobe.equipAccessory(QStringLiteral("tophat"), pack);
    EXPECT_TRUE(missions.equips.empty()) << "the catalog does not list it";
    wardrobe.equipAccessory(QStringLiteral("hat"), pack);
    EXPECT_EQ(missions.equips, std::vector<bool>{false}) << "nothing is bought yet";
}

TEST_F(Wardrobe, KeepsTheColourChoiceApartFromWearing)
{
    EXPECT_EQ(wardrobe.selectedAccessoryVariationID(QStringLiteral("hat"), pack), QStringLiteral("red"));

    wardrobe.selectAccessoryVariation(QStringLiteral("green"), QStringLiteral("hat"), pack);
    EXPECT_EQ(wardrobe.selectedAccessoryVariationID(QStringLiteral("hat"), pack), QStringLiteral("red"))
        << "a colour the hat does not come in";

    wardrobe.selectAccessoryVariation(QStringLiteral("blue"), QStringLiteral("hat"), pack);
    EXPECT_EQ(wardrobe.selectedAccessoryVariation(QStringLiteral("hat"), pack)->id, QStringLiteral("blue"));
    EXPECT_TRUE(worn().empty()) << "choosing a colour does not put it on";

    wardrobe.equipAccessory(QStringLiteral("hat"), pack, QStringLiteral("red"));
    EXPECT_EQ(wardrobe.selectedAccessoryVariationID(QStringLiteral("hat"), pack), QStringLiteral("red"));
}

TEST_F(Wardrobe, AStoredColourTheCatalogDroppedFallsBackToTheFirst)
{
    state.userState.updateInventoryState(pack, [](PlumoraCompanionInventoryState& inventory) {
        inventory.selectedAccessoryVariations[QStringLiteral("hat")] = QStringLiteral("purple");
    });
    EXPECT_EQ(wardrobe.selectedAccessoryVariationID(QStringLiteral("hat"), pack), QStringLiteral("purple"));
    EXPECT_EQ(wardrobe.selectedAccessoryVariation(QStringLiteral("hat"), pack)->id, QStringLiteral("red"));
}

TEST_F(Wardrobe, StoresTheOutfitPerUserAndLeavesTheOtherFieldsAlone)
{
    state.userState.updateInventoryState(pack, [](PlumoraCompanionInventoryState& inventory) {
        inventory.equippedAccessory = PlumoraInventoryAccessory::blueCap;
        inventory.firstEquippedAccessoryIDs = {QStringLiteral("scarf")};
    });
    wardrobe.equipAccessory(QStringLiteral("hat"), pack);
    wardrobe.unequipAccessory(QStringLiteral("hat"), pack, true);
    wardrobe.equipAccessory(QStringLiteral("scarf"), pack);

    const PlumoraCompanionInventoryState stored = state.userState.inventoryState(pack);
    EXPECT_EQ(stored.equippedAccessoryIDs, (std::set<QString>{"scarf"}));
    EXPECT_EQ(stored.equippedAccessory, PlumoraInventoryAccessory::blueCap);
    EXPECT_EQ(stored.firstEquippedAccessoryIDs, (std::set<QString>{"scarf"}));
    state.defaults->flush();
    const auto onDisk = state.defaults->json(UserStateKeys::inventoryState);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->at("user-1").at("wardrobe").at("equippedAccessoryIDs"), Json::array({"scarf"}));
}

TEST_F(Wardrobe, TakingOffWhatIsNotWornChangesNothing)
{
    QSignalSpy outfit(&wardrobe, &AccessoryWardrobe::outfitChanged);
    wardrobe.unequipAccessory(QStringLiteral("hat"), pack, true);
    EXPECT_EQ(outfit.count(), 0);
}

} // namespace
} // namespace plumora::testing
