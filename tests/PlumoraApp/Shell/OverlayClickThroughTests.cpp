#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/TestXClient.h"
#include "TestSupport/XvfbServer.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

// Real clicks need a real X server: Qt runs on the program's private Xvfb.
PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {

constexpr std::uint8_t kLeftButton = 1;
// In the fixture: the interactive button, and a point where the overlay draws nothing.
const QPoint kOnButton(330, 230);
const QPoint kOnNothing(60, 150);

// A plain window of another program under a transparent overlay of ours, both at the top-left
// of the screen. The test client plays the user's hand and the other program.
class OverlayClickThrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::isInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(privateXServer(), nullptr) << privateXServerError().toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        client = std::make_unique<TestXClient>(privateXServer()->displayName());
        ASSERT_TRUE(client->isValid());
        windowBelow = client->createWindow(QRect(0, 0, 600, 400));
        client->watchButtonPresses(windowBelow);

        overlay = std::make_unique<OverlayWindowController>(
            OverlayWindowController::Parts{.engine = engine,
                                           .clock = clock,
                                           .windowManager = windowManager,
                                           .frame = QRect(0, 0, 400, 300),
                                           .root = fixtureUrl("qml/Shell/OverlaySurfaces.qml")});
        ASSERT_TRUE(overlay->window().isRootLoaded());
        overlay->orderFront();
        ASSERT_TRUE(waitUntil([&] { return overlay->window().isExposed(); }));
        ASSERT_TRUE(serverInputShapeTakes(kOnButton, true));
        ASSERT_TRUE(serverInputShapeTakes(kOnNothing, false));
    }

    void clickAt(QPoint point)
    {
        client->fakeMotion(point);
        client->fakeButton(kLeftButton, true);
        client->fakeButton(kLeftButton, false);
    }
    int overlayCount(const char* property)
    {
        return overlay->window().rootObject()->property(property).toInt();
    }
    int pressesBelow() { return client->buttonPressCount(windowBelow); }
    // The region is written on the overlay's own connection, perhaps at the next frame; a click
    // from the test's connection must wait until the server holds it.
    bool serverInputShapeTakes(QPoint point, bool takes)
    {
        const auto overlayWindow = static_cast<xcb_window_t>(overlay->window().winId());
        return waitUntil([&] {
            bool inside = false;
            for (const QRect& rect : client->inputShape(overlayWindow))
                inside = inside || rect.contains(point);
            return inside == takes;
        });
    }

    std::unique_ptr<TestXClient> client;
    xcb_window_t windowBelow = XCB_WINDOW_NONE;
    VirtualClock clock;
    QQmlEngine engine;
    DesktopWindowManagerHints windowManager;
    std::unique_ptr<OverlayWindowController> overlay;
};

TEST_F(OverlayClickThrough, AClickOnAnEmptyPartReachesTheWindowBelow)
{
    clickAt(kOnNothing);
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() == 1; }));
    EXPECT_EQ(overlayCount("backgroundPresses"), 0) << "the overlay's catch-all area never saw it";
}

TEST_F(OverlayClickThrough, AClickOnAnInteractiveSurfaceGoesToTheOverlay)
{
    clickAt(kOnButton);
    ASSERT_TRUE(waitUntil([&] { return overlayCount("buttonPresses") == 1; }));
    // A click that does go below afterwards shows the first one never did.
    clickAt(kOnNothing);
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() >= 1; }));
    EXPECT_EQ(pressesBelow(), 1);
}

TEST_F(OverlayClickThrough, WithoutPassthroughTheOverlayTakesEveryClickInside)
{
    overlay->setHitPassthroughEnabled(false);
    ASSERT_TRUE(serverInputShapeTakes(kOnNothing, true));
    clickAt(kOnNothing);
    ASSERT_TRUE(waitUntil([&] { return overlayCount("backgroundPresses") == 1; }));

    // Outside the overlay the window below still gets its clicks, and this is the first.
    clickAt(QPoint(500, 350));
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() >= 1; }));
    EXPECT_EQ(pressesBelow(), 1);

    overlay->setHitPassthroughEnabled(true);
    ASSERT_TRUE(serverInputShapeTakes(kOnNothing, false));
    clickAt(kOnNothing);
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() == 2; }));
}

TEST_F(OverlayClickThrough, AHiddenSurfaceLetsItsClicksThrough)
{
    auto* button = overlay->window().rootObject()->findChild<QQuickItem*>(QStringLiteral("button"));
    ASSERT_NE(button, nullptr);
    button->setVisible(false);
    ASSERT_TRUE(serverInputShapeTakes(kOnButton, false));
    clickAt(kOnButton);
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() == 1; }));
    EXPECT_EQ(overlayCount("buttonPresses"), 0);
}

} // namespace
} // namespace plumora::testing
