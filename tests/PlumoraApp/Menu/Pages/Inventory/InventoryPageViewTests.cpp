// The inventory page in the real menu surface, offscreen: the wardrobe fixture pack's sections
// and thumbnails, putting accessories on and off with a click, the empty states and the food.
#include "../../MenuScaffoldTestSupport.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryParts.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/InventoryFeedingCompanionRelay.h"
#include "PlumoraApp/Settings/SettingsAccessGateRelay.h"
#include "PlumoraApp/Shop/WardrobeFixture.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kInventoryMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");
const QString pack = QStringLiteral("wardrobe");

class InventoryPageView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view.load(kInventoryMenuSurface,
                              {{"menu", QVariant::fromValue(t.parts.menu.get())},
                               {"scaffold", QVariant::fromValue(t.scaffold.get())}},
                              {448, 760}));
        t.parts.menu->selectMenuTab("inventory");
        ASSERT_TRUE(view.waitFor([&] { return shown("inventoryPage") != nullptr; }))
            << view.warnings().join('\n').toStdString();
        // Clicks land where the page settles, after its entrance.
        auto* stack = view.findItem<QQuickItem>("pageStack");
        ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    }

    // The item of that name on the page shown (not the surface's measuring copy).
    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* page =
            view.findItem<QQuickItem>("pageStack")->property("currentItem").value<QQuickItem*>();
        for (QQuickItem* item : view.findItems(name))
            if (page && page->isAncestorOf(item) && item->isVisible())
                return item;
        return nullptr;
    }
    QStringList shownSections() const
    {
        QStringList headings;
        for (const char* heading : {"Currently wearing", "Hats", "Scarves", "Glasses"})
            if (shown(QStringLiteral("inventorySection-") + heading))
                headings.append(heading);
        return headings;
    }
    void click(const QString& name)
    {
        QQuickItem* item = shown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        view.clickItem(*item, QPointF(item->width() / 2, std::min(20.0, item->height() / 2)));
    }
    std::set<QString> worn() const { return state.userState.inventoryState(pack).equippedAccessoryIDs; }

    ScaffoldTestParts t;
    WardrobeState state;
    // Unjoined: everyone may feed.
    SettingsAccessGateRelay openGate;
    InventoryFeedingCompanionRelay unnamedCompanion;
    InventoryFeeding feeding{{t.parts.settings, t.parts.status, state.userState, openGate, unnamedCompanion}};
    // The collection the page reads; this pack has no part accessories, so it shows no cards.
    SystemUserCalendar calendar;
    RewardsContext rewards{.clock = state.clock,
                           .defaults = *state.defaults,
                           .userState = state.userState,
                           .settings = t.parts.settings,
                           .calendar = calendar};
    RewardGrantQueue grants{rewards, nullptr, t.parts.shop};
    RewardRevealSession reveal{grants};
    CollectionSession collection{{.context = rewards, .grants = grants, .reveal = reveal}};
    struct NoMissions : AccessoryEquipMissions
    {
        void recordAccessoryEquipped(bool) override {}
    } missions;
    InventoryParts inventory{{.menu = *t.parts.menu,
                              .companionScene = state.scene,
                              .userState = state.userState,
                              .inventoryFeeding = feeding,
                              .settings = t.parts.settings,
                              .access = t.parts.access,
                              .clock = state.clock,
                              .shop = t.parts.shop,
                              .collection = collection,
                              .rewardGrants = grants,
                              .accessoryMissions = missions}};
    QmlViewHelper view;
};

TEST_F(InventoryPageView, ShowsTheSlotsWithTheirThumbnails)
{
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(shown("inventoryTitle")->property("text"), QVariant("Tansy's Items"));
    EXPECT_EQ(shownSections(), (QStringList{"Hats", "Scarves", "Glasses"})) << "nothing worn yet";
    QQuickItem* hat = shown("accessoryTile-hat");
    ASSERT_NE(hat, nullptr);
    for (const char* id : {"hat", "scarf"}) {
        QQuickItem* tile = shown(QStringLiteral("accessoryTile-") + id);
        ASSERT_NE(tile, nullptr) << id;
        bool thumbnailShown = false;
        for (QQuickItem* thumbnail : view.findItems("accessoryThumbnail"))
            thumbnailShown |= tile->isAncestorOf(thumbnail) && thumbnail->isVisible();
        EXPECT_TRUE(thumbnailShown) << id;
    }
    // Food is not enabled: the row holds Accessories and Nooks.
    EXPECT_TRUE(shown("inventoryTabRow"));
    EXPECT_EQ(inventory.inventoryPage->visibleTabs(), (QStringList{"accessories", "nooks"}));
}

TEST_F(InventoryPageView, AClickPutsOnASecondTakesOffAndAConflictingSlotIsFreed)
{
    click("accessoryTile-hat");
    ASSERT_EQ(worn(), std::set<QString>{"hat"});
    ASSERT_TRUE(view.waitFor([&] { return shownSections().startsWith("Currently wearing"); }));

    click("accessoryTile-crown");
    EXPECT_EQ(worn(), std::set<QString>{"crown"}) << "one hat at a time";

    click("accessoryTile-crown");
    EXPECT_TRUE(worn().empty());
    ASSERT_TRUE(view.waitFor([&] { return !shownSections().contains("Currently wearing"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(InventoryPageView, AColourDotRecoloursWithoutPuttingOn)
{
    click("accessoryDot-blue");
    EXPECT_EQ(state.userState.inventoryState(pack).selectedAccessoryVariations.at("hat"), "blue");
    EXPECT_TRUE(worn().empty());
}

// By keyboard: Tab meets each accessory and then its colour dots, Space puts it on (a screen reader
// then reads it as checked) and Space on a dot recolours it.
TEST_F(InventoryPageView, TheKeyboardPutsAnAccessoryOnAndRecoloursIt)
{
    view.settle();
    view.window()->contentItem()->forceActiveFocus();
    QQuickItem* hat = shown("accessoryTile-hat");
    ASSERT_NE(hat, nullptr);
    std::vector<QQuickItem*> hatStops;
    for (int press = 0; press < 120; ++press) {
        QTest::keyClick(view.window(), Qt::Key_Tab);
        QQuickItem* focused = view.window()->activeFocusItem();
        if (focused && hat->isAncestorOf(focused))
            hatStops.push_back(focused);
        else if (!hatStops.empty())
            break;
    }
    ASSERT_GE(hatStops.size(), 2u) << "Tab does not reach the hat and its dots";
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(hatStops.front());
    EXPECT_EQ(tile->text(QAccessible::Name),
              hat->property("tile").value<QObject*>()->property("displayName"));
    EXPECT_FALSE(tile->state().checked);
    QAccessibleInterface* dot = QAccessible::queryAccessibleInterface(hatStops[1]);
    EXPECT_EQ(dot->role(), QAccessible::RadioButton);
    EXPECT_FALSE(dot->text(QAccessible::Name).isEmpty());

    hatStops.front()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Space);
    EXPECT_EQ(worn(), std::set<QString>{"hat"}) << "Space did not put the hat on";

    QQuickItem* blue = shown("accessoryDot-blue");
    ASSERT_NE(blue, nullptr);
    auto* blueTarget = blue->findChild<QQuickItem*>(QStringLiteral("focusTarget"));
    ASSERT_NE(blueTarget, nullptr);
    blueTarget->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Space);
    EXPECT_EQ(state.userState.inventoryState(pack).selectedAccessoryVariations.at("hat"), "blue");
}

TEST_F(InventoryPageView, APackWithoutAWardrobeSaysSo)
{
    state.scene.setSelectedPack(fixturePack(fixturePath(QStringLiteral("packs/ordering/1-beta"))));
    ASSERT_TRUE(view.waitFor([&] { return shown("inventoryAccessoriesEmptyTitle") != nullptr; }));
    EXPECT_FALSE(shown("inventoryAccessoriesLoading")) << "no shop to wait for";
}

TEST_F(InventoryPageView, FoodCardsShowTheStockAndAnEmptyOneIsOut)
{
    PlumoraFeatureFlags flags = t.parts.settings.featureFlags();
    flags.food = PlumoraFeatureAvailability::enabled;
    t.parts.settings.setFeatureFlags(flags);
    state.userState.updateInventoryLedgerState(
        [](PlumoraInventoryLedgerState& ledger) { ledger.foodCounts[PlumoraInventoryFood::apple] = 0; });
    // The row lays its buttons out at the next polish.
    ASSERT_TRUE(
        view.waitFor([&] { return shown("inventoryTab-food") && shown("inventoryTab-food")->x() > 0; }));
    click("inventoryTab-food");
    ASSERT_EQ(t.parts.menu->activeInventoryTab(), PlumoraInventoryTab::food);
    ASSERT_TRUE(view.waitFor([&] { return shown("foodCard-apple") != nullptr; }));

    const auto textIn = [&](const QString& card, const char* name) {
        for (QQuickItem* item : view.findItems(name))
            if (shown(card)->isAncestorOf(item))
                return item->property("text").toString();
        return QString();
    };
    EXPECT_EQ(textIn("foodCard-apple", "foodCount"), "x0");
    EXPECT_EQ(textIn("foodCard-apple", "foodBadge"), "Out");
    EXPECT_EQ(textIn("foodCard-fish", "foodCount"), "x8");
    EXPECT_EQ(textIn("foodCard-fish", "foodBadge"), "Feed");

    click("foodCard-fish");
    EXPECT_EQ(state.userState.inventoryFoodQuantity(PlumoraInventoryFood::fish), 7);
    ASSERT_TRUE(view.waitFor([&] { return textIn("foodCard-fish", "foodCount") == "x7"; }));
    click("foodCard-apple");
    EXPECT_EQ(t.parts.status.statusMessage(), "No apple left right now");
}

} // namespace
} // namespace plumora::testing
