#include "DesktopTapFixture.h"
#include "PlumoraApp/Account/AccountModel.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"

namespace plumora::testing {
namespace {

// A click on the figure and what it opens.
using DesktopTaps = DesktopTapTest;

TEST_F(DesktopTaps, AClickOpensTheActionMenuAndHoldsTheFigure)
{
    build();
    tap();

    EXPECT_TRUE(menuVisible());
    EXPECT_EQ(status(), QStringLiteral("Vavad is right here"));
    EXPECT_NEAR(holdSecondsAhead(), 12, 0.01);
}

TEST_F(DesktopTaps, AGuestsClickOpensNothingWhileTheCompanionCannotBeShown)
{
    build(/*signedIn=*/false);
    tap();

    EXPECT_FALSE(menuVisible()) << "a guest sees the companion only in the pre-sign-in intro";
    EXPECT_TRUE(interaction().radialMenuForGuest());
}

TEST_F(DesktopTaps, AClickWithinTheIntervalIsOnlyCountedAndTheWindowRunsFromTheAcceptedClick)
{
    build();
    tap();
    ASSERT_TRUE(menuVisible());

    advance(0.2);
    tap();
    EXPECT_TRUE(menuVisible()) << "0.2 s after the first: only a poke";

    advance(0.2);
    tap();
    EXPECT_FALSE(menuVisible()) << "0.4 s after the accepted click closes the menu";
}

TEST_F(DesktopTaps, ClicksWhileTheFigureFliesOrMovesPlacesAreNotEvenCounted)
{
    build();
    stage().setDesktopIsAirborne(true);
    clicks(6, 0.4);
    EXPECT_FALSE(menuVisible());
    stage().setDesktopIsAirborne(false);

    tap();
    EXPECT_TRUE(menuVisible()) << "no poke was counted in the air, so this click reaches the menu";
    EXPECT_EQ(poke().tier(), std::nullopt);
}

TEST_F(DesktopTaps, ClicksOnTheDesktopFigureDoNothingWhileItSitsInTheNotch)
{
    build();
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    tap();
    interaction().handleDesktopSecondaryTap();
    EXPECT_FALSE(menuVisible());
    EXPECT_NE(status(), QStringLiteral("Vavad is right here"));
}

TEST_F(DesktopTaps, AResponseStillPlayingHoldsTheFigureLongerThanTheMenu)
{
    build();
    stage().setDesktopResponseAnimationExpiresAt(clock.now().addSecs(20));
    tap();
    EXPECT_NEAR(holdSecondsAhead(), 20, 0.01);
}

// The menu and the composer: the four states and their moves.
TEST_F(DesktopTaps, MenuAndComposerMoveBetweenTheirFourStates)
{
    build();
    tap();
    ASSERT_TRUE(menuVisible());

    interaction().toggleDesktopChatComposer();
    EXPECT_TRUE(composerOpen());
    EXPECT_FALSE(menuVisible()) << "opening the composer hides the menu";
    EXPECT_EQ(status(), QStringLiteral("Vavad is ready to chat"));
    EXPECT_NEAR(holdSecondsAhead(), 30, 0.01);

    advance(0.5);
    tap();
    EXPECT_TRUE(menuVisible()) << "menu over the composer";
    EXPECT_TRUE(composerOpen());

    advance(0.5);
    tap();
    EXPECT_FALSE(menuVisible());
    EXPECT_TRUE(composerOpen()) << "closing the menu keeps the composer";
    EXPECT_NEAR(holdSecondsAhead(), 30, 0.01);

    interaction().toggleDesktopChatComposer();
    EXPECT_FALSE(composerOpen());
    EXPECT_TRUE(menuVisible()) << "closing the composer brings the menu back";
    EXPECT_NEAR(holdSecondsAhead(), 6, 0.01);

    interaction().dismissDesktopActionMenu(/*preservingChatComposer=*/true);
    EXPECT_FALSE(menuVisible());
    EXPECT_NEAR(holdSecondsAhead(), 1.4, 0.01) << "with the composer closed, kept means nothing";
}

TEST_F(DesktopTaps, DismissingWithBothClosedChangesNothing)
{
    build();
    stage().setDesktopInteractionHoldUntil(std::nullopt);
    interaction().dismissDesktopActionMenu(false);
    EXPECT_EQ(stage().desktopInteractionHoldUntil(), std::nullopt);
}

TEST_F(DesktopTaps, OpeningAnOpenComposerAsksForTheFocusOnlyOnce)
{
    build();
    const quint64 before = model->companionParts().desktopChat->desktopChatFocusToken();
    interaction().openDesktopChatComposer();
    interaction().openDesktopChatComposer();
    EXPECT_EQ(model->companionParts().desktopChat->desktopChatFocusToken(), before + 1);
}

TEST_F(DesktopTaps, AGuestCannotOpenTheComposer)
{
    build(/*signedIn=*/false);
    interaction().openDesktopChatComposer();
    EXPECT_FALSE(composerOpen());
}

// The radial buttons' actions.
using RadialActions = DesktopTapTest;

TEST_F(RadialActions, TheMenuButtonClosesTheMenuAndShowsTheHomeTab)
{
    build();
    model->menuParts().menu->forceActiveMenuTab(PlumoraMenuTab::settings);
    tap();
    interaction().openDesktopSharedMenuFromActionMenu();
    EXPECT_FALSE(menuVisible());
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::home);
}

TEST_F(RadialActions, TheNookButtonSendsTheCompanionToTheNotch)
{
    build();
    tap();
    interaction().routeDesktopCompanionToNook();
    EXPECT_FALSE(menuVisible());
    EXPECT_TRUE(model->desktopSubsystemParts().placement->placement->placementTransition().has_value() ||
                model->companionParts().companionScene->activePlacement() == CompanionPlacement::notch);
}

TEST_F(RadialActions, AGuestsNookButtonKeepsTheCompanionOnTheDesktop)
{
    build(/*signedIn=*/false);
    interaction().routeDesktopCompanionToNook();
    EXPECT_FALSE(model->desktopSubsystemParts().placement->placement->placementTransition().has_value());
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
}

TEST_F(RadialActions, TheMuteButtonFollowsTheVoiceSettings)
{
    build();
    AppSettingsModel& settings = *model->settingsParts().settings;
    const bool mutedBefore = interaction().desktopAudioMuted();
    interaction().toggleDesktopAudioMuted();
    EXPECT_NE(interaction().desktopAudioMuted(), mutedBefore);
    EXPECT_EQ(interaction().desktopAudioMuted(),
              !settings.voiceResponsesEnabled() || settings.voiceOutputVolume() <= 0.005);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

class CountingMenuPanel final : public QObject, public MenuPanelHost
{
public:
    void showMenuPanel() override { ++shown; }
    void closeMenuPanel(std::function<void()> completion) override
    {
        if (completion)
            completion();
    }
    void focusMenuPanelInteraction() override {}
    void resetMenuPanelToDefault() override {}
    bool shouldPersistGuestLoginMenu() const override { return false; }
    int shown = 0;
};

// Secondary clicks and clicks on the figure in the notch.
class OtherTaps : public DesktopTapTest
{
protected:
    void withPanel() { connectMenuPanelRequests(*model, panel, panel); }
    CountingMenuPanel panel;
};

TEST_F(OtherTaps, ASecondaryClickOpensThePanelWithoutChangingItsTab)
{
    build();
    withPanel();
    model->menuParts().menu->forceActiveMenuTab(PlumoraMenuTab::settings);
    tap();
    advance(0.5);
    interaction().handleDesktopSecondaryTap();
    EXPECT_EQ(panel.shown, 1);
    EXPECT_FALSE(menuVisible());
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::settings);
    EXPECT_NEAR(holdSecondsAhead(), 1.4, 0.01);
}

TEST_F(OtherTaps, WithoutAShellThePanelStaysShutAndTheRestStillHappens)
{
    build();
    tap();
    advance(0.5);
    interaction().handleDesktopSecondaryTap();
    EXPECT_FALSE(menuVisible());
}

TEST_F(OtherTaps, NotchTapsWaitForTheCompanionInTheNotch)
{
    build();
    withPanel();
    interaction().handleNotchSecondaryTap();
    interaction().handleNotchPrimaryTap();
    EXPECT_EQ(panel.shown, 0) << "the companion is on the desktop";

    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    interaction().handleNotchSecondaryTap();
    EXPECT_EQ(panel.shown, 1);
}

} // namespace
} // namespace plumora::testing
