#include "MenuTestParts.h"
#include "PlumoraApp/Menu/MenuTabRules.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kLockedMessage = QString::fromUtf8(MenuTabRules::lockedTabMessage);

// Everything a tab change may tidy, left open by the previous page.
void leaveEverythingOpen(MenuTestParts& parts)
{
    parts.shop.setShopPreviewActive(true);
    parts.shop.setPreviewFocusItemID(QStringLiteral("hat"));
    parts.menu->setMenuCompanionSwitcherExpanded(true);
    parts.nook.setNookExpanded(true);
    parts.nook.setNookEditingEnabled(true);
    parts.nook.setNookHovering(true);
    parts.menu->setCommunityChatPresented(true);
    parts.communityChat.setCommunityChatStatusMessage(QStringLiteral("Offline"));
    parts.menu->setReleaseNotesPresented(true);
}

struct TabEffectsCase
{
    const char* name;
    PlumoraMenuTab tab;
    bool keepsTryOn;
    bool keepsSwitcher;
    bool keepsNook;
    int launchAtLoginRefreshes;
};

class SelectingATab : public ::testing::TestWithParam<TabEffectsCase>
{
};

TEST_P(SelectingATab, ClosesThePagesOverTheTabsAndTidiesWhatTheTabDoesNotShow)
{
    const auto& row = GetParam();
    MenuTestParts parts;
    leaveEverythingOpen(parts);

    parts.menu->setActiveMenuTab(row.tab);

    EXPECT_EQ(parts.menu->activeMenuTab(), row.tab);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::ofTab(row.tab));
    EXPECT_FALSE(parts.menu->communityChatPresented());
    EXPECT_EQ(parts.communityChat.communityChatStatusMessage(), std::nullopt);
    EXPECT_FALSE(parts.menu->releaseNotesPresented());

    EXPECT_EQ(parts.shop.shopPreviewActive(), row.keepsTryOn);
    EXPECT_EQ(parts.shop.previewFocusItemID().has_value(), row.keepsTryOn);
    EXPECT_EQ(parts.menu->menuCompanionSwitcherExpanded(), row.keepsSwitcher);
    EXPECT_EQ(parts.nook.nookExpansionProgress(), row.keepsNook ? 1.0 : 0.0);
    EXPECT_EQ(parts.nook.nookEditingEnabled(), row.keepsNook);
    EXPECT_EQ(parts.nook.nookHovering(), row.keepsNook);

    EXPECT_EQ(parts.launchAtLogin.refreshes, row.launchAtLoginRefreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectingATab,
    ::testing::Values(TabEffectsCase{"home", PlumoraMenuTab::home, false, true, false, 0},
                      TabEffectsCase{"companion", PlumoraMenuTab::companion, false, true, false, 0},
                      TabEffectsCase{"inventory", PlumoraMenuTab::inventory, false, false, true, 0},
                      TabEffectsCase{"friends", PlumoraMenuTab::friends, false, false, false, 0},
                      TabEffectsCase{"quests", PlumoraMenuTab::quests, false, false, false, 0},
                      TabEffectsCase{"shop", PlumoraMenuTab::shop, true, false, false, 0},
                      TabEffectsCase{"settings", PlumoraMenuTab::settings, false, false, false, 1},
                      TabEffectsCase{"dev", PlumoraMenuTab::dev, false, false, false, 0},
                      TabEffectsCase{"creator", PlumoraMenuTab::creator, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectingATab, SettingsCapturesThePermissionsAgain)
{
    MenuTestParts parts;
    parts.simPermissions->setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::granted);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_EQ(parts.settings.permissionStatuses().size(), 4u);
    EXPECT_EQ(parts.settings.permissionStatuses().at(PlumoraPrivacyPermission::microphone),
              SystemPermissionStatus::granted);

    // Reselecting refreshes again.
    parts.simPermissions->setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::denied);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    EXPECT_EQ(parts.settings.permissionStatuses().at(PlumoraPrivacyPermission::microphone),
              SystemPermissionStatus::denied);
    EXPECT_EQ(parts.launchAtLogin.refreshes, 2);
}

TEST(HiddenTab, IsRefusedLeavingAllButTheTryOnAsItWas)
{
    MenuTestParts parts;
    leaveEverythingOpen(parts);
    parts.companion.hasPack = false;

    parts.menu->setActiveMenuTab(PlumoraMenuTab::friends);

    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_FALSE(parts.shop.shopPreviewActive());
    EXPECT_TRUE(parts.menu->communityChatPresented());
    EXPECT_TRUE(parts.menu->menuCompanionSwitcherExpanded());
    EXPECT_EQ(parts.nook.nookExpansionProgress(), 1.0);
    EXPECT_TRUE(parts.signIn.messages.empty());
}

TEST(HiddenTab, ThatIsShowingFallsBackToHome)
{
    MenuTestParts parts;
    parts.menu->setActiveMenuTab(PlumoraMenuTab::quests);
    auto flags = MenuTestParts::enabledFlags();
    flags.quests = PlumoraFeatureAvailability::off;
    parts.settings.setFeatureFlags(flags);

    parts.menu->setActiveMenuTab(PlumoraMenuTab::quests);

    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::home);
}

TEST(LockedTab, ShowsTheSignInGateAndEndsOnTheProfileCard)
{
    MenuTestParts parts(PlumoraUserProfile::guest());
    leaveEverythingOpen(parts);
    parts.menu->setCommunityChatPresented(false);

    parts.menu->setActiveMenuTab(PlumoraMenuTab::inventory);

    ASSERT_EQ(parts.signIn.messages.size(), 1u);
    EXPECT_EQ(parts.signIn.messages[0], std::optional<QString>(kLockedMessage));
    EXPECT_FALSE(parts.signIn.revealedMenu);
    EXPECT_FALSE(parts.signIn.dismissedControls);
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::settings);
    // Nothing of the locked tab's own selection ran: the switcher and the nook stay, and the
    // settings refreshes never ran.
    EXPECT_TRUE(parts.menu->menuCompanionSwitcherExpanded());
    EXPECT_EQ(parts.nook.nookExpansionProgress(), 1.0);
    EXPECT_EQ(parts.launchAtLogin.refreshes, 0);
}

TEST(LockedTab, ForABlockedAccountGivesTheSheetTheGatesExplanation)
{
    MenuTestParts parts;
    const PlumoraAppAccessGateRecord record{
        .allowedToUseApp = false, .jurisdiction = QStringLiteral("GB"), .evaluatedAt = parts.clock.now()};
    parts.access.setAppAccessState(PlumoraAppAccessState::blocked(record));

    parts.menu->setActiveMenuTab(PlumoraMenuTab::quests);

    ASSERT_EQ(parts.signIn.messages.size(), 1u);
    EXPECT_EQ(parts.signIn.messages[0], parts.access.appAccessBlockedMessage());
    EXPECT_TRUE(parts.signIn.messages[0]->startsWith(
        QStringLiteral("Fablewisp access is locked for this account by K-ID.")));
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::settings);
}

TEST(LockedTab, SettingsStaysOpenToAGuest)
{
    MenuTestParts parts(PlumoraUserProfile::guest());
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::settings);
    EXPECT_EQ(parts.launchAtLogin.refreshes, 1);
    EXPECT_TRUE(parts.signIn.messages.empty());
}

TEST(ForceActiveMenuTab, LandsWhateverTheRulesAndClearsTheChatStatusOnlyWithItsPage)
{
    MenuTestParts parts(PlumoraUserProfile::guest());
    parts.communityChat.setCommunityChatStatusMessage(QStringLiteral("Reconnecting"));
    parts.shop.setShopPreviewActive(true);

    parts.menu->forceActiveMenuTab(PlumoraMenuTab::friends);
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::friends);
    EXPECT_EQ(parts.communityChat.communityChatStatusMessage(),
              std::optional<QString>(QStringLiteral("Reconnecting")));
    EXPECT_TRUE(parts.shop.shopPreviewActive()) << "no tidying";
    EXPECT_TRUE(parts.signIn.messages.empty());

    parts.menu->setCommunityChatPresented(true);
    parts.menu->forceActiveMenuTab(PlumoraMenuTab::home);
    EXPECT_FALSE(parts.menu->communityChatPresented());
    EXPECT_EQ(parts.communityChat.communityChatStatusMessage(), std::nullopt);
}

TEST(ActivateProfileMenuRoute, PrimesTheDraftsAndShowsSettingsWithoutItsRefreshes)
{
    MenuTestParts parts;
    parts.menu->setReleaseNotesPresented(true);
    parts.menu->activateProfileMenuRoute();
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings));
    EXPECT_EQ(parts.launchAtLogin.refreshes, 0);
}

TEST(ActiveMenuRoute, PagesOverTheTabsWinInOrder)
{
    MenuTestParts parts;
    QSignalSpy routeChanged(parts.menu.get(), &MenuPanelModel::menuRouteChanged);
    parts.menu->forceActiveMenuTab(PlumoraMenuTab::shop);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop));

    parts.menu->setReleaseNotesPresented(true);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::releaseNotes());
    parts.menu->setCommunityChatPresented(true);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::communityChat());
    EXPECT_EQ(parts.menu->property("activeMenuRoute"), QVariant(QStringLiteral("communityChat")));
    EXPECT_EQ(routeChanged.count(), 3);

    // Closing a page under a page that still shows changes nothing the panel draws.
    parts.menu->setReleaseNotesPresented(false);
    EXPECT_EQ(routeChanged.count(), 3);
    parts.menu->setCommunityChatPresented(false);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop));
    EXPECT_EQ(routeChanged.count(), 4);
}

TEST(ActiveMenuRoute, ASignInChangesTheRouteSizeToo)
{
    MenuTestParts parts(PlumoraUserProfile::guest());
    QSignalSpy routeChanged(parts.menu.get(), &MenuPanelModel::menuRouteChanged);
    parts.access.setUserProfile(menuTestSignedInProfile());
    EXPECT_EQ(routeChanged.count(), 1);
}

TEST(ShowHomeIfActiveMenuTabHidden, LeavesAVisibleTabAlone)
{
    MenuTestParts parts;
    parts.menu->forceActiveMenuTab(PlumoraMenuTab::inventory);
    parts.access.showHomeIfActiveMenuTabHidden();
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::inventory);

    parts.companion.hasPack = false;
    parts.access.showHomeIfActiveMenuTabHidden();
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::home);
}

TEST(PresentProfileEditor, GoesThroughTheTabRulesToSettings)
{
    MenuTestParts parts;
    parts.shop.setShopPreviewActive(true);
    parts.access.presentProfileEditor(std::nullopt);
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::settings);
    EXPECT_FALSE(parts.shop.shopPreviewActive());
    EXPECT_EQ(parts.launchAtLogin.refreshes, 1);
}

TEST(TabBar, SelectsAndAsksByRawValue)
{
    MenuTestParts parts;
    EXPECT_TRUE(parts.menu->isMenuTabVisible(QStringLiteral("shop")));
    EXPECT_FALSE(parts.menu->isMenuTabVisible(QStringLiteral("Shop")));
    EXPECT_TRUE(parts.menu->isMenuTabLocked(QStringLiteral("nonsense")));
    parts.menu->selectMenuTab(QStringLiteral("friends"));
    EXPECT_EQ(parts.menu->property("activeMenuTab"), QVariant(QStringLiteral("friends")));
    parts.menu->selectMenuTab(QStringLiteral("attic"));
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::friends);
}

} // namespace
} // namespace plumora::testing
