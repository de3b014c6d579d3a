#include "MenuTestParts.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

TEST(MenuPanelOpening, AnnouncesOnceAndSyncsTheOverlayOnce)
{
    MenuTestParts parts;
    QSignalSpy presented(parts.menu.get(), &MenuRoutingModel::menuPresentedChanged);

    parts.menu->setMenuPresented(true);
    parts.menu->setMenuPresented(true);

    EXPECT_TRUE(parts.menu->menuPresented());
    EXPECT_EQ(presented.count(), 1);
    EXPECT_EQ(parts.desktop.autonomySettles, 1);
    EXPECT_EQ(parts.overlay.visibilitySyncs, 1);
}

TEST(MenuPanelOpening, LeavesTheAutonomyAloneWhileTheCompanionIsInTheNotch)
{
    MenuTestParts parts;
    parts.companion.onDesktop = false;
    parts.menu->setMenuPresented(true);
    EXPECT_EQ(parts.desktop.autonomySettles, 0);
}

TEST(MenuPanelClosing, FoldsTheSwitcherAndTheOpenedNookAndLetsTheDesktopCatchUp)
{
    MenuTestParts parts;
    parts.menu->setMenuPresented(true);
    parts.menu->setMenuCompanionSwitcherExpanded(true);
    parts.nook.setNookExpansionProgress(1);
    parts.nook.setNookHovering(true);
    const int interactionSyncsBefore = parts.overlay.interactionSyncs;

    parts.menu->setMenuPresented(false);

    EXPECT_FALSE(parts.menu->menuPresented());
    EXPECT_FALSE(parts.menu->menuCompanionSwitcherExpanded());
    EXPECT_EQ(parts.nook.nookExpansionProgress(), 0);
    EXPECT_FALSE(parts.nook.nookHovering());
    EXPECT_GT(parts.overlay.interactionSyncs, interactionSyncsBefore) << "the nook collapsed";
    EXPECT_EQ(parts.desktop.responseSettles, 1);
    EXPECT_EQ(parts.overlay.visibilitySyncs, 2);
}

TEST(MenuPanelClosing, KeepsARoomBeingEditedOpen)
{
    // The click on the room that "Edit nook" opened is what closes the panel.
    MenuTestParts parts;
    parts.menu->setMenuPresented(true);
    parts.nook.setNookExpansionProgress(1);
    parts.nook.setNookEditingEnabled(true);
    parts.nook.setNookHovering(true);

    parts.menu->setMenuPresented(false);

    EXPECT_TRUE(parts.nook.nookEditingEnabled());
    EXPECT_EQ(parts.nook.nookExpansionProgress(), 1);
    EXPECT_FALSE(parts.nook.nookHovering());
}

TEST(MenuPanelClosing, LeavesACollapsedNookAlone)
{
    MenuTestParts parts;
    parts.menu->setMenuPresented(true);
    parts.menu->setMenuPresented(false);
    EXPECT_EQ(parts.overlay.interactionSyncs, 0);
}

TEST(MenuPanelModelAnswers, ComeFromTheOwningParts)
{
    MenuTestParts parts(PlumoraUserProfile::guest());
    const MenuPanelModel& panel = *parts.menu;
    EXPECT_FALSE(panel.companionFeaturesUnlocked());
    EXPECT_FALSE(panel.isAuthenticated());
    EXPECT_FALSE(panel.hasQueuedReminder());
    parts.companion.queuedReminder = true;
    parts.signIn.pending = true;
    EXPECT_TRUE(panel.hasQueuedReminder());
    EXPECT_TRUE(panel.outsideSignInPending());

    parts.menu->presentRegistrationGate();
    ASSERT_EQ(parts.signIn.messages.size(), 1u);
    EXPECT_EQ(parts.signIn.messages[0], std::nullopt);

    parts.menu->suspendNotchPresenceIfNeeded();
    EXPECT_EQ(parts.desktop.notchSuspends, 1);
}

TEST(MenuPanelModelAnswers, FallbackSizeIsTheRoutesByThePanelMetrics)
{
    MenuTestParts parts;
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    EXPECT_EQ(parts.menu->fallbackMenuSize(), QSize(448, 648));
}

TEST(MenuPanelModelAnswers, AutomationScenariosSuppressTheStoredProfile)
{
    MenuTestParts parts;
    EXPECT_FALSE(parts.menu->shouldSuppressPersistedProfileBootstrap());

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PLUMORA_AUTOMATION_CAMERA_SCENARIO"), QStringLiteral("photo"));
    MenuRoutingModel scenario(MenuRoutingParts{.clock = parts.clock,
                                               .defaults = *parts.defaults,
                                               .access = parts.access,
                                               .settings = parts.settings,
                                               .shop = parts.shop,
                                               .nook = parts.nook,
                                               .communityChat = parts.communityChat,
                                               .overlay = parts.overlay,
                                               .relays = parts.relays,
                                               .processEnvironment = environment});
    EXPECT_TRUE(scenario.shouldSuppressPersistedProfileBootstrap());
}

TEST(MenuRoutingConstruction, DropsTheOldGlassDepthSetting)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setReal(QStringLiteral("plumora.menuGlassDepth"), 0.3);
    MenuTestParts parts;
    MenuRoutingModel menu(MenuRoutingParts{.clock = parts.clock,
                                           .defaults = *defaults,
                                           .access = parts.access,
                                           .settings = parts.settings,
                                           .shop = parts.shop,
                                           .nook = parts.nook,
                                           .communityChat = parts.communityChat,
                                           .overlay = parts.overlay,
                                           .relays = parts.relays});
    EXPECT_FALSE(defaults->contains(QStringLiteral("plumora.menuGlassDepth")));
    EXPECT_DOUBLE_EQ(menu.menuGlassDepth(), 0.78);
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::home);
}

TEST(ReactionAuditMode, OffRestartsTheWalkEvenWhenAlreadyOff)
{
    MenuTestParts parts;
    parts.menu->setReactionAuditMode(true);
    parts.menu->setReactionAuditIndex(4);
    parts.menu->setReactionAuditMode(true);
    EXPECT_EQ(parts.menu->reactionAuditIndex(), 4);
    parts.menu->setReactionAuditMode(false);
    EXPECT_EQ(parts.menu->reactionAuditIndex(), 0);
    parts.menu->setReactionAuditIndex(2);
    parts.menu->setReactionAuditMode(false);
    EXPECT_EQ(parts.menu->reactionAuditIndex(), 0);
}

} // namespace
} // namespace plumora::testing
