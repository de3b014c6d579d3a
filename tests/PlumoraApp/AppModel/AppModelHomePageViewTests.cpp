#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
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
    QQuickItem* chat = shownButton("homeChatButton");
    QQuickItem* nook = shownButton("homeNookButton");
    ASSERT_TRUE(chat && nook);
    const auto ringShown = [](QQuickItem* button) {
        for (QQuickItem* child : button->childItems())
            if (child->objectName() == QStringLiteral("actionFocusRing"))
                return child->isVisible();
        return false;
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

} // namespace
} // namespace plumora::testing
