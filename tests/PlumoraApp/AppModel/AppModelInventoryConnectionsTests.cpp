// The inventory's connections in the built model: the menu's page over the wardrobe, a tile
// dragged from the page opens the figure to its drop, a tile dropped on the figure puts the
// accessory on and the scene wears it, a new scene is dressed too, the food cards feed through
// the feeding part, and closing the panel after an outfit change has the companion say a line
// about it.
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The generated Mochi pack, which ships a hat and a scarf in two colours each.
CompanionPack mochiPack()
{
    const QString folder = buildPath(QStringLiteral("resources/CompanionPacks/Mochi"));
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    manifest.open(QIODevice::ReadOnly);
    return CompanionPack(CompanionPackManifest::decode(manifest.readAll()), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(folder));
}

class InventoryConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.food = PlumoraFeatureAvailability::enabled;
        model = std::make_unique<AppModel>(environment());
        PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->companionParts().companionScene->setPacks({pack});
        model->companionParts().companionSelection->setSelectedPack(pack, std::nullopt, true);
        ASSERT_TRUE(
            waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                      std::chrono::seconds(20)));
    }

    // The atlas region the scene's slot shows in its next frame, "" for none. Skins asked for
    // while a loader held the runtime gate are combined by that frame, not at once.
    std::string shownOn(const char* slot) const
    {
        const auto scene = model->companionParts().companionScene->companionScene();
        scene->renderFrame({.size = QSizeF(200, 200)});
        const skeletal::Attachment* attachment =
            scene->drawableUnlocked().skeleton().findSlot(slot)->attachment();
        return attachment ? static_cast<const skeletal::RegionAttachment*>(attachment)->path : std::string();
    }
    InventoryPageModel& page() const { return *model->inventoryParts().inventoryPage; }

    CompanionPack pack = mochiPack();
    std::unique_ptr<AppModel> model;
};

TEST_F(InventoryConnections, TheInventoryRouteShowsThePageOverTheWardrobe)
{
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    const QUrl page = pages.pageUrl(QStringLiteral("inventory"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(pages.pageModel(page), &this->page());
    EXPECT_EQ(this->page().accessoriesContent(), "grid");
}

TEST_F(InventoryConnections, ATileDroppedOnTheFigureIsWornAndDressesTheScene)
{
    ASSERT_EQ(shownOn("hat"), "");
    const QString payload =
        QStringLiteral(R"({"packID":"%1","accessoryID":"party_hat","variationID":"sky"})").arg(pack.id());
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->acceptAccessoryDrop(
        QString::fromLatin1(DesktopCompanionStageState::accessoryMimeType), payload, true));

    const auto stored = model->stateParts().userState->inventoryState(pack.id());
    EXPECT_EQ(stored.equippedAccessoryIDs, std::set<QString>{"party_hat"});
    EXPECT_EQ(stored.selectedAccessoryVariations.at("party_hat"), "sky");
    EXPECT_EQ(shownOn("hat"), "hat_party_sky");
}

TEST_F(InventoryConnections, ATileDraggedFromThePageOpensTheFigureToTheDropUntilTheDragEnds)
{
    DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    ASSERT_FALSE(stage.accessoryDragInProgress());
    page().setAccessoryDragActive(true);
    EXPECT_TRUE(stage.accessoryDragInProgress());
    page().setAccessoryDragActive(false);
    EXPECT_FALSE(stage.accessoryDragInProgress());
}

TEST_F(InventoryConnections, ANewSceneOfThePackWearsWhatIsStored)
{
    model->inventoryParts().wardrobe->equipAccessory(QStringLiteral("knit_scarf"), pack.id());
    model->companionParts().companionScene->setCompanionScene(nullptr);
    model->companionParts().companionSelection->setSelectedPack(pack, std::nullopt, true);
    ASSERT_TRUE(waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                          std::chrono::seconds(20)));
    EXPECT_EQ(shownOn("scarf"), "scarf_knit_moss");
}

TEST_F(InventoryConnections, AFoodCardFeedsTheCompanion)
{
    page().feed(QStringLiteral("apple"));
    EXPECT_EQ(model->stateParts().userState->inventoryFoodQuantity(PlumoraInventoryFood::apple), 4);
    EXPECT_TRUE(model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" enjoyed the apple")))
        << model->settingsParts().status->statusMessage().toStdString();
}

TEST_F(InventoryConnections, ClosingThePanelAfterAnOutfitChangeSaysALineAboutIt)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    menu.setMenuPresented(true);
    model->inventoryParts().wardrobe->equipAccessory(QStringLiteral("knit_scarf"), pack.id());
    menu.setMenuPresented(false);
    const std::optional<QString> said =
        model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage();
    ASSERT_TRUE(said.has_value());
    EXPECT_TRUE(said->contains(QStringLiteral("Knit Scarf"))) << said->toStdString();
    EXPECT_EQ(model->settingsParts().status->statusMessage(), *said);
}

TEST_F(InventoryConnections, APanelSessionWithoutAnOutfitChangeSaysNothing)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    // A change before the panel opens belongs to no session.
    model->inventoryParts().wardrobe->equipAccessory(QStringLiteral("knit_scarf"), pack.id());
    menu.setMenuPresented(true);
    menu.setMenuPresented(false);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(), std::nullopt);
}

} // namespace
} // namespace plumora::testing
