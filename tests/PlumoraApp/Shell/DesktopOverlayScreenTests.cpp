// Where the desktop overlay stands: the screen it covers and the frame there, its moves between
// screens and what they tell the model's parts, and the root it makes.

#include "DesktopOverlayControllerFixture.h"

#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

// Which screen, and with which frame.

struct ScreenChoice
{
    const char* name;
    std::optional<QString> currentDisplay;
    QList<ScreenInfo> connected;
    QString expectedScreen;
};

class OverlayScreenChoice : public DesktopOverlayControllerTest,
                            public ::testing::WithParamInterface<ScreenChoice>
{
};

TEST_P(OverlayScreenChoice, CoversThePreferredScreen)
{
    screens.setScreens(GetParam().connected);
    model.currentDisplay = GetParam().currentDisplay;
    controller().rebuildOverlay();
    ASSERT_NE(overlayWindow(), nullptr);
    const ScreenInfo expected = *screens.screenNamed(GetParam().expectedScreen);
    EXPECT_EQ(overlay().geometry(), expected.visibleFrame.toAlignedRect());
    EXPECT_TRUE(overlayShown());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OverlayScreenChoice,
    ::testing::Values(ScreenChoice{"builtInFirst", std::nullopt, {kLaptop, kMonitor}, "eDP-1"},
                      ScreenChoice{"mainWithoutBuiltIn", std::nullopt, {kSideMonitor, kMonitor}, "DP-1"},
                      ScreenChoice{"firstWithoutMainOrBuiltIn", std::nullopt, {kSideMonitor}, "HDMI-1"},
                      ScreenChoice{"theStagesScreen",
                                   QStringLiteral("HDMI-1"),
                                   {kLaptop, kMonitor, kSideMonitor},
                                   "HDMI-1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Parts handed in before the overlay exists reach the root it makes, which draws from them.
TEST_F(DesktopOverlayControllerTest, ThePartsReachTheRootOfAnOverlayMadeLater)
{
    // A hidden overlay mounts nothing, where a root without the state would show its stage.
    rootState.setFacts(OverlayLayerSlots::RootFacts{});
    ASSERT_TRUE(rootState.mountedSlots().isEmpty());
    overlayParts.rootState = &rootState;
    controller().rebuildOverlay();
    QQuickItem* root = overlay().rootObject();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("parts").value<DesktopOverlayParts>().rootState, &rootState);
    EXPECT_EQ(root->property("mountedSlots").toStringList(), rootState.mountedSlots());
}

TEST_F(DesktopOverlayControllerTest, NoScreenNoOverlay)
{
    screens.setScreens({});
    controller().rebuildOverlay();
    EXPECT_EQ(overlayWindow(), nullptr);
    EXPECT_EQ(model.dockRefreshes, 0);
    EXPECT_EQ(controller().overlayController(), nullptr);
    EXPECT_EQ(controller().desktopCameraExcludedWindowIDs(), QList<quint32>());
}

TEST_F(DesktopOverlayControllerTest, ADisconnectedStageScreenIsForgottenAndTheOverlayMovesOn)
{
    model.currentDisplay = QStringLiteral("HDMI-1");
    model.crossDisplayTransit = true;
    controller().rebuildOverlay();
    DesktopOverlayWindow* window = overlayWindow();
    ASSERT_EQ(window->geometry(), kSideMonitor.visibleFrame.toAlignedRect());

    screens.removeScreen(QStringLiteral("HDMI-1"));
    controller().rebuildOverlay();
    EXPECT_EQ(model.currentDisplay, std::nullopt);
    EXPECT_FALSE(model.crossDisplayTransit);
    EXPECT_EQ(overlayWindow(), window) << "moved, never made anew";
    EXPECT_EQ(window->geometry(), kLaptop.visibleFrame.toAlignedRect());
}

TEST_F(DesktopOverlayControllerTest, MigrationMovesTheOverlayAndRemembersTheScreen)
{
    controller().rebuildOverlay();
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(model.currentDisplay, QStringLiteral("DP-1"));
    EXPECT_EQ(overlay().geometry(), kMonitor.visibleFrame.toAlignedRect());
    // Later syncs keep it there.
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(overlay().geometry(), kMonitor.visibleFrame.toAlignedRect());

    controller().migrateOverlay(QStringLiteral("VGA-9"));
    EXPECT_EQ(model.currentDisplay, QStringLiteral("DP-1")) << "no such screen: nothing changes";
    EXPECT_EQ(overlay().geometry(), kMonitor.visibleFrame.toAlignedRect());
}

TEST_F(DesktopOverlayControllerTest, AFrameReachingIntoTheTopPanelsStripLiesOverThePanels)
{
    // The laptop's top panel reserves 24 points: the band hangs over it, the desktop stays below.
    const QRectF band(-1200, 0, 960, 148);
    model.frameFor = [&](const ScreenInfo& screen) { return model.inNotch ? band : screen.visibleFrame; };
    controller().rebuildOverlay();
    EXPECT_FALSE(windowManager.overPanels[&overlay()]);

    model.inNotch = true;
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(overlay().geometry(), band.toAlignedRect());
    EXPECT_TRUE(windowManager.overPanels[&overlay()]);

    model.inNotch = false;
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(overlay().geometry(), kLaptop.visibleFrame.toAlignedRect());
    EXPECT_FALSE(windowManager.overPanels[&overlay()]);
}

TEST_F(DesktopOverlayControllerTest, MigrationBeforeTheOverlayExistsStillUpdatesTheModel)
{
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(model.currentDisplay, QStringLiteral("DP-1"));
    EXPECT_EQ(model.dockRefreshes, 1);
    EXPECT_EQ(overlayWindow(), nullptr);
}

TEST_F(DesktopOverlayControllerTest, MovingTearsDownTheNookHoverUnlessTheCompanionIsInTheNotch)
{
    model.inNotch = true;
    controller().rebuildOverlay();
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(model.nookHoverTearDowns, 0);
    model.inNotch = false;
    controller().rebuildOverlay();
    controller().migrateOverlay(QStringLiteral("eDP-1"));
    EXPECT_EQ(model.nookHoverTearDowns, 2);
}

// What it tells the model's parts.

// The stage hears of each screen the overlay is placed on, with that screen's frames; the
// recording strip's placing tells it nothing.
TEST_F(DesktopOverlayControllerTest, TellsTheStageEachScreenTheOverlayIsPlacedOn)
{
    QList<ScreenInfo> placed;
    QObject::connect(&controller(), &DesktopOverlayController::overlayScreenPlaced,
                     [&placed](const ScreenInfo& screen) { placed.append(screen); });
    controller().rebuildOverlay();
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(placed.last().name, kLaptop.name);
    EXPECT_EQ(placed.last().visibleFrame, kLaptop.visibleFrame);

    controller().migrateOverlay(QStringLiteral("HDMI-1"));
    EXPECT_EQ(placed.last().name, kSideMonitor.name);
    EXPECT_EQ(placed.last().frame, kSideMonitor.frame);

    placed.clear();
    controller().desktopCameraExcludedWindowIDs(); // makes the strip
    controller().desktopCameraExcludedWindowIDs(); // and places it again
    ASSERT_NE(controller().desktopCameraRecordingHUDController(), nullptr);
    EXPECT_TRUE(placed.isEmpty()) << "the recording strip's placing";
}

} // namespace
} // namespace plumora::testing
