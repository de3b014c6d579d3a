#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class StageMetrics : public LocomotionTest
{
};

// The floor is the work area's bottom: a bottom panel, wide or narrow, lies below the stage and
// is never a platform to stand on, so the figure never covers the panel or its tray.
TEST_F(StageMetrics, TheStageIsTheWorkAreaAboveABottomPanel)
{
    const auto metrics = locomotion.metrics().desktopStageMetrics();
    EXPECT_EQ(metrics.visibleFrame, QRectF(0, 0, 1512, 944));
    EXPECT_EQ(metrics.stageSize, QSizeF(1512, 944));
    EXPECT_EQ(metrics.avatarSize, placement.desktopAvatarSize(scene.selectedPack()));
    EXPECT_TRUE(stage.desktopWalkablePlatforms().empty());
}

TEST_F(StageMetrics, WithoutScreensTheStageIsTheFallbackFrame)
{
    screens.setScreens({});
    locomotion.refreshWalkablePlatforms();
    EXPECT_EQ(locomotion.metrics().desktopStageMetrics().visibleFrame, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(locomotion.metrics().desktopStageMetrics().stageSize, QSizeF(1440, 900));
}

struct PanelCase
{
    const char* name;
    EdgeInsets reserved;
    std::optional<std::pair<double, double>> span;
};

class BottomPanels : public LocomotionTest, public ::testing::WithParamInterface<PanelCase>
{
};

TEST_P(BottomPanels, AreNeverAPlatformAndTheStageEndsAboveThem)
{
    ScreenInfo screen =
        SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 1014), GetParam().reserved);
    screen.bottomPanelSpan = GetParam().span;
    screens.setScreens({screen});
    locomotion.refreshWalkablePlatforms();
    EXPECT_EQ(locomotion.metrics().desktopStageMetrics().stageSize, screen.visibleFrame.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BottomPanels,
    ::testing::Values(PanelCase{"fullWidthPanelWithoutAStrutSpan", EdgeInsets{.bottom = 24}, std::nullopt},
                      PanelCase{"centredDock", EdgeInsets{.bottom = 70}, std::pair{500.0, 1100.0}},
                      PanelCase{"trayAtTheRightEnd", EdgeInsets{.bottom = 24}, std::pair{1400.0, 1512.0}},
                      PanelCase{"leftPanel", EdgeInsets{.left = 70}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageMetrics, AnUnpluggedDisplayFallsBackToThePreferredScreen)
{
    stage.setDesktopCurrentDisplay(QStringLiteral("HDMI-9"));
    EXPECT_EQ(locomotion.metrics().companionScreen()->name, mainScreenName);
}

TEST_F(StageMetrics, ClipTimingsAreClampedToTheirRanges)
{
    const auto sceneObject = scene.companionScene();
    ASSERT_TRUE(sceneObject);
    const QString airborne = QStringLiteral("zuva_jumping_A_phase2");
    const double airborneLength = sceneObject->duration(airborne);
    ASSERT_GT(airborneLength, 0);
    EXPECT_EQ(locomotion.metrics().jumpAirborneHoldDuration(airborne), std::min(airborneLength, 4.0));
    EXPECT_EQ(locomotion.metrics().jumpAirborneHoldDuration(QStringLiteral("missing")), 0.24);
    EXPECT_EQ(locomotion.sitExitDuration(QStringLiteral("missing")), 0.2);
    EXPECT_EQ(locomotion.sitEntryLoopHandoffDelay(QStringLiteral("missing")), 0.18);
    EXPECT_EQ(locomotion.metrics().screensaverWakeStirDuration(QStringLiteral("missing")), 0.34);
    EXPECT_TRUE(locomotion.metrics().jumpAirbornePoseLoops(airborne, airborneLength + 0.05, 1));
    EXPECT_FALSE(locomotion.metrics().jumpAirbornePoseLoops(airborne, airborneLength + 0.01, 1));
    EXPECT_FALSE(locomotion.metrics().jumpAirbornePoseLoops(airborne, airborneLength + 0.05, 0.5));
    EXPECT_TRUE(locomotion.metrics().jumpAirbornePoseLoops(airborne, 0, 0));

    DesktopSemanticMoment moment;
    moment.playback.animationName = QStringLiteral("zuva_idle_stretch");
    moment.playback.loops = false;
    moment.holdSeconds = 0.1;
    EXPECT_EQ(locomotion.metrics().oneShotDesktopMomentFallbackDelay(moment), 0.22);
    moment.holdSeconds = 100;
    EXPECT_EQ(locomotion.metrics().oneShotDesktopMomentFallbackDelay(moment),
              sceneObject->duration(moment.playback.animationName));
    moment.playback.loops = true;
    EXPECT_FALSE(locomotion.metrics().oneShotDesktopMomentFallbackDelay(moment));
}

TEST_F(StageMetrics, WithoutASceneClipTimingsTakeTheirFixedValues)
{
    scene.setCompanionScene(nullptr);
    EXPECT_EQ(locomotion.sitExitDuration(QStringLiteral("zuva_sitting_A_phase3")), 0.5);
    EXPECT_EQ(locomotion.sitEntryLoopHandoffDelay(std::nullopt), 0.9);
    EXPECT_EQ(locomotion.metrics().screensaverWakeStirDuration(std::nullopt), 0.62);
    EXPECT_EQ(locomotion.metrics().jumpAirborneHoldDuration(QStringLiteral("zuva_jumping_A_phase2")), 0.24);
    EXPECT_TRUE(locomotion.metrics().jumpAirbornePoseLoops(QStringLiteral("zuva_jumping_A_phase2"), 0.01, 1));
    DesktopSemanticMoment moment;
    moment.playback.animationName = QStringLiteral("zuva_idle_stretch");
    moment.playback.loops = false;
    moment.holdSeconds = 2;
    EXPECT_EQ(locomotion.metrics().oneShotDesktopMomentFallbackDelay(moment), 0.72);
}

} // namespace
} // namespace plumora::testing
