#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Menu/Pages/Subsystem/MenuPagesSubsystemParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "TestSupport/QmlViewHelper.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

// The panel of the production composition, offscreen, for a signed-in user with two companions
// of which the first is active.
class HomePageView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        signInWithPebbleAndZuva(*model);
        ASSERT_TRUE(view.load(kMenuSurface,
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                              {448, 760}));
        ASSERT_NE(view.findItem("companionHomePage"), nullptr);
    }

    QString text(const char* name) const { return view.findItem(name)->property("text").toString(); }
    bool shows(const char* name) const
    {
        QQuickItem* item = view.findItem(name);
        return item && item->isVisible();
    }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(HomePageView, HomeShowsTheCompanionItsLevelBothPillsAndTheActions)
{
    EXPECT_EQ(text("homeCompanionName"), QStringLiteral("Pebble"));
    EXPECT_EQ(text("homeCompanionLevel"), QStringLiteral("Lv 1"));
    EXPECT_TRUE(shows("homeStreakPill"));
    EXPECT_TRUE(shows("homeTokenPill"));
    EXPECT_TRUE(shows("homeActions"));
    EXPECT_TRUE(shows("homeChatButton"));
    // The voice agent is off in this composition: no button stands for it.
    EXPECT_FALSE(shows("homeTalkButton"));
    EXPECT_TRUE(shows("homeNookButton"));
    EXPECT_TRUE(shows("homeSwitcherButton"));
    EXPECT_FALSE(shows("homeSwitcherGrid"));
    EXPECT_FALSE(shows("homeUpdateBanner"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(HomePageView, TheTokenPillOffersTheShopOnlyWhereItsTabShows)
{
    // The shop's tab is hidden in the shipped configuration: the pill is a plain count then.
    ASSERT_FALSE(model->menuParts().menu->isMenuTabVisible(PlumoraMenuTab::shop));
    EXPECT_TRUE(shows("homeTokenPill"));
    EXPECT_EQ(text("homeTokenPillHover"), QStringLiteral("Tokens"));
    EXPECT_FALSE(shows("homeTokenPillFocus")) << "no keyboard stop for a press that does nothing";
}

TEST_F(HomePageView, TheOpenSwitcherReplacesTheActionsWithTheRoster)
{
    model->menuPagesSubsystemParts().home->homeCard->toggleSwitcher();

    ASSERT_TRUE(view.waitFor([&] { return shows("homeSwitcherGrid"); }));
    EXPECT_EQ(text("homeHeaderTitle"), QStringLiteral("Switch Companion"));
    EXPECT_FALSE(shows("homeActions"));
    EXPECT_FALSE(shows("homeCompanionName"));
    EXPECT_NE(view.findItem("switcherTile_pebble"), nullptr);
    EXPECT_NE(view.findItem("switcherTile_zuva"), nullptr);
    // Pebble is a Snugglet, Zuva is Capyfun's.
    EXPECT_NE(view.findItem("switcherSection_Snugglets"), nullptr);
    EXPECT_NE(view.findItem("switcherSection_Capyfun"), nullptr);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(HomePageView, ADownloadedUpdateShowsTheRestartBanner)
{
    model->settingsParts().status->applyUpdateAvailability(
        PlumoraUpdateAvailability::readyToInstall(QStringLiteral("2.4.0")));

    ASSERT_TRUE(view.waitFor([&] { return shows("homeUpdateBanner"); }));
    EXPECT_EQ(text("homeUpdateBannerText"), QStringLiteral("Restart to update · 2.4.0"));

    model->settingsParts().status->applyUpdateAvailability(
        PlumoraUpdateAvailability::available(QStringLiteral("2.5.0")));
    EXPECT_FALSE(shows("homeUpdateBanner"));
}

// The card's buttons by keyboard: Tab goes from Chat to Open Nook (the measuring copy of the page
// takes no focus), the focus is ringed, and Space presses; a screen reader sees named buttons it
// can press.
TEST_F(HomePageView, TheActionButtonsAreReachedAndPressedByKeyboardAndNamedForAScreenReader)
{
    // The page shown, not the surface's measuring copy.
    const auto shownButton = [&](const char* name) -> QQuickItem* {
        auto* current = view.findItem("pageStack")->property("currentItem").value<QQuickItem*>();
        for (QQuickItem* item : view.findItems(name))
            if (current && current->isAncestorOf(item))
                return item;
        return nullptr;
    };
    // What the keyboard and a screen reader reach of each button.
    const auto keyTarget = [](QQuickItem* button) {
        return button ? button->findChild<QQuickItem*>(QStringLiteral("focusTarget")) : nullptr;
    };
    QQuickItem* chat = keyTarget(shownButton("homeChatButton"));
    QQuickItem* nook = keyTarget(shownButton("homeNookButton"));
    ASSERT_TRUE(chat && nook);
    const auto ringShown = [](QQuickItem* target) {
        const auto* ring = target->findChild<QQuickItem*>(QStringLiteral("focusRing"));
        return ring && ring->isVisible();
    };
    chat->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ringShown(chat));
    QTest::keyClick(view.window(), Qt::Key_Tab);
    ASSERT_TRUE(nook->hasActiveFocus());
    EXPECT_TRUE(ringShown(nook));
    EXPECT_FALSE(ringShown(chat));

    QAccessibleInterface* nookNode = QAccessible::queryAccessibleInterface(nook);
    EXPECT_EQ(nookNode->role(), QAccessible::Button);
    EXPECT_EQ(nookNode->text(QAccessible::Name), QStringLiteral("Open Nook"));
    EXPECT_TRUE(nookNode->state().focusable);
    QAccessibleInterface* chatNode = QAccessible::queryAccessibleInterface(chat);
    EXPECT_EQ(chatNode->role(), QAccessible::Button);
    EXPECT_FALSE(chatNode->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(
        chatNode->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QTest::keyClick(view.window(), Qt::Key_Space);
    EXPECT_TRUE(model->stateParts().nook->pendingNookEditEntry()) << "Space did not open the nook";
}

// The switcher by keyboard: Space on its button opens it, Tab goes on to the companions' tiles,
// each a named button, and Space on one asks for that companion as a click does.
TEST_F(HomePageView, TheSwitcherAndItsTilesAreOpenedAndChosenByKeyboard)
{
    QQuickItem* current = view.findItem("pageStack")->property("currentItem").value<QQuickItem*>();
    ASSERT_NE(current, nullptr);
    const auto shownTarget = [&](const char* name) -> QQuickItem* {
        for (QQuickItem* item : view.findItems(name))
            if (current->isAncestorOf(item))
                return item->findChild<QQuickItem*>(QStringLiteral("focusTarget"));
        return nullptr;
    };
    QQuickItem* switcher = shownTarget("homeSwitcherButton");
    ASSERT_NE(switcher, nullptr);
    switcher->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Space);
    ASSERT_TRUE(view.waitFor([&] { return model->menuParts().menu->menuCompanionSwitcherExpanded(); }))
        << "Space did not open the switcher";
    view.settle();

    QQuickItem* zuva = nullptr;
    ASSERT_TRUE(view.waitFor([&] { return (zuva = shownTarget("switcherTile_zuva")) != nullptr; }));
    for (int press = 0; press < 12 && !zuva->hasActiveFocus(); ++press)
        QTest::keyClick(view.window(), Qt::Key_Tab);
    ASSERT_TRUE(zuva->hasActiveFocus()) << "Tab did not reach Zuva's tile";
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(zuva);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_TRUE(node->text(QAccessible::Name).contains(QStringLiteral("Zuva")))
        << node->text(QAccessible::Name).toStdString();
    const auto* ring = zuva->findChild<QQuickItem*>(QStringLiteral("focusRing"));
    EXPECT_TRUE(ring && ring->isVisible());

    // What a click on the tile leads to: the swap starts, or the status line says why not.
    const QString statusBefore = model->settingsParts().status->statusMessage();
    QTest::keyClick(view.window(), Qt::Key_Space);
    const QObject& scene = *model->companionParts().companionScene;
    EXPECT_TRUE(view.waitFor([&] {
        return scene.property("selectedPackID").toString() == u"zuva" ||
               model->menuPagesSubsystemParts().home->homeCard->swapRunning() ||
               model->settingsParts().status->statusMessage() != statusBefore;
    })) << "Space on Zuva's tile did nothing";
    EXPECT_FALSE(model->settingsParts().status->statusMessage().contains(u"unavailable"))
        << model->settingsParts().status->statusMessage().toStdString();
}

} // namespace
} // namespace plumora::testing
