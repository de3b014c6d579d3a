#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class StageMetrics : public LocomotionTest
{
};

TEST_F(StageMetrics, TheStageReachesDownOverTheDockPlatform)
{
    ASSERT_TRUE(locomotion.desktopDockPlatform());
    EXPECT_EQ(locomotion.desktopDockPlatform()->height, dockThickness);
    const auto metrics = locomotion.desktopStageMetrics();
    EXPECT_EQ(metrics.visibleFrame, QRectF(0, 0, 1512, 944));
    EXPECT_EQ(metrics.stageSize, QSizeF(1512, 1014));
    EXPECT_EQ(metrics.avatarSize, placement.desktopAvatarSize(scene.selectedPack()));
}

TEST_F(StageMetrics, TheDockIsTheMeasuredPanelSpanAsStageProgress)
{
    const auto dock = *locomotion.desktopDockPlatform();
    const QSizeF avatar = placement.desktopAvatarSize(scene.selectedPack());
    const QSizeF stageSize(1512, 1014);
    EXPECT_DOUBLE_EQ(dock.leadingEdgeProgress,
                     DesktopStageMath::progress(500 + avatar.width() / 2, stageSize, avatar));
    EXPECT_DOUBLE_EQ(dock.trailingEdgeProgress,
                     DesktopStageMath::progress(1100 - avatar.width() / 2, stageSize, avatar));
    ASSERT_EQ(stage.desktopWalkablePlatforms().size(), 1u);
    EXPECT_EQ(stage.desktopWalkablePlatforms().front(), WalkablePlatform::fromDock(dock));
}

TEST_F(StageMetrics, WithoutScreensTheStageIsTheFallbackFrame)
{
    screens.setScreens({});
    locomotion.refreshDockPlatformGeometry();
    EXPECT_FALSE(locomotion.desktopDockPlatform());
    EXPECT_EQ(locomotion.desktopStageMetrics().visibleFrame, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(locomotion.desktopStageMetrics().stageSize, QSizeF(1440, 900));
}

struct DockCase
{
    const char* name;
    EdgeInsets reserved;
    bool platform;
};

class DockPlatformRefresh : public LocomotionTest, public ::testing::WithParamInterface<DockCase>
{
};

TEST_P(DockPlatformRefresh, OnlyABottomPanelThickerThanTenPointsIsAPlatform)
{
    ScreenInfo screen =
        SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 1014), GetParam().reserved);
    if (GetParam().reserved.bottom > 0)
        screen.bottomPanelSpan = std::pair{500.0, 1100.0};
    screens.setScreens({screen});
    const auto platformsBefore = stage.desktopWalkablePlatforms();
    locomotion.refreshDockPlatformGeometry();
    EXPECT_EQ(locomotion.desktopDockPlatform().has_value(), GetParam().platform);
    if (GetParam().reserved.left > 0) { // the early stop leaves the platform list as it was
        EXPECT_EQ(stage.desktopWalkablePlatforms(), platformsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DockPlatformRefresh,
                         ::testing::Values(DockCase{"leftPanel", EdgeInsets{.left = 70}, false},
                                           DockCase{"tenPointsThick", EdgeInsets{.bottom = 10}, false},
                                           DockCase{"tenAndAHalfPointsThick", EdgeInsets{.bottom = 10.5},
                                                    true},
                                           DockCase{"noPanel", EdgeInsets{}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageMetrics, AFigureOnADockThatIsGoneDropsToTheFloor)
{
    standAt(0.5, dockThickness, true);
    ScreenInfo narrowPanel = screenWithBottomPanel(mainScreenName, QRectF(0, 0, 1512, 1014), dockThickness,
                                                   std::pair{700.0, 760.0});
    screens.setScreens({narrowPanel});
    locomotion.refreshDockPlatformGeometry();
    EXPECT_FALSE(locomotion.desktopDockPlatform());
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_FALSE(stage.desktopIsOnDockPlatform());
    EXPECT_TRUE(stage.desktopWalkablePlatforms().empty());
}

TEST_F(StageMetrics, AnUnpluggedDisplayFallsBackToThePreferredScreen)
{
    stage.setDesktopCurrentDisplay(QStringLiteral("HDMI-9"));
    EXPECT_EQ(locomotion.companionScreen()->name, mainScreenName);
}

TEST_F(StageMetrics, ClipTimingsAreClampedToTheirRanges)
{
    const auto sceneObject = scene.companionScene();
    ASSERT_TRUE(sceneObject);
    const QString airborne = QStringLiteral("zuva_jumping_A_phase2");
    const double airborneLength = sceneObject->duration(airborne);
    ASSERT_GT(airborneLength, 0);
    EXPECT_EQ(locomotion.jumpAirborneHoldDuration(airborne), std::min(airborneLength, 4.0));
    EXPECT_EQ(locomotion.jumpAirborneHoldDuration(QStringLiteral("missing")), 0.24);
    EXPECT_EQ(locomotion.sitExitDuration(QStringLiteral("missing")), 0.2);
    EXPECT_EQ(locomotion.sitEntryLoopHandoffDelay(QStringLiteral("missing")), 0.18);
    EXPECT_EQ(locomotion.screensaverWakeStirDuration(QStringLiteral("missing")), 0.34);
    EXPECT_TRUE(locomotion.jumpAirbornePoseLoops(airborne, airborneLength + 0.05, 1));
    EXPECT_FALSE(locomotion.jumpAirbornePoseLoops(airborne, airborneLength + 0.01, 1));
    EXPECT_FALSE(locomotion.jumpAirbornePoseLoops(airborne, airborneLength + 0.05, 0.5));
    EXPECT_TRUE(locomotion.jumpAirbornePoseLoops(airborne, 0, 0));

    DesktopSemanticMoment moment;
    moment.playback.animationName = QStringLiteral("zuva_idle_stretch");
    moment.playback.loops = false;
    moment.holdSeconds = 0.1;
    EXPECT_EQ(locomotion.oneShotDesktopMomentFallbackDelay(moment), 0.22);
    moment.holdSeconds = 100;
    EXPECT_EQ(locomotion.oneShotDesktopMomentFallbackDelay(moment),
              sceneObject->duration(moment.playback.animationName));
    moment.playback.loops = true;
    EXPECT_FALSE(locomotion.oneShotDesktopMomentFallbackDelay(moment));
}

TEST_F(StageMetrics, WithoutASceneClipTimingsTakeTheirFixedValues)
{
    scene.setCompanionScene(nullptr);
    EXPECT_EQ(locomotion.sitExitDuration(QStringLiteral("zuva_sitting_A_phase3")), 0.5);
    EXPECT_EQ(locomotion.sitEntryLoopHandoffDelay(std::nullopt), 0.9);
    EXPECT_EQ(locomotion.screensaverWakeStirDuration(std::nullopt), 0.62);
    EXPECT_EQ(locomotion.jumpAirborneHoldDuration(QStringLiteral("zuva_jumping_A_phase2")), 0.24);
    EXPECT_TRUE(locomotion.jumpAirbornePoseLoops(QStringLiteral("zuva_jumping_A_phase2"), 0.01, 1));
    DesktopSemanticMoment moment;
    moment.playback.animationName = QStringLiteral("zuva_idle_stretch");
    moment.playback.loops = false;
    moment.holdSeconds = 2;
    EXPECT_EQ(locomotion.oneShotDesktopMomentFallbackDelay(moment), 0.72);
}

} // namespace
} // namespace plumora::testing
