// The inventory page's collection cards in the production composition, offscreen: the cards
// follow the rewards' collection, the wallet gates the completion, a completion spends through
// the grant queue and finishes the accessory at once, and the ask-a-friend picker moves between
// cards.
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Shop/WardrobeFixture.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::testing {
namespace {

const QUrl kCollectionMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

// A signed-in user on the inventory page of the "collection" fixture pack, whose ID is that of
// a family with part accessories (top hat 3 parts, scarf 5, lotus flower 5), with accessory
// parts enabled.
class CollectionCardsView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.accessoryParts = PlumoraFeatureAvailability::enabled;
        model = std::make_unique<AppModel>(environment());
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        scene.setPacks({pack});
        scene.setSelectedPack(pack);
        ASSERT_TRUE(view.load(kCollectionMenuSurface,
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                              {448, 900}));
        model->menuParts().menu->selectMenuTab("inventory");
        ASSERT_TRUE(view.waitFor([&] { return shown("inventoryPage") != nullptr; }))
            << view.warnings().join('\n').toStdString();
        auto* stack = view.findItem<QQuickItem>("pageStack");
        ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    }

    CollectionSession& collection() const { return *model->rewardLedgerParts().collection; }
    MenuSurfaceState& surfaceState() const { return *model->menuParts().menu->surfaceState(); }

    void setCollection(std::map<QString, qint64> parts, std::set<QString> completed = {})
    {
        PlumoraCollectionState state;
        state.partsByAccessoryID = std::move(parts);
        state.completedAccessoryIDs = std::move(completed);
        collection().setActiveCollectionState(state);
    }

    // The item of that name on the page shown (not the surface's measuring copy).
    QQuickItem* shown(const QString& name, QQuickItem* within = nullptr) const
    {
        QQuickItem* page =
            view.findItem<QQuickItem>("pageStack")->property("currentItem").value<QQuickItem*>();
        for (QQuickItem* item : view.findItems(name))
            if (page && page->isAncestorOf(item) && item->isVisible() &&
                (!within || within->isAncestorOf(item)))
                return item;
        return nullptr;
    }
    QStringList shownCards() const
    {
        QStringList ids;
        for (const char* id : {"top_hat", "scarf", "lotus_flower"})
            if (shown(QStringLiteral("collectionCard-") + id))
                ids.append(id);
        return ids;
    }
    QString textIn(const char* card, const char* name) const
    {
        QQuickItem* item = shown(name, shown(QStringLiteral("collectionCard-") + card));
        return item ? item->property("text").toString() : QString();
    }
    bool shownIn(const char* card, const char* name) const
    {
        QQuickItem* cardItem = shown(QStringLiteral("collectionCard-") + card);
        return cardItem && shown(name, cardItem);
    }
    // Where the item is once the new cards are laid out (a column places them at its polish).
    QPoint centreOf(QQuickItem* item) const
    {
        view.settle();
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void clickIn(const char* card, const char* name)
    {
        QQuickItem* item = shown(name, shown(QStringLiteral("collectionCard-") + card));
        ASSERT_NE(item, nullptr) << card << " " << name;
        view.clickItem(*item);
    }

    // The popover draws in the window's overlay, outside the page.
    QQuickItem* popoverItem(const char* name) const
    {
        for (QQuickItem* item : view.findItems(QString::fromLatin1(name)))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    CompanionPack pack = fixturePack(fixturePath(QStringLiteral("packs/collection")));
    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(CollectionCardsView, NoStartedPartAccessoryShowsNoSection)
{
    EXPECT_FALSE(shown("inventoryCollection"));
    EXPECT_TRUE(shown("inventoryAccessoriesScroll")) << "the grid still shows";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CollectionCardsView, CardsFollowTheCollectionInCatalogOrder)
{
    setCollection({{"lotus_flower", 2}, {"scarf", 0}, {"top_hat", 1}}, {"lotus_flower"});
    ASSERT_TRUE(view.waitFor([&] { return shown("inventoryCollection") != nullptr; }));
    EXPECT_EQ(shownCards(), (QStringList{"top_hat", "scarf", "lotus_flower"}))
        << "the collection's order, not the pack catalog's or the parts'";

    struct Row
    {
        const char* card;
        const char* name;
        const char* count;
        bool thumbnail;
    };
    const Row rows[] = {
        {"top_hat", "Top Hat", "1/3", true},
        {"scarf", "Cloud Scarf", "1/5", false},
        // Not in the pack's catalog: its ID stands for its name.
        {"lotus_flower", "lotus_flower", "5/5", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(textIn(row.card, "collectionCardName"), row.name) << row.card;
        EXPECT_EQ(textIn(row.card, "collectionCardCount"), row.count) << row.card;
        EXPECT_EQ(shownIn(row.card, "collectionCardThumbnail"), row.thumbnail) << row.card;
        EXPECT_EQ(shownIn(row.card, "collectionCardGlyph"), !row.thumbnail) << row.card;
        EXPECT_FALSE(shownIn(row.card, "collectionCardActions")) << row.card;
    }

    setCollection({{"top_hat", 2}});
    ASSERT_TRUE(view.waitFor([&] { return shownCards() == QStringList{"top_hat"}; }));
    EXPECT_EQ(textIn("top_hat", "collectionCardCount"), "2/3");
    EXPECT_TRUE(shownIn("top_hat", "collectionCardActions")) << "one part missing";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CollectionCardsView, AccessoryPartsNotEnabledHideTheSection)
{
    setCollection({{"top_hat", 1}});
    ASSERT_TRUE(view.waitFor([&] { return shown("inventoryCollection") != nullptr; }));
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.accessoryParts = PlumoraFeatureAvailability::visibleDisabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    EXPECT_TRUE(view.waitFor([&] { return shown("inventoryCollection") == nullptr; }));
}

TEST_F(CollectionCardsView, CompletingSpendsFortyAndFinishesTheAccessoryAtOnce)
{
    model->stateParts().shop->setTokenBalance(40);
    setCollection({{"top_hat", 2}});
    ASSERT_TRUE(view.waitFor([&] { return shownIn("top_hat", "collectionCompleteButton"); }));

    clickIn("top_hat", "collectionCompleteButton");

    EXPECT_EQ(model->rewardLedgerParts().rewardGrants->pendingTokenDelta(), -40);
    EXPECT_TRUE(collection().activeState().completedAccessoryIDs.contains("top_hat"));
    ASSERT_TRUE(view.waitFor([&] { return textIn("top_hat", "collectionCardCount") == "3/3"; }));
    EXPECT_FALSE(shownIn("top_hat", "collectionCardActions"));
    EXPECT_FALSE(model->inventoryParts().collectionCards->canAffordCompletion())
        << "the pending spend counts at once";

    model->inventoryParts().collectionCards->completeWithTokens(QStringLiteral("top_hat"));
    EXPECT_EQ(model->rewardLedgerParts().rewardGrants->pendingTokenDelta(), -40) << "spent once only";
}

TEST_F(CollectionCardsView, APendingSpendLeavesTooFewTokensAndTheButtonInert)
{
    model->stateParts().shop->setTokenBalance(45);
    setCollection({{"top_hat", 2}});
    model->rewardLedgerParts().rewardGrants->enqueuePartPurchaseSpend(QStringLiteral("scarf"), 40,
                                                                      QStringLiteral("2026-05-01"));
    ASSERT_TRUE(view.waitFor([&] { return shownIn("top_hat", "collectionCompleteButton"); }));
    CollectionCardsModel& cards = *model->inventoryParts().collectionCards;
    ASSERT_FALSE(cards.canAffordCompletion()) << "45 less the pending 40 is 5";
    EXPECT_EQ(cards.completionTooltip(), "Not enough tokens yet");

    // The pointer crosses the disabled button on its way to the ask button, which always takes
    // the hover; events arrive in order, so once the ask button holds it the first has been seen.
    QStringList hovers;
    QObject::connect(&surfaceState(), &MenuSurfaceState::hoveredControlIDChanged, &surfaceState(),
                     [&] { hovers.append(surfaceState().hoveredControlID().value_or(QString())); });
    QTest::mouseMove(view.window(),
                     centreOf(shown("collectionCompleteButton", shown("collectionCard-top_hat"))));
    QTest::mouseMove(view.window(), centreOf(shown("collectionAskButton", shown("collectionCard-top_hat"))));
    ASSERT_TRUE(view.waitFor([&] { return surfaceState().hoveredControlID() == "collection-ask-top_hat"; }));
    EXPECT_FALSE(hovers.contains("collection-complete-top_hat")) << "a disabled button takes no hover";

    clickIn("top_hat", "collectionCompleteButton");
    EXPECT_FALSE(collection().activeState().completedAccessoryIDs.contains("top_hat"));
    EXPECT_EQ(model->rewardLedgerParts().rewardGrants->pendingTokenDelta(), -40) << "nothing more spent";
}

TEST_F(CollectionCardsView, AFinishedAccessoryBeingWornShowsTheShareChip)
{
    setCollection({}, {"top_hat"});
    ASSERT_TRUE(view.waitFor([&] { return shownCards() == QStringList{"top_hat"}; }));
    EXPECT_FALSE(shownIn("top_hat", "collectionShareChip")) << "finished but not worn";

    ASSERT_TRUE(model->inventoryParts().wardrobe->equipAccessory(QStringLiteral("top_hat"), pack.id()));
    EXPECT_TRUE(view.waitFor([&] { return shownIn("top_hat", "collectionShareChip"); }));
}

// The popover lies over the cards below its button, so another card's button is reached after
// it closes: a press outside or Escape closes it, as does a second tap on its own button.
TEST_F(CollectionCardsView, AskAFriendOpensOnePickerAtATime)
{
    setCollection({{"top_hat", 2}, {"scarf", 4}});
    ASSERT_TRUE(view.waitFor([&] { return shownIn("scarf", "collectionAskButton"); }));

    clickIn("top_hat", "collectionAskButton");
    EXPECT_EQ(surfaceState().askFriendPickerAccessoryID(), QStringLiteral("top_hat"));
    ASSERT_TRUE(view.waitFor([&] { return popoverItem("askFriendPopover") != nullptr; }));
    const auto shownPopovers = [&] {
        const QList<QQuickItem*> items = view.findItems(QStringLiteral("askFriendPopover"));
        return std::count_if(items.begin(), items.end(), [](QQuickItem* item) { return item->isVisible(); });
    };
    EXPECT_EQ(shownPopovers(), 1) << "the panel's measuring copy of the card opens none";
    QTest::keyClick(view.window(), Qt::Key_Escape);
    EXPECT_EQ(surfaceState().askFriendPickerAccessoryID(), std::nullopt) << "Escape closes it";

    clickIn("scarf", "collectionAskButton");
    EXPECT_EQ(surfaceState().askFriendPickerAccessoryID(), QStringLiteral("scarf"));
    clickIn("scarf", "collectionAskButton");
    EXPECT_EQ(surfaceState().askFriendPickerAccessoryID(), std::nullopt) << "a second tap closes it";
    EXPECT_TRUE(view.waitFor([&] { return popoverItem("askFriendPopover") == nullptr; }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// With nobody to ask, the popover offers the friends tab, which it opens before closing.
TEST_F(CollectionCardsView, AskAFriendWithNobodyToAskLeadsToTheFriendsTab)
{
    setCollection({{"top_hat", 2}});
    ASSERT_TRUE(view.waitFor([&] { return shownIn("top_hat", "collectionAskButton"); }));
    clickIn("top_hat", "collectionAskButton");
    ASSERT_TRUE(view.waitFor([&] { return popoverItem("askFriendEmptyState") != nullptr; }));
    EXPECT_EQ(popoverItem("askFriendList"), nullptr);

    QQuickItem* goToFriends = popoverItem("askFriendGoToFriends");
    ASSERT_NE(goToFriends, nullptr);
    view.clickItem(*goToFriends);
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::friends);
    EXPECT_EQ(surfaceState().askFriendPickerAccessoryID(), std::nullopt);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
