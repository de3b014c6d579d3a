#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuTabBarStyle.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

QColor at(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

struct LookCase
{
    const char* name;
    bool active;
    bool locked;
    bool hovered;
    bool dark;
    MenuTabButtonLook expected;
};

class TabButtonLooks : public ::testing::TestWithParam<LookCase>
{
};

TEST_P(TabButtonLooks, FollowTheStateTable)
{
    const LookCase& row = GetParam();
    EXPECT_EQ(MenuTabBarStyle::buttonLook(row.active, row.locked, row.hovered, row.dark), row.expected);
}

using PlumoraChrome::Ink;
const QColor kClear(Qt::transparent);
const QColor kActiveFill = at(PlumoraChrome::sourceAccentBlue(), 0.18);
const QColor kRestingBorder = at(PlumoraChrome::sourceAccentBlue(), 0.45 * 0.92);
const QColor kHoveredBorder = at(PlumoraChrome::sourceAccentBlue(), 0.45);
const QColor kActiveInk = at(PlumoraChrome::sourceAccentBlueDark(), 0.9);

INSTANTIATE_TEST_SUITE_P(
    Cases, TabButtonLooks,
    ::testing::Values(
        LookCase{"activeBorderIsSoftenedWhileNotHovered",
                 true,
                 false,
                 false,
                 false,
                 {kActiveFill, kRestingBorder, kActiveInk, 1.0, 1.0, false}},
        LookCase{"activeBorderIsFullWhileHovered",
                 true,
                 false,
                 true,
                 false,
                 {kActiveFill, kHoveredBorder, kActiveInk, 1.0, 1.0, false}},
        LookCase{"activeLockedKeepsBlueButDimsInkAndButton",
                 true,
                 true,
                 false,
                 false,
                 {kActiveFill, kRestingBorder, PlumoraChrome::ink(Ink::glassInkSecondary, false), 0.72, 0.72,
                  true}},
        LookCase{"inactiveIsClearWithTheDefaultIcon",
                 false,
                 false,
                 false,
                 true,
                 {kClear, kClear, PlumoraChrome::ink(Ink::sourceIconDefault, true), 1.0, 1.0, false}},
        LookCase{"inactiveHoverShowsNothingNew",
                 false,
                 false,
                 true,
                 true,
                 {kClear, kClear, PlumoraChrome::ink(Ink::sourceIconDefault, true), 1.0, 1.0, false}},
        LookCase{"inactiveLockedIsDimmedAndBadged",
                 false,
                 true,
                 false,
                 true,
                 {kClear, kClear, PlumoraChrome::ink(Ink::glassInkSecondary, true), 0.72, 0.72, true}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrimaryCase
{
    const char* name;
    PlumoraMenuTab tab;
    PlumoraMenuTab open;
    bool active;
};

class PrimaryTabs : public ::testing::TestWithParam<PrimaryCase>
{
};

TEST_P(PrimaryTabs, StandForThePagesBehindThem)
{
    EXPECT_EQ(MenuTabBarStyle::isPrimaryTabActive(GetParam().tab, GetParam().open), GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrimaryTabs,
    ::testing::Values(
        PrimaryCase{"homeForHome", PlumoraMenuTab::home, PlumoraMenuTab::home, true},
        PrimaryCase{"homeForTheCompanionPage", PlumoraMenuTab::home, PlumoraMenuTab::companion, true},
        PrimaryCase{"settingsForDev", PlumoraMenuTab::settings, PlumoraMenuTab::dev, true},
        PrimaryCase{"settingsForCreator", PlumoraMenuTab::settings, PlumoraMenuTab::creator, true},
        PrimaryCase{"homeNotForSettings", PlumoraMenuTab::home, PlumoraMenuTab::settings, false},
        PrimaryCase{"settingsNotForTheCompanionPage", PlumoraMenuTab::settings, PlumoraMenuTab::companion,
                    false},
        PrimaryCase{"shopOnlyForTheShop", PlumoraMenuTab::shop, PlumoraMenuTab::quests, false},
        PrimaryCase{"questsForQuests", PlumoraMenuTab::quests, PlumoraMenuTab::quests, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabBarTabs, KeepTheBarOrderAndNeverListTheCompanionDevOrCreatorPages)
{
    const auto all = MenuTabBarStyle::visibleTabs([](PlumoraMenuTab) { return true; });
    EXPECT_EQ(all, (QList<PlumoraMenuTab>{PlumoraMenuTab::home, PlumoraMenuTab::quests,
                                          PlumoraMenuTab::inventory, PlumoraMenuTab::friends,
                                          PlumoraMenuTab::shop, PlumoraMenuTab::settings}));
    const auto withoutPack = MenuTabBarStyle::visibleTabs([](PlumoraMenuTab tab) {
        return tab == PlumoraMenuTab::home || tab == PlumoraMenuTab::settings || tab == PlumoraMenuTab::dev;
    });
    EXPECT_EQ(withoutPack, (QList<PlumoraMenuTab>{PlumoraMenuTab::home, PlumoraMenuTab::settings}));
}

TEST(TabBarTabs, ALockedTabIsAnnouncedAsLocked)
{
    EXPECT_EQ(MenuTabBarStyle::accessibilityLabel(PlumoraMenuTab::quests, true),
              QStringLiteral("Daily Quests, locked"));
    EXPECT_EQ(MenuTabBarStyle::accessibilityLabel(PlumoraMenuTab::quests, false),
              QStringLiteral("Daily Quests"));
}

} // namespace
} // namespace plumora::testing
