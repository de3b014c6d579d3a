// A focused window the placement keeper maps past the window manager, on the private X server
// with the test client in the window manager's part. A program of its own: the first window of a
// program that takes the focus brings up Qt's accessibility bridge, which connects to the session
// bus, and the contract program's secret store tests must find that unconnected.

#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/TestXClient.h"
#include "TestSupport/XvfbServer.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace plumora {
namespace {

using testing::waitUntil;

// Mapped anew past the window manager, the window lost the keyboard focus; the person was typing
// there.
TEST(FocusPastTheWindowManager, AFocusedWindowPlacedPastTheWindowManagerKeepsTheFocus)
{
    testing::XvfbServer* server = testing::privateXServer();
    if (!server || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "Qt does not run on a private X server";
    testing::TestXClient client(server->displayName());
    ASSERT_TRUE(client.isValid());
    DesktopWindowManagerHints hints;
    QWindow window;
    window.setTitle(QStringLiteral("panel"));
    window.setFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    const QRect frame(40, 30, 320, 200);
    window.setGeometry(frame);
    hints.holdPlacement(window, frame);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    const auto id = xcb_window_t(window.winId());
    client.setInputFocus(id);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));

    // As weston does with every window it manages: it ends 32 px in, whatever it asks for.
    const QPoint margin(32, 32);
    ASSERT_TRUE(waitUntil([&] {
        if (window.flags().testFlag(Qt::BypassWindowManagerHint))
            return true;
        if (client.isMapped(id) && client.rootGeometry(id).topLeft() != margin)
            client.moveWindow(id, QRect(margin, window.size()));
        return false;
    })) << "the window stays in the window manager's hands";
    ASSERT_TRUE(waitUntil([&] { return window.isVisible() && client.rootGeometry(id) == frame; }));
    EXPECT_TRUE(waitUntil([&] {
        return client.inputFocus() == id && QGuiApplication::focusWindow() == &window;
    })) << "the keyboard focus is on window "
        << client.inputFocus() << " rather than on the panel, " << id;
}

} // namespace
} // namespace plumora
