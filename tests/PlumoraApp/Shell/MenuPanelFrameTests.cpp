#include "PlumoraApp/Shell/MenuPanelFrame.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"

#include <QSystemTrayIcon>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace plumora {
namespace {

// A 1440 × 900 primary screen under a 24-pixel top panel, and a 1920 × 1080 screen to its left
// and 200 higher with a top panel of its own. The tray icon is never shown, so it reports no
// frame, as a tray over D-Bus does: only a click says where it is.
ScreenInfo framePrimaryScreen()
{
    ScreenInfo screen = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                      EdgeInsets{.top = 24});
    screen.isMain = true;
    return screen;
}
ScreenInfo frameLeftScreen()
{
    return SimScreenProvider::makeScreen(QStringLiteral("HDMI-1"), QRectF(-1920, -200, 1920, 1080),
                                         EdgeInsets{.top = 24});
}

class MenuPanelFrameTest : public ::testing::Test
{
protected:
    MenuPanelFrameTest() { screens.setScreens({framePrimaryScreen(), frameLeftScreen()}); }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    SimScreenProvider screens;
    QSystemTrayIcon trayIcon;
    QWindow panel;
    SimWindowManagerHints windowManager;
    MenuPanelFrame frame{{.clock = clock,
                          .defaults = *defaults,
                          .screens = screens,
                          .trayIcon = trayIcon,
                          .panel = panel,
                          .windowManager = windowManager}};
};

TEST_F(MenuPanelFrameTest, OpensUnderWhatSaysWhereTheIconIsOnItsScreen)
{
    const struct
    {
        const char* name;
        std::optional<QPointF> click;
        QSizeF size;
        QRectF expected;
    } cases[] = {
        {"nothing said: the main screen's tray corner", std::nullopt, {448, 600}, {984, 42, 448, 600}},
        {"a click on the top panel: centred under it", QPointF(600, 12), {448, 600}, {376, 50, 448, 600}},
        {"a click near the right end: kept 8 inside", QPointF(1430, 12), {448, 600}, {984, 50, 448, 600}},
        {"a taller panel is kept 8 above the bottom", QPointF(600, 12), {448, 880}, {376, 12, 448, 880}},
        {"a click in the middle of a screen says nothing",
         QPointF(700, 450),
         {448, 600},
         {984, 42, 448, 600}},
        {"a click on the left screen's panel", QPointF(-40, -190), {448, 600}, {-456, -152, 448, 600}},
    };
    for (const auto& test : cases) {
        if (test.click)
            frame.noteTrayClick(*test.click);
        EXPECT_EQ(frame.resolvedFrame(test.size, false), test.expected) << test.name;
        frame.noteTrayClick({700, 450});
    }
}

TEST_F(MenuPanelFrameTest, WithNoScreenThereIsNothingToOpenAt)
{
    screens.setScreens({});
    EXPECT_EQ(frame.statusItem(), std::nullopt);
    EXPECT_EQ(frame.statusButtonFrameOnScreen(), QRectF());
    EXPECT_EQ(frame.resolvedFrame({448, 600}, false), std::nullopt);
}

TEST_F(MenuPanelFrameTest, ARememberedPlaceIsKeptClampedOrForgotten)
{
    const struct
    {
        const char* name;
        QPointF custom;
        QRectF expected;
        std::optional<QPointF> remembered;
    } cases[] = {
        {"inside its screen: kept", {200, 250}, {200, 250, 448, 600}, QPointF(200, 250)},
        {"off the bottom right: clamped and stored", {1300, 500}, {984, 292, 448, 600}, QPointF(984, 292)},
        {"on the left screen: kept there", {-1500, 100}, {-1500, 100, 448, 600}, QPointF(-1500, 100)},
        {"just above the default place: forgotten", {984, 30}, {984, 42, 448, 600}, std::nullopt},
    };
    for (const auto& test : cases) {
        // Left there in an earlier run.
        defaults->setReal(MenuPanelPosition::xKey, test.custom.x());
        defaults->setReal(MenuPanelPosition::yKey, test.custom.y());
        MenuPanelFrame relaunched{{.clock = clock,
                                   .defaults = *defaults,
                                   .screens = screens,
                                   .trayIcon = trayIcon,
                                   .panel = panel,
                                   .windowManager = windowManager}};
        ASSERT_EQ(relaunched.customTopLeft(), test.custom) << test.name;
        EXPECT_EQ(relaunched.resolvedFrame({448, 600}, false), test.expected) << test.name;
        EXPECT_EQ(relaunched.customTopLeft(), test.remembered) << test.name;
        EXPECT_EQ(MenuPanelPosition::loadPersisted(*defaults), test.remembered) << test.name << ": stored";
    }
}

TEST_F(MenuPanelFrameTest, ADragFollowsThePointerInsideTheScreenAndIsStoredOnlyWhenItSettles)
{
    frame.place({448, 600}, false);
    ASSERT_EQ(panel.geometry(), QRect(984, 42, 448, 600));
    frame.beginDrag({1100, 50});
    frame.dragTo({900, 150});
    EXPECT_EQ(panel.geometry(), QRect(784, 142, 448, 600));
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*defaults), std::nullopt);
    // Past the bottom: the panel stops 8 above it.
    frame.dragTo({900, 700});
    EXPECT_EQ(panel.geometry(), QRect(784, 292, 448, 600));
    frame.settle();
    EXPECT_FALSE(frame.isDragging());
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*defaults), QPointF(784, 292));
}

TEST_F(MenuPanelFrameTest, TheGuestMenuOpensAtTheTrayWhateverThePlace)
{
    frame.noteTrayClick({600, 12});
    frame.place({448, 600}, false);
    frame.beginDrag({400, 60});
    frame.dragTo({200, 300});
    frame.settle();
    ASSERT_TRUE(frame.customTopLeft());
    const std::optional<QRectF> guest = frame.resolvedFrame({448, 600}, true);
    ASSERT_TRUE(guest);
    EXPECT_EQ(*guest, QRectF(376, 50, 448, 600)) << "not under the tray's click";
    EXPECT_TRUE(frame.customTopLeft()) << "the dragged place was forgotten";
}

TEST_F(MenuPanelFrameTest, TheMoveBackToTheDefaultPlaceHoldsOffOtherPlacingUntilItEnds)
{
    frame.place({448, 600}, false);
    frame.beginDrag({1100, 50});
    frame.dragTo({900, 150});
    frame.settle();
    frame.forgetCustomPlace();
    frame.moveBackToDefault();
    EXPECT_TRUE(frame.isMovingBack());
    frame.place({300, 300}, false);
    EXPECT_EQ(panel.size(), QSize(448, 600)) << "a size report waits for the move";
    // The last frame's tick comes after the duration.
    clock.advance(MenuPanelFrame::resetMoveDuration + std::chrono::milliseconds(100));
    EXPECT_FALSE(frame.isMovingBack());
    EXPECT_EQ(panel.geometry(), QRect(984, 42, 448, 600));
}

} // namespace
} // namespace plumora
