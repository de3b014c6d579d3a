#include "MenuTestParts.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/MenuTabBarModel.h"
#include "TestSupport/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

PlumoraUserProfile guestProfile()
{
    return {.displayName = QStringLiteral("Guest"), .isAuthenticated = false};
}

// The tab bar over the real routing and surface state.
class TabBar
{
public:
    explicit TabBar(PlumoraUserProfile profile = menuTestSignedInProfile()) : parts(std::move(profile))
    {
        model = std::make_unique<MenuTabBarModel>(
            MenuTabBarModel::Parts{.routing = *parts.menu, .surface = *parts.menu->surfaceState()});
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    MenuSurfaceState& surface() { return *parts.menu->surfaceState(); }

    QVariant value(const QString& tab, MenuTabBarModel::Role role) const
    {
        const auto parsed = fromRawValue<PlumoraMenuTab>(tab);
        const qsizetype row = parsed ? model->tabs().indexOf(*parsed) : -1;
        if (row < 0)
            return {};
        return model->data(model->index(int(row)), role);
    }

    QStringList shownTabs() const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->data(model->index(row), MenuTabBarModel::TabRole).toString();
        return names;
    }

    MenuTestParts parts;
    std::unique_ptr<MenuTabBarModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(TabBarModel, ListsTheVisibleBarTabsInOrderAndFollowsThePackSelection)
{
    TabBar bar;
    EXPECT_EQ(bar.shownTabs(), (QStringList{"home", "quests", "inventory", "friends", "shop", "settings"}));
    QSignalSpy count(bar.model.get(), &MenuTabBarModel::countChanged);

    bar.parts.companion.hasPack = false;
    Q_EMIT bar.parts.menu->menuTabsChanged();

    EXPECT_EQ(bar.shownTabs(), (QStringList{"home", "settings"}));
    EXPECT_EQ(bar.model->count(), 2);
    EXPECT_EQ(count.count(), 1);
}

TEST(TabBarModel, AGuestSeesEveryTabButSettingsLockedDimmedAndBadged)
{
    TabBar bar(guestProfile());
    for (const QString& tab : QStringList{"home", "quests", "inventory", "friends", "shop"}) {
        SCOPED_TRACE(tab.toStdString());
        EXPECT_EQ(bar.value(tab, MenuTabBarModel::LockedRole), QVariant(true));
        EXPECT_EQ(bar.value(tab, MenuTabBarModel::ButtonOpacityRole), QVariant(0.72));
        EXPECT_EQ(bar.value(tab, MenuTabBarModel::LockBadgeRole), QVariant(true));
    }
    EXPECT_EQ(bar.value("inventory", MenuTabBarModel::AccessibleNameRole), QVariant("Inventory, locked"));
    EXPECT_EQ(bar.value("settings", MenuTabBarModel::LockedRole), QVariant(false));
    EXPECT_EQ(bar.value("settings", MenuTabBarModel::AccessibleNameRole), QVariant("Settings"));
    EXPECT_EQ(bar.value("settings", MenuTabBarModel::ButtonOpacityRole), QVariant(1.0));
}

TEST(TabBarModel, HomeIsDrawnSelectedWhileTheCompanionPageIsOpen)
{
    TabBar bar;
    bar.parts.menu->setActiveMenuTab(PlumoraMenuTab::companion);
    EXPECT_EQ(bar.value("home", MenuTabBarModel::ActiveRole), QVariant(true));
    EXPECT_EQ(bar.value("settings", MenuTabBarModel::ActiveRole), QVariant(false));
    bar.parts.menu->setActiveMenuTab(PlumoraMenuTab::creator);
    EXPECT_EQ(bar.value("home", MenuTabBarModel::ActiveRole), QVariant(false));
    EXPECT_EQ(bar.value("settings", MenuTabBarModel::ActiveRole), QVariant(true));
}

TEST(TabBarModel, AFastMoveFromOneTabToTheNextKeepsTheNewerHover)
{
    TabBar bar;
    bar.model->setTabHovered("home", true);
    bar.model->setTabHovered("quests", true);
    bar.model->setTabHovered("home", false);
    EXPECT_EQ(bar.surface().hoveredTab(), PlumoraMenuTab::quests);
    EXPECT_EQ(bar.value("quests", MenuTabBarModel::HoveredRole), QVariant(true));
    bar.model->setTabHovered("quests", false);
    EXPECT_EQ(bar.surface().hoveredTab(), std::nullopt);
}

TEST(TabBarModel, ALockedTabNeverTakesTheHoverAndGivesUpOneItHeld)
{
    TabBar bar(guestProfile());
    bar.model->setTabHovered("shop", true);
    EXPECT_EQ(bar.surface().hoveredTab(), std::nullopt);

    // Hovered while it was still open, then the account lost access.
    bar.surface().setHoveredTab(PlumoraMenuTab::shop);
    bar.model->setTabHovered("shop", true);
    EXPECT_EQ(bar.surface().hoveredTab(), std::nullopt);
}

TEST(TabBarModel, TheActiveBorderIsFullOnlyWhileHovered)
{
    TabBar bar;
    const QColor resting = bar.value("home", MenuTabBarModel::BorderRole).value<QColor>();
    bar.model->setTabHovered("home", true);
    const QColor hovered = bar.value("home", MenuTabBarModel::BorderRole).value<QColor>();
    EXPECT_NEAR(hovered.alphaF(), 0.45, 0.01);
    EXPECT_NEAR(resting.alphaF(), 0.45 * 0.92, 0.01);
}

TEST(TabBarModel, AClickClearsTheHoverThenSelectsTheTab)
{
    TabBar bar;
    bar.model->setTabHovered("shop", true);
    bar.model->selectTab("shop");
    EXPECT_EQ(bar.parts.menu->activeMenuTab(), PlumoraMenuTab::shop);
    EXPECT_EQ(bar.surface().hoveredTab(), std::nullopt);
    // The newly active tab's border stays soft until the pointer comes back.
    EXPECT_NEAR(bar.value("shop", MenuTabBarModel::BorderRole).value<QColor>().alphaF(), 0.45 * 0.92, 0.01);
}

TEST(TabBarModel, AClickOnALockedTabDoesNothingAtAll)
{
    TabBar bar(guestProfile());
    bar.model->selectTab("inventory");
    EXPECT_EQ(bar.parts.menu->activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_TRUE(bar.parts.signIn.messages.empty());
}

TEST(TabBarModel, UnknownTabNamesAreIgnored)
{
    TabBar bar;
    bar.model->setTabHovered("Home", true);
    bar.model->selectTab("settingz");
    EXPECT_EQ(bar.surface().hoveredTab(), std::nullopt);
    EXPECT_EQ(bar.parts.menu->activeMenuTab(), PlumoraMenuTab::home);
}

TEST(TabBarModel, TheColourSchemePicksTheInks)
{
    TabBar bar;
    QSignalSpy rows(bar.model.get(), &QAbstractItemModel::dataChanged);
    const QColor light = bar.value("shop", MenuTabBarModel::InkRole).value<QColor>();
    bar.model->setDark(true);
    EXPECT_NE(bar.value("shop", MenuTabBarModel::InkRole).value<QColor>(), light);
    EXPECT_EQ(rows.count(), 1);
    bar.model->setDark(true);
    EXPECT_EQ(rows.count(), 1);
}

} // namespace
} // namespace plumora::testing
