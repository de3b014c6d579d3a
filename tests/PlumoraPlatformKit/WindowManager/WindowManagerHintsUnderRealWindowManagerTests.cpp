#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/RealWindowManager.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace plumora {
namespace {

using testing::RealWindowManager;
using testing::waitUntil;

// The overlay's faults that only a reparenting window manager shows: its frame takes the clicks
// the window's own input shape lets through.
class WindowManagerHintsUnderRealWindowManager : public ::testing::TestWithParam<RealWindowManager::Kind>
{
protected:
    void SetUp() override
    {
        if (!RealWindowManager::isInstalled(GetParam()))
            GTEST_SKIP() << RealWindowManager::name(GetParam()) << " is not installed";
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        ASSERT_EQ(desktop.problem(), "");
        QString error;
        ASSERT_TRUE(windowManager.start(testing::privateXServer()->displayName(), &error))
            << error.toStdString();
    }
    void TearDown() override
    {
        windowManager.stop();
        if (desktop.problem().empty())
            desktop.client().clearWindowManagerProperties();
    }

    // A window of another application, below the overlay. As large as the screen, so every
    // point the tests click lies in it wherever the window manager places it.
    xcb_window_t applicationWindow()
    {
        const xcb_window_t window = desktop.client().createWindow(QRect(0, 0, 1280, 800));
        desktop.client().watchButtonPresses(window);
        return window;
    }

    // Clicks at `point` on the screen until `window` has `count` presses or the wait runs out.
    bool clickReaches(xcb_window_t window, QPoint point, int count)
    {
        desktop.client().fakeMotion(point);
        desktop.client().fakeButton(1, true);
        desktop.client().fakeButton(1, false);
        return waitUntil([&] { return desktop.client().buttonPressCount(window) >= count; });
    }

    // The window the window manager put `window` into, right below the root.
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        xcb_connection_t* connection =
            xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
        for (int depth = 0; depth < 8; ++depth) {
            auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            const bool top = !tree || tree->parent == tree->root;
            if (!top)
                window = tree->parent;
            std::free(tree);
            if (top)
                break;
        }
        xcb_disconnect(connection);
        return window;
    }

    testing::OnPrivateXServer desktop;
    RealWindowManager windowManager{GetParam()};
    DesktopWindowManagerHints hints;
};

// Shaped the way the program shapes its overlay: before it is first shown.
void showAsOverlay(QWindow& overlay, const WindowManagerHints& hints, const QRegion& inputRegion)
{
    overlay.setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                     Qt::WindowDoesNotAcceptFocus);
    overlay.setGeometry(QRect(0, 0, 1280, 800));
    hints.setInputRegion(overlay, inputRegion);
    overlay.show();
}

TEST_P(WindowManagerHintsUnderRealWindowManager, ClicksReachTheWindowBelowAnOverlayRightAfterItShows)
{
    const xcb_window_t application = applicationWindow();
    QWindow overlay;
    showAsOverlay(overlay, hints, QRegion());
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    EXPECT_TRUE(clickReaches(application, QPoint(640, 400), 1));
}

TEST_P(WindowManagerHintsUnderRealWindowManager, TheOverlaysInteractiveSurfaceKeepsItsClicks)
{
    const xcb_window_t application = applicationWindow();
    QWindow overlay;
    showAsOverlay(overlay, hints, QRegion(QRect(620, 380, 40, 40)));
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    // Outside the surface the click goes through; the frame around the overlay takes input on
    // the surface, where the overlay's own shape lets it reach the overlay.
    EXPECT_TRUE(clickReaches(application, QPoint(200, 200), 1));
    const xcb_window_t frame = topLevelOf(xcb_window_t(overlay.winId()));
    ASSERT_NE(frame, xcb_window_t(overlay.winId())) << "the window manager framed the overlay";
    QRegion frameInput;
    for (const QRect& rect : desktop.client().inputShape(frame))
        frameInput += rect;
    EXPECT_TRUE(frameInput.contains(QRect(620, 380, 40, 40)));
    EXPECT_FALSE(frameInput.contains(QPoint(200, 200)));
}

TEST_P(WindowManagerHintsUnderRealWindowManager, ClicksStillGoThroughAfterTheOverlayIsShownAgain)
{
    const xcb_window_t application = applicationWindow();
    QWindow overlay;
    showAsOverlay(overlay, hints, QRegion());
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    overlay.hide();
    ASSERT_TRUE(waitUntil([&] { return !overlay.isExposed(); }));
    overlay.show();
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    EXPECT_TRUE(clickReaches(application, QPoint(640, 400), 1));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowManagerHintsUnderRealWindowManager,
                         ::testing::Values(RealWindowManager::Kind::openbox, RealWindowManager::Kind::xfwm4),
                         [](const auto& info) { return std::string(RealWindowManager::name(info.param)); });

} // namespace
} // namespace plumora
