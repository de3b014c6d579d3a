// The camera's recording strip along the top of the desktop overlay.

#include "DesktopOverlayControllerFixture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct HudStripCase
{
    const char* name;
    QRectF overlayFrame;
    QRectF strip;
};

class RecordingHudStrip : public ::testing::TestWithParam<HudStripCase>
{
};

TEST_P(RecordingHudStrip, RunsAlongTheTopOfTheOverlay)
{
    EXPECT_EQ(DesktopOverlayController::desktopCameraRecordingHUDStrip(GetParam().overlayFrame),
              GetParam().strip);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, RecordingHudStrip,
    ::testing::Values(HudStripCase{"tallFrame", QRectF(100, 24, 1440, 876), QRectF(100, 24, 1440, 132)},
                      HudStripCase{"exactly132", QRectF(0, 0, 800, 132), QRectF(0, 0, 800, 132)},
                      HudStripCase{"shortFrame", QRectF(-50, 700, 336, 100), QRectF(-50, 700, 336, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopOverlayControllerTest, TheRecordingStripShowsOnlyWhileRecordingAndTakesItsClicks)
{
    controller().rebuildOverlay();
    EXPECT_EQ(controller().desktopCameraRecordingHUDController(), nullptr) << "made before the camera opened";

    // Opening the camera makes it, hidden until a recording starts.
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    OverlayWindowController* hud = controller().desktopCameraRecordingHUDController();
    ASSERT_NE(hud, nullptr) << "not made when the camera opened";
    EXPECT_FALSE(hud->window().isVisible());
    EXPECT_EQ(hud->window().geometry(),
              DesktopOverlayController::desktopCameraRecordingHUDStrip(kLaptop.visibleFrame).toAlignedRect());

    model.interaction = {.cameraCapturePresented = true, .cameraRecording = true};
    controller().syncOverlayInteractionMode();
    EXPECT_TRUE(hud->window().isVisible());
    EXPECT_TRUE(emptyPartsLetClicksThrough()) << "the overlay lets clicks through while recording";
    EXPECT_TRUE(windowManager.takesClickAt(hud->window(), QPoint(5, 5))) << "the strip never does";

    model.interaction = {};
    controller().syncOverlayVisibility();
    EXPECT_FALSE(hud->window().isVisible());
}

TEST_F(DesktopOverlayControllerTest, TheRecordingStripIsLeftOutOfARecordingWhileStillOnScreen)
{
    controller().rebuildOverlay();
    const QList<quint32> excluded = controller().desktopCameraExcludedWindowIDs();
    OverlayWindowController* hud = controller().desktopCameraRecordingHUDController();
    ASSERT_EQ(excluded.size(), 1);
    EXPECT_EQ(excluded.first(), quint32(hud->window().winId()));
    EXPECT_TRUE(hud->window().isVisible());
    EXPECT_LT(hud->window().opacity(), 0.01);

    model.interaction.cameraRecording = true;
    controller().syncOverlayVisibility();
    EXPECT_EQ(hud->window().opacity(), 1.0) << "the next sync shows it at full strength";
}

TEST_F(DesktopOverlayControllerTest, TheRecordingStripFollowsTheStagesScreen)
{
    controller().rebuildOverlay();
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(
        controller().desktopCameraRecordingHUDController()->window().geometry(),
        DesktopOverlayController::desktopCameraRecordingHUDStrip(kMonitor.visibleFrame).toAlignedRect());
}

} // namespace
} // namespace plumora::testing
