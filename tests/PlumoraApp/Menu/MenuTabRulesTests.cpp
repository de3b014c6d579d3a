#include "PlumoraApp/Menu/MenuTabRules.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using A = PlumoraFeatureAvailability;

struct VisibilityCase
{
    const char* name;
    PlumoraMenuTab tab;
    bool hasPack;
    A quests;
    A tokenShop;
    bool visible;
    bool hasPage = true;
};

class MenuTabVisibility : public ::testing::TestWithParam<VisibilityCase>
{
};

TEST_P(MenuTabVisibility, FollowsTheSelectedPackAndTheFeatureBehindTheTab)
{
    const auto& row = GetParam();
    PlumoraFeatureFlags flags;
    flags.quests = row.quests;
    flags.tokenShop = row.tokenShop;
    EXPECT_EQ(MenuTabRules::isMenuTabVisible(row.tab, row.hasPack, row.hasPage, flags), row.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTabVisibility,
    ::testing::Values(
        VisibilityCase{"homeWithoutPack", PlumoraMenuTab::home, false, A::off, A::off, true},
        VisibilityCase{"companionWithoutPack", PlumoraMenuTab::companion, false, A::off, A::off, true},
        VisibilityCase{"settingsWithoutPack", PlumoraMenuTab::settings, false, A::off, A::off, true},
        VisibilityCase{"devWithoutPack", PlumoraMenuTab::dev, false, A::off, A::off, true},
        VisibilityCase{"creatorWithoutPack", PlumoraMenuTab::creator, false, A::off, A::off, true},
        VisibilityCase{"inventoryNeedsAPack", PlumoraMenuTab::inventory, false, A::enabled, A::enabled,
                       false},
        VisibilityCase{"inventoryWithPack", PlumoraMenuTab::inventory, true, A::off, A::off, true},
        VisibilityCase{"friendsNeedsAPack", PlumoraMenuTab::friends, false, A::enabled, A::enabled, false},
        VisibilityCase{"friendsWithPack", PlumoraMenuTab::friends, true, A::off, A::off, true},
        VisibilityCase{"questsEnabledWithPack", PlumoraMenuTab::quests, true, A::enabled, A::off, true},
        VisibilityCase{"questsShownDisabledIsHidden", PlumoraMenuTab::quests, true, A::visibleDisabled,
                       A::off, false},
        VisibilityCase{"questsEnabledWithoutPack", PlumoraMenuTab::quests, false, A::enabled, A::off, false},
        VisibilityCase{"shopShownDisabledIsVisible", PlumoraMenuTab::shop, true, A::off, A::visibleDisabled,
                       true},
        VisibilityCase{"shopOffIsHidden", PlumoraMenuTab::shop, true, A::enabled, A::off, false},
        VisibilityCase{"shopWithoutPack", PlumoraMenuTab::shop, false, A::off, A::enabled, false},
        // A tab whose page is not built would open onto a blank panel.
        VisibilityCase{"friendsWithoutItsPage", PlumoraMenuTab::friends, true, A::off, A::off, false, false},
        VisibilityCase{"shopWithoutItsPage", PlumoraMenuTab::shop, true, A::off, A::enabled, false, false},
        VisibilityCase{"questsWithoutItsPage", PlumoraMenuTab::quests, true, A::enabled, A::off, false,
                       false},
        VisibilityCase{"inventoryWithoutItsPage", PlumoraMenuTab::inventory, true, A::off, A::off, false,
                       false},
        VisibilityCase{"settingsWithoutItsPage", PlumoraMenuTab::settings, false, A::off, A::off, false,
                       false},
        // Home is where hidden tabs fall back to.
        VisibilityCase{"homeWithoutItsPage", PlumoraMenuTab::home, false, A::off, A::off, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LockCase
{
    const char* name;
    PlumoraMenuTab tab;
    bool pickerActive;
    bool unlocked;
    bool locked;
};

class MenuTabLock : public ::testing::TestWithParam<LockCase>
{
};

TEST_P(MenuTabLock, OpensOnlyForUnlockedAccountsSaveSettingsAndThePickersHome)
{
    const auto& row = GetParam();
    EXPECT_EQ(MenuTabRules::isMenuTabLocked(row.tab, row.pickerActive, row.unlocked), row.locked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTabLock,
    ::testing::Values(LockCase{"settingsNeverLocks", PlumoraMenuTab::settings, false, false, false},
                      LockCase{"homeLocksForAGuest", PlumoraMenuTab::home, false, false, true},
                      LockCase{"homeOpenDuringThePicker", PlumoraMenuTab::home, true, false, false},
                      LockCase{"companionStaysLockedDuringThePicker", PlumoraMenuTab::companion, true, false,
                               true},
                      LockCase{"devLocksForAGuest", PlumoraMenuTab::dev, false, false, true},
                      LockCase{"shopOpensWhenUnlocked", PlumoraMenuTab::shop, false, true, false},
                      LockCase{"creatorOpensWhenUnlocked", PlumoraMenuTab::creator, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
