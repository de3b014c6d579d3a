#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "TestSupport/Fixtures.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

ScreenInfo screenWithVisibleSize(double width, double height)
{
    // A 24-point top panel: the visible frame is what the limits follow.
    return SimScreenProvider::makeScreen(QStringLiteral("S"), QRectF(0, 0, width, height + 24),
                                         EdgeInsets{.top = 24});
}

struct LimitRow
{
    const char* name;
    std::optional<ScreenInfo> screen;
    double maximumWidth;
    double maximumHeight;
};

class PanelLimits : public ::testing::TestWithParam<LimitRow>
{
};

TEST_P(PanelLimits, FollowTheVisibleFrameWithinTheirBounds)
{
    EXPECT_EQ(PlumoraMenuMetrics::maximumMenuWidth(GetParam().screen), GetParam().maximumWidth);
    EXPECT_EQ(PlumoraMenuMetrics::maximumMenuHeight(GetParam().screen), GetParam().maximumHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PanelLimits,
    ::testing::Values(LimitRow{"narrowScreenKeepsTheLeastWidth", screenWithVisibleSize(400, 700), 360, 614},
                      LimitRow{"wideScreenLeavesAMargin", screenWithVisibleSize(1200, 700), 1152, 614},
                      LimitRow{"shortScreenRaisedToTheFloor", screenWithVisibleSize(1200, 480), 1152, 420},
                      LimitRow{"tallScreenLoweredToTheCeiling", screenWithVisibleSize(1200, 1000), 1152, 860},
                      LimitRow{"noScreenAtAll", std::nullopt, 1044, 634}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelLimits, NarrowScreenNarrowsThePanelAndAWideOneKeeps448)
{
    const auto route = PlumoraMenuRoute::ofTab(PlumoraMenuTab::home);
    EXPECT_EQ(PlumoraMenuMetrics::fallbackMenuSize(route, true, screenWithVisibleSize(400, 900)).width(),
              360);
    EXPECT_EQ(PlumoraMenuMetrics::fallbackMenuSize(route, true, screenWithVisibleSize(1200, 900)).width(),
              448);
}

TEST(PanelLimits, PanelScreenIsThePreferredOneAndNoneWithoutScreens)
{
    SimScreenProvider screens;
    auto external = SimScreenProvider::makeScreen(QStringLiteral("External"), QRectF(1440, 0, 2560, 1440));
    external.isMain = true;
    auto builtIn = SimScreenProvider::makeScreen(QStringLiteral("BuiltIn"), QRectF(0, 0, 1200, 500));
    builtIn.isBuiltIn = true;
    screens.setScreens({external, builtIn});
    // The built-in display is preferred over the main one.
    EXPECT_EQ(PlumoraMenuMetrics(&screens).maximumMenuHeight(), 420);

    screens.setScreens({});
    EXPECT_EQ(PlumoraMenuMetrics(&screens).maximumMenuHeight(), 634);
    EXPECT_EQ(PlumoraMenuMetrics(nullptr).maximumMenuWidth(), 1044);
}

struct SizeRow
{
    const char* name;
    PlumoraMenuRoute route;
    double signedInHeight;
    double guestHeight;
};

class FallbackSizes : public ::testing::TestWithParam<SizeRow>
{
};

// A screen tall enough that nothing is capped.
TEST_P(FallbackSizes, AreThe448WideHeightOfTheRouteForTheUsersState)
{
    const auto screen = screenWithVisibleSize(1600, 1200);
    EXPECT_EQ(PlumoraMenuMetrics::fallbackMenuSize(GetParam().route, true, screen),
              QSizeF(448, GetParam().signedInHeight));
    EXPECT_EQ(PlumoraMenuMetrics::fallbackMenuSize(GetParam().route, false, screen),
              QSizeF(448, GetParam().guestHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FallbackSizes,
    ::testing::Values(SizeRow{"home", PlumoraMenuRoute::ofTab(PlumoraMenuTab::home), 520, 520},
                      SizeRow{"companion", PlumoraMenuRoute::ofTab(PlumoraMenuTab::companion), 520, 520},
                      SizeRow{"inventory", PlumoraMenuRoute::ofTab(PlumoraMenuTab::inventory), 598, 548},
                      SizeRow{"friends", PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends), 624, 548},
                      SizeRow{"quests", PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests), 640, 548},
                      SizeRow{"shop", PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop), 648, 548},
                      SizeRow{"settings", PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings), 648, 548},
                      SizeRow{"dev", PlumoraMenuRoute::ofTab(PlumoraMenuTab::dev), 540, 548},
                      SizeRow{"creator", PlumoraMenuRoute::ofTab(PlumoraMenuTab::creator), 540, 548},
                      SizeRow{"communityChatGuestGetsTheCompanionSize", PlumoraMenuRoute::communityChat(),
                              658, 520},
                      SizeRow{"releaseNotes", PlumoraMenuRoute::releaseNotes(), 620, 620},
                      SizeRow{"integrations", PlumoraMenuRoute::integrations(), 580, 580}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallbackSizes, WithoutAScreenOnlyTheTallestRoutesAreCut)
{
    const std::optional<ScreenInfo> none;
    EXPECT_EQ(
        PlumoraMenuMetrics::fallbackMenuSize(PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests), true, none),
        QSizeF(448, 634));
    EXPECT_EQ(PlumoraMenuMetrics::fallbackMenuSize(PlumoraMenuRoute::communityChat(), true, none),
              QSizeF(448, 634));
    EXPECT_EQ(
        PlumoraMenuMetrics::fallbackMenuSize(PlumoraMenuRoute::ofTab(PlumoraMenuTab::inventory), true, none),
        QSizeF(448, 598));
}

TEST(MenuTabs, TitlesSymbolsAndLockedLabels)
{
    EXPECT_EQ(PlumoraMenuTabs::title(PlumoraMenuTab::quests), QStringLiteral("Daily Quests"));
    EXPECT_EQ(PlumoraMenuTabs::symbolName(PlumoraMenuTab::dev), QStringLiteral("wrench.and.screwdriver"));
    EXPECT_EQ(PlumoraMenuTabs::lockedAccessibilityLabel(PlumoraMenuTab::friends),
              QStringLiteral("Friends, locked"));
}

TEST(MenuTabs, EverySymbolHasItsFile)
{
    const ResourceBundle bundle(testing::sourcePath("resources"));
    for (const PlumoraMenuTab tab : allCases<PlumoraMenuTab>) {
        const QString name = PlumoraMenuTabs::symbolName(tab);
        EXPECT_TRUE(bundle.filePath(name, "svg", "Symbols").has_value()) << name.toStdString();
    }
}

TEST(MenuRoutes, NamesReadBackExactlyAndNothingElse)
{
    for (const auto& route :
         {PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop), PlumoraMenuRoute::communityChat(),
          PlumoraMenuRoute::releaseNotes(), PlumoraMenuRoute::integrations()})
        EXPECT_EQ(PlumoraMenuRoute::fromName(route.name()), route);
    EXPECT_EQ(PlumoraMenuRoute::fromName(QStringLiteral("Shop")), std::nullopt);
    EXPECT_EQ(PlumoraMenuRoute::fromName(QStringLiteral("tab")), std::nullopt);
    EXPECT_EQ(PlumoraMenuRoute::fromName(QString()), std::nullopt);
}

} // namespace
} // namespace plumora
