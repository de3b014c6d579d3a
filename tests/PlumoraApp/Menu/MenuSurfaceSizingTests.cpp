#include "MenuSurfaceTestParts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const auto kHome = PlumoraMenuRoute::ofTab(PlumoraMenuTab::home);
const auto kCompanion = PlumoraMenuRoute::ofTab(PlumoraMenuTab::companion);
const auto kShop = PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop);

TEST(MenuSurfaceSizing, ContentTallerThanTheScreenIsCutToTheRoomLeft)
{
    MenuSurfaceTestParts parts;
    parts.useScreen(1600, 1000); // at most 860 high
    parts.measure(120, 900);
    // 120 + 8 + (860 - 120 - 28) + 20
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 860));
    EXPECT_EQ(parts.state().tabContentHeight(), 900);
}

TEST(MenuSurfaceSizing, TheRoomAPageScrollsInFollowsTheChromeAndTheScreen)
{
    MenuSurfaceTestParts parts;
    QSignalSpy changes(&parts.lifecycle(), &MenuSurfaceLifecycle::tabContentRoomChanged);
    parts.useScreen(1280, 776); // at most 690 high
    parts.measure(120, 900);
    EXPECT_EQ(parts.lifecycle().tabContentRoom(), 690 - 120 - 28);
    EXPECT_EQ(parts.host.lastSize().height(), 690) << "the panel and the page's room disagree";
    const auto told = changes.count();
    EXPECT_GE(told, 2) << "a page bound to the room is not told of the screen and the chrome";

    parts.useScreen(1280, 480); // at most 420 high: no room under a chrome of 400
    parts.measure(400, std::nullopt);
    EXPECT_GT(changes.count(), told);
    EXPECT_EQ(parts.lifecycle().tabContentRoom(), 0);
}

TEST(MenuSurfaceSizing, HeightsAreRoundedUpAndReportedEveryTime)
{
    MenuSurfaceTestParts parts;
    parts.measure(99.2, 300.1);
    EXPECT_EQ(parts.state().chromeHeight(), 100);
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 100 + 8 + 301 + 20));
    parts.measure(99.2, 300.1);
    EXPECT_EQ(parts.host.sizes.size(), 2u);
}

TEST(MenuSurfaceSizing, ChangesOfHalfAPointAreReportedButNotStored)
{
    MenuSurfaceTestParts parts;
    // A visible frame 700.4 high: at most 614.4 high, so the settings fallback leaves a
    // fractional content height of 614.4 - 100 - 28.
    parts.useScreen(1600, 700.4);
    parts.measure(100, std::nullopt);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_DOUBLE_EQ(parts.state().tabContentHeight(), 486.4);

    parts.measure(std::nullopt, 485.9); // 486 after rounding: 0.4 away
    EXPECT_DOUBLE_EQ(parts.state().tabContentHeight(), 486.4);
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 100 + 8 + 486 + 20));

    parts.measure(std::nullopt, 486.1); // 487: 0.6 away
    EXPECT_EQ(parts.state().tabContentHeight(), 487);
}

TEST(MenuSurfaceSizing, AMissingRegionKeepsItsStoredHeight)
{
    MenuSurfaceTestParts parts;
    parts.measure(100, 300);
    parts.measure(std::nullopt, 320);
    EXPECT_EQ(parts.state().chromeHeight(), 100);
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 100 + 8 + 320 + 20));
}

TEST(MenuSurfaceSizing, QmlHeightsOfUnknownRegionsOrNoNumberAreLeftOut)
{
    MenuSurfaceTestParts parts;
    parts.lifecycle().updateMeasuredRegionHeights(
        QVariantMap{{"chrome", 100}, {"tabContent", "tall"}, {"footer", 40}});
    EXPECT_EQ(parts.state().chromeHeight(), 100);
    EXPECT_EQ(parts.state().tabContentHeight(), 0);
    // Nothing measurable yet: the route's fallback.
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 520));
}

TEST(MenuSurfaceSizing, UntilBothRegionsAreMeasuredTheRoutesFallbackIsReported)
{
    MenuSurfaceTestParts parts;
    parts.measure(std::nullopt, 300);
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 520));
    parts.measure(0, 300);
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 520));
}

TEST(MenuSurfaceSizing, AScreenWithNoRoomForContentReportsTheFallback)
{
    MenuSurfaceTestParts parts;
    parts.useScreen(1600, 480); // at most 420 high
    parts.measure(400, 200);    // 420 - 400 - 28 < 0
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 420));
}

TEST(MenuSurfaceSizing, AnUnmeasuredTabTakesItsFallbackNotThePreviousTabsHeight)
{
    MenuSurfaceTestParts parts;
    parts.measure(100, std::nullopt);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::shop);
    parts.measure(std::nullopt, 700);
    EXPECT_EQ(parts.state().measuredRouteContentHeight(kShop), 700);

    parts.menu->setActiveMenuTab(PlumoraMenuTab::home);
    EXPECT_EQ(parts.state().tabContentHeight(), 520 - 100 - 28);
    // Back on the shop, its remembered height returns.
    parts.menu->setActiveMenuTab(PlumoraMenuTab::shop);
    EXPECT_EQ(parts.state().tabContentHeight(), 700);
}

TEST(MenuSurfaceSizing, ARosterChangeForgetsOnlyTheHomeAndCompanionHeights)
{
    MenuSurfaceTestParts parts;
    parts.lifecycle().setCompanionRosterIDs({"bramble"});
    parts.measure(100, 410);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::companion);
    parts.measure(std::nullopt, 430);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::shop);
    parts.measure(std::nullopt, 700);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::home);

    parts.lifecycle().setCompanionRosterIDs({"bramble", "pip"});
    EXPECT_EQ(parts.state().measuredRouteContentHeight(kHome), std::nullopt);
    EXPECT_EQ(parts.state().measuredRouteContentHeight(kCompanion), std::nullopt);
    EXPECT_EQ(parts.state().measuredRouteContentHeight(kShop), 700);
    // Shown now: laid out again from the fallback.
    EXPECT_EQ(parts.state().tabContentHeight(), 520 - 100 - 28);

    const auto reports = parts.host.sizes.size();
    parts.lifecycle().setCompanionRosterIDs({"bramble", "pip"});
    EXPECT_EQ(parts.host.sizes.size(), reports);
}

TEST(MenuSurfaceSizing, WithoutAHostNothingIsReportedButHeightsAreKept)
{
    MenuSurfaceTestParts parts;
    parts.hosting.reset();
    parts.measure(100, 300);
    EXPECT_TRUE(parts.host.sizes.empty());
    EXPECT_EQ(parts.state().tabContentHeight(), 300);
}

TEST(MenuSurfaceSizing, OpeningThePanelReportsTheFallbackOfTheRouteForAGuest)
{
    MenuSurfaceTestParts parts(PlumoraUserProfile::guest());
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    parts.host.sizes.clear();
    parts.menu->setMenuPresented(true);
    ASSERT_FALSE(parts.host.sizes.empty());
    EXPECT_EQ(parts.host.lastSize(), QSizeF(448, 548));
}

} // namespace
} // namespace plumora::testing
