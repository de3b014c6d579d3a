#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuTabBarStyle.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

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
// A deeper blue than the accent: the accent's own dark shade misses 4.5:1 on the selected fill.
const QColor kActiveInk = QColor::fromRgbF(0.0f, 0.27f, 0.66f);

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

// WCAG 2 relative luminance of an opaque sRGB colour.
double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// `top` drawn at `opacity` times its own alpha over the opaque `below`.
QColor over(const QColor& top, const QColor& below, double opacity = 1)
{
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct ContrastCase
{
    const char* name;
    bool active;
    bool dark;
    // The header video's pixel under the label; black and white bound every frame.
    QColor video;
};

class TabLabelContrast : public ::testing::TestWithParam<ContrastCase>
{
};

// The label as drawn: the ground over the video, the button's fill over that, the ink at its
// opacity on top. AA asks 4.5:1 for text of this size.
TEST_P(TabLabelContrast, MeetsAAOnAnyVideoFrame)
{
    const ContrastCase& row = GetParam();
    const MenuTabButtonLook look = MenuTabBarStyle::buttonLook(row.active, false, false, row.dark);
    const QColor behind = over(look.fill, over(MenuTabBarStyle::labelGround(row.dark), row.video));
    const QColor label = over(look.ink, behind, look.inkOpacity * look.opacity);
    EXPECT_GE(contrastRatio(label, behind), 4.5)
        << "label " << label.name().toStdString() << " on " << behind.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TabLabelContrast,
                         ::testing::Values(ContrastCase{"selectedLightOverBlack", true, false, Qt::black},
                                           ContrastCase{"selectedLightOverWhite", true, false, Qt::white},
                                           ContrastCase{"unselectedLightOverBlack", false, false, Qt::black},
                                           ContrastCase{"unselectedLightOverWhite", false, false, Qt::white},
                                           ContrastCase{"selectedDarkOverBlack", true, true, Qt::black},
                                           ContrastCase{"selectedDarkOverWhite", true, true, Qt::white},
                                           ContrastCase{"unselectedDarkOverBlack", false, true, Qt::black},
                                           ContrastCase{"unselectedDarkOverWhite", false, true, Qt::white}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
