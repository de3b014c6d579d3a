#include "MenuTestParts.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/MenuTabBarModel.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kTabBarView(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuTabBar.qml"));
constexpr QSize kBarSize{428, 50};

// `over` with `colour` drawn on top of it.
QColor blended(const QColor& colour, const QColor& over)
{
    const double a = colour.alphaF();
    return QColor::fromRgbF(float(colour.redF() * a + over.redF() * (1 - a)),
                            float(colour.greenF() * a + over.greenF() * (1 - a)),
                            float(colour.blueF() * a + over.blueF() * (1 - a)));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class TabBarView : public ::testing::Test
{
protected:
    void load(PlumoraUserProfile profile = menuTestSignedInProfile())
    {
        parts = std::make_unique<MenuTestParts>(std::move(profile));
        model = std::make_unique<MenuTabBarModel>(
            MenuTabBarModel::Parts{.routing = *parts->menu, .surface = *parts->menu->surfaceState()});
        ASSERT_TRUE(view.load(
            kTabBarView, {{"tabs", QVariant::fromValue(model.get())}, {"reduceMotion", true}}, kBarSize));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    QQuickItem* button(const QString& tab) const { return view.findItem("menuTabButton_" + tab); }
    // What the keyboard and a screen reader reach of the button.
    QQuickItem* keyTarget(const QString& tab) const
    {
        return button(tab)->findChild<QQuickItem*>(QStringLiteral("focusTarget"));
    }
    // A point inside the button's fill, above its symbol.
    QPoint fillPoint(const QString& tab) const
    {
        const QQuickItem* item = button(tab);
        return item->mapToScene(QPointF(item->width() / 2, 4)).toPoint();
    }
    QQuickItem* badgeOf(const QString& tab) const
    {
        for (QQuickItem* badge : view.findItems("menuTabLockBadge")) {
            if (badge->parentItem() == button(tab))
                return badge;
        }
        return nullptr;
    }

    std::unique_ptr<MenuTestParts> parts;
    std::unique_ptr<MenuTabBarModel> model;
    QmlViewHelper view;
};

TEST_F(TabBarView, ShowsTheSixBarTabsAndNeverTheCompanionDevOrCreatorPages)
{
    load();
    for (const QString& tab : QStringList{"home", "quests", "inventory", "friends", "shop", "settings"})
        EXPECT_NE(button(tab), nullptr) << tab.toStdString();
    for (const QString& tab : QStringList{"companion", "dev", "creator"})
        EXPECT_EQ(button(tab), nullptr) << tab.toStdString();
    // Equal shares of the row, in the bar's order.
    EXPECT_NEAR(button("home")->width(), button("settings")->width(), 0.01);
    EXPECT_LT(button("quests")->x(), button("inventory")->x());
    EXPECT_LT(button("shop")->x(), button("settings")->x());
}

TEST_F(TabBarView, TheActiveTabIsFilledBlueAndTheOthersAreClear)
{
    load();
    const QColor background = view.window()->color();
    const QColor activeFill =
        blended(model->data(model->index(0), MenuTabBarModel::FillRole).value<QColor>(), background);
    EXPECT_TRUE(near(view.pixel(fillPoint("home")), activeFill))
        << view.pixel(fillPoint("home")).name().toStdString();
    EXPECT_TRUE(near(view.pixel(fillPoint("shop")), background));

    ASSERT_TRUE(view.click("menuTabButton_shop"));
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::shop);
    EXPECT_TRUE(near(view.pixel(fillPoint("shop")), activeFill));
    EXPECT_TRUE(near(view.pixel(fillPoint("home")), background));
}

TEST_F(TabBarView, LockedTabsAreDimmedBadgedAndTakeNoClicks)
{
    load({.displayName = QStringLiteral("Guest"), .isAuthenticated = false});
    EXPECT_DOUBLE_EQ(button("inventory")->opacity(), 0.72);
    ASSERT_NE(badgeOf("inventory"), nullptr);
    EXPECT_TRUE(badgeOf("inventory")->isVisible());
    EXPECT_DOUBLE_EQ(button("settings")->opacity(), 1.0);
    EXPECT_FALSE(badgeOf("settings")->isVisible());

    ASSERT_TRUE(view.click("menuTabButton_inventory"));
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_TRUE(parts->signIn.messages.empty());

    ASSERT_TRUE(view.click("menuTabButton_settings"));
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::settings);
}

TEST_F(TabBarView, ThePointerOverATabMakesItTheHoveredTab)
{
    load();
    QTest::mouseMove(view.window(), fillPoint("friends"));
    ASSERT_TRUE(
        view.waitFor([&] { return parts->menu->surfaceState()->hoveredTab() == PlumoraMenuTab::friends; }));
    QTest::mouseMove(view.window(), fillPoint("shop"));
    ASSERT_TRUE(
        view.waitFor([&] { return parts->menu->surfaceState()->hoveredTab() == PlumoraMenuTab::shop; }));
}

// Tab reaches the row, the arrow keys go round it, Space and Enter press the button with the
// focus, which is ringed; a screen reader sees page tabs with their names, the selected one and
// the focused one, and can press them.
TEST_F(TabBarView, TheKeyboardAndAScreenReaderReachAndPressTheTabs)
{
    load();
    const auto ringShown = [&](const QString& tab) {
        const auto* ring = keyTarget(tab)->findChild<QQuickItem*>(QStringLiteral("focusRing"));
        return ring && ring->isVisible();
    };
    QTest::keyClick(view.window(), Qt::Key_Tab);
    ASSERT_TRUE(keyTarget("home")->hasActiveFocus());
    EXPECT_TRUE(ringShown("home"));
    EXPECT_FALSE(ringShown("quests"));

    QTest::keyClick(view.window(), Qt::Key_Right);
    EXPECT_TRUE(keyTarget("quests")->hasActiveFocus());
    EXPECT_TRUE(ringShown("quests"));
    EXPECT_FALSE(ringShown("home"));
    // Left of the first is the last.
    QTest::keyClick(view.window(), Qt::Key_Left);
    QTest::keyClick(view.window(), Qt::Key_Left);
    ASSERT_TRUE(keyTarget("settings")->hasActiveFocus());
    QTest::keyClick(view.window(), Qt::Key_Space);
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::settings);
    QTest::keyClick(view.window(), Qt::Key_Left);
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::shop);

    QAccessibleInterface* shop = QAccessible::queryAccessibleInterface(keyTarget("shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->role(), QAccessible::PageTab);
    EXPECT_EQ(shop->text(QAccessible::Name), QStringLiteral("Shop"));
    EXPECT_TRUE(shop->state().selected);
    EXPECT_TRUE(shop->state().focused);
    EXPECT_TRUE(shop->state().focusable);
    QAccessibleInterface* friends = QAccessible::queryAccessibleInterface(keyTarget("friends"));
    EXPECT_FALSE(friends->state().selected);
    ASSERT_NE(friends->actionInterface(), nullptr);
    friends->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::friends);
}

TEST_F(TabBarView, ALockedTabTakesTheFocusButNotAPress)
{
    load({.displayName = QStringLiteral("Guest"), .isAuthenticated = false});
    keyTarget("inventory")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Space);
    QTest::keyClick(view.window(), Qt::Key_Enter);
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::home);
    QAccessible::queryAccessibleInterface(keyTarget("inventory"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(parts->menu->activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_TRUE(parts->signIn.messages.empty());
}

} // namespace
} // namespace plumora::testing
