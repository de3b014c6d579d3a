#include "PlumoraApp/Desktop/Interaction/CompanionClickThroughFixture.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraPlatformKit/Pointer/DesktopPointerSource.h"
#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/TestXClient.h"
#include "TestSupport/XvfbServer.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace plumora::testing {

// Real clicks need a real X server: Qt runs on the program's private Xvfb.
PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {

constexpr std::uint8_t kLeftButton = 1;

// Another program's window under the overlay with the companion; the test client plays the
// user's hand and the other program, the pointer is read back from the X server.
class CompanionClickThroughOnXServer : public CompanionClickThroughFixture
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
        // The model's own pointer too: its presses are judged on what the X server reports.
        platform.pointer =
            std::make_unique<DesktopPointerSource>(X11Connection::open(privateXServer()->displayName()));
        pointer = platform.pointer.get();
        makeOverlay(hints, *pointer);
        ASSERT_TRUE(waitUntil([&] { return overlay->window().isExposed(); }));
        ASSERT_TRUE(companion()->hitRegion().silhouetteMask);
    }

    // Puts the pointer at `point`, lets the tracker see it, and waits until the server holds the
    // input region the tracker wanted.
    bool hoverAt(QPoint point, bool overlayTakes)
    {
        client->fakeMotion(point);
        if (!waitUntil([&] { return pointer->location().toPoint() == point; }))
            return false;
        tick();
        const auto overlayWindow = static_cast<xcb_window_t>(overlay->window().winId());
        return waitUntil([&] {
            bool inside = false;
            for (const QRect& rect : client->inputShape(overlayWindow))
                inside = inside || rect.contains(point);
            return inside == overlayTakes;
        });
    }
    void click()
    {
        client->fakeButton(kLeftButton, true);
        client->fakeButton(kLeftButton, false);
    }
    int pressesBelow() { return client->buttonPressCount(windowBelow); }

    std::unique_ptr<TestXClient> client;
    xcb_window_t windowBelow = XCB_WINDOW_NONE;
    PointerSource* pointer = nullptr;
    DesktopWindowManagerHints hints;
};

TEST_F(CompanionClickThroughOnXServer, AClickOnAnEmptyPartReachesTheWindowBelow)
{
    ASSERT_TRUE(hoverAt(kOnNothing, false));
    click();
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() == 1; }));
    EXPECT_EQ(overlayRoot()->property("backgroundPresses").toInt(), 0);
}

TEST_F(CompanionClickThroughOnXServer, AClickOnTheFigureGoesToTheCompanionNotBelow)
{
    int taps = 0;
    QObject::connect(model->desktopInteractionParts().desktopInteraction.get(),
                     &DesktopInteractionController::desktopCompanionPrimaryTapped, [&taps] { ++taps; });
    ASSERT_TRUE(hoverAt(kOnSilhouette, true));
    click();
    ASSERT_TRUE(waitUntil([&] { return taps == 1; }));
    // A click that does reach the window below afterwards shows the first one never did.
    ASSERT_TRUE(hoverAt(kOnNothing, false));
    click();
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() >= 1; }));
    EXPECT_EQ(pressesBelow(), 1);
}

// The hand lets go and moves on before the program has heard of the release: the ticks that
// read the X server meanwhile find the button up and the pointer elsewhere, and the click is
// still a tap, neither a drag nor a press that came to nothing.
TEST_F(CompanionClickThroughOnXServer, AClickWhoseReleaseIsStillOnItsWayIsATap)
{
    int taps = 0;
    QObject::connect(model->desktopInteractionParts().desktopInteraction.get(),
                     &DesktopInteractionController::desktopCompanionPrimaryTapped, [&taps] { ++taps; });
    ASSERT_TRUE(hoverAt(kOnSilhouette, true));
    client->fakeButton(kLeftButton, true);
    ASSERT_TRUE(waitUntil([&] { return companion()->gestures()->gesturePending(); }));
    client->fakeButton(kLeftButton, false);
    client->fakeMotion(kOnNothing);
    for (int each = 0; each < 3; ++each)
        clock.advance(seconds(DesktopCompanionInteractionController::trackingInterval));
    EXPECT_TRUE(waitUntil([&] { return taps == 1; }));
    EXPECT_FALSE(companion()->gestures()->gesturePending());
}

TEST_F(CompanionClickThroughOnXServer, AClickOnTheFiguresEmptyCornerReachesTheWindowBelow)
{
    ASSERT_TRUE(hoverAt(kFrameCornerOffSilhouette, false));
    click();
    ASSERT_TRUE(waitUntil([&] { return pressesBelow() == 1; }));
}

// A warp (keynav, xdotool, a screen reader's mouse move) from the figure to its empty corner
// moves no device, and the overlay's own window takes the pointer's events on the way: the
// region follows all the same, and the click after the jump reaches the window below.
TEST_F(CompanionClickThroughOnXServer, AClickAfterAJumpOffTheFigureReachesTheWindowBelow)
{
    ASSERT_TRUE(hoverAt(kOnSilhouette, true));
    client->warpPointer(kFrameCornerOffSilhouette);
    const auto overlayWindow = static_cast<xcb_window_t>(overlay->window().winId());
    ASSERT_TRUE(waitUntil([&] {
        tick();
        for (const QRect& rect : client->inputShape(overlayWindow))
            if (rect.contains(kFrameCornerOffSilhouette))
                return false;
        return true;
    })) << "the overlay kept the figure's rectangle after the jump";
    click();
    EXPECT_TRUE(waitUntil([&] { return pressesBelow() == 1; }));
}

} // namespace
} // namespace plumora::testing
