#include "MenuScaffoldTestSupport.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ScaffoldTestParts;

// --- The staged entrance

class StagedReveal : public ::testing::Test
{
protected:
    void advance(double secondsToAdvance) { t.parts.clock.advance(seconds(secondsToAdvance)); }
    void open() { t.parts.menu->setMenuPresented(true); }
    void close() { t.parts.menu->setMenuPresented(false); }
    bool chromeShown() const { return state().chromeRevealed(); }
    bool pageShown() const { return state().tabContentRevealed(); }
    const MenuSurfaceState& state() const { return *t.parts.menu->surfaceState(); }

    ScaffoldTestParts t;
};

TEST_F(StagedReveal, HeaderAtOnceAndThePage70MillisecondsLater)
{
    open();
    EXPECT_TRUE(chromeShown());
    EXPECT_FALSE(pageShown());
    advance(0.069);
    EXPECT_FALSE(pageShown());
    advance(0.001);
    EXPECT_TRUE(pageShown());

    close();
    EXPECT_FALSE(chromeShown());
    EXPECT_FALSE(pageShown());
}

TEST_F(StagedReveal, ClosingWithinTheDelayLeavesThePageHidden)
{
    open();
    advance(0.03);
    close();
    advance(1);
    EXPECT_FALSE(chromeShown());
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(t.scaffold->reveal().pageRevealPending());
}

TEST_F(StagedReveal, ReopeningRevealsOnlyAfterTheNewestOpening)
{
    open();
    advance(0.03);
    close();
    advance(0.02);
    open(); // at 0.05
    advance(0.03);
    EXPECT_FALSE(pageShown()) << "the first opening's reveal would have come due here";
    advance(0.039);
    EXPECT_FALSE(pageShown());
    advance(0.001);
    EXPECT_TRUE(pageShown());
}

TEST_F(StagedReveal, ReducedMotionShowsBothAtOnce)
{
    t.accessibility.setReduceMotion(true);
    open();
    EXPECT_TRUE(chromeShown());
    EXPECT_TRUE(pageShown());
    EXPECT_FALSE(t.scaffold->reveal().pageRevealPending());
}

TEST_F(StagedReveal, EveryOpenAndCloseRenewsTheToken)
{
    const QUuid before = state().staggerRevealToken();
    open();
    const QUuid opened = state().staggerRevealToken();
    close();
    EXPECT_NE(opened, before);
    EXPECT_NE(state().staggerRevealToken(), opened);
}

TEST_F(StagedReveal, ClosingDropsThePendingSpotlightEndAndTheDragHint)
{
    QSignalSpy spotlightCancels(&t.scaffold->reveal(), &MenuSurfaceReveal::pendingDismissalsCancelled);
    MenuSurfaceState& surface = *t.parts.menu->surfaceState();
    open();
    const QUuid hintToken = surface.renewMenuDragHintToken();
    surface.setMenuDragHintVisible(true);
    EXPECT_EQ(spotlightCancels.count(), 0);
    close();
    EXPECT_EQ(spotlightCancels.count(), 1);
    // A hint dismissal scheduled before the close no longer matches, and the hint is gone.
    EXPECT_NE(surface.activeMenuDragHintToken(), hintToken);
    EXPECT_FALSE(surface.menuDragHintVisible());
}

// --- Page identity and the sign-in gate

TEST(ScaffoldTabIdentifier, NamesEveryRoute)
{
    const std::pair<PlumoraMenuRoute, const char*> rows[] = {
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::home), "tab-home"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::companion), "tab-companion"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::inventory), "tab-inventory"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends), "tab-friends"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests), "tab-quests"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop), "tab-shop"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings), "tab-settings"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::dev), "tab-dev"},
        {PlumoraMenuRoute::ofTab(PlumoraMenuTab::creator), "tab-creator"},
        {PlumoraMenuRoute::communityChat(), "community"},
        {PlumoraMenuRoute::releaseNotes(), "releases"},
        {PlumoraMenuRoute::integrations(), "integrations"},
    };
    for (const auto& [route, identifier] : rows)
        EXPECT_EQ(MenuScaffoldModel::tabIdentifier(route), identifier) << route.name().toStdString();
}

TEST(ScaffoldContentWidth, TwentyNarrowerThanThePanelAtMost420)
{
    EXPECT_EQ(MenuScaffoldModel::contentWidth(360), 340);
    EXPECT_EQ(MenuScaffoldModel::contentWidth(400), 380);
    EXPECT_EQ(MenuScaffoldModel::contentWidth(440), 420);
    EXPECT_EQ(MenuScaffoldModel::contentWidth(1044), 420);
}

TEST(ScaffoldSignInGate, AGuestSeesSettingsAndTheLockCardElsewhere)
{
    ScaffoldTestParts t(PlumoraUserProfile::guest());
    MenuRoutingModel& menu = *t.parts.menu;
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_TRUE(t.scaffold->pageLocked());

    menu.selectMenuTab("settings");
    EXPECT_FALSE(t.scaffold->pageLocked());

    // A page over the tabs is gated by the tab beneath it.
    menu.forceActiveMenuTab(PlumoraMenuTab::home);
    menu.setCommunityChatPresented(true);
    EXPECT_EQ(t.scaffold->activeRouteName(), "communityChat");
    EXPECT_TRUE(t.scaffold->pageLocked());
}

TEST(ScaffoldSignInGate, SigningInUnlocksEveryTab)
{
    ScaffoldTestParts t(PlumoraUserProfile::guest());
    QSignalSpy lockChanges(t.scaffold.get(), &MenuScaffoldModel::pageLockedChanged);
    t.signIn();
    EXPECT_FALSE(t.scaffold->pageLocked());
    EXPECT_GE(lockChanges.count(), 1);
}

} // namespace
} // namespace plumora
