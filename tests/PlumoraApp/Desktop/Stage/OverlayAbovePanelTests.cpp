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

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace plumora::testing {

// Stacking and clicks need a real X server: Qt runs on the program's private Xvfb.
PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {

constexpr std::uint8_t kOverlayClickButton = 1;
constexpr int kPanelHeight = 28;
// On the notch band, which lies over the panel, and on the panel beside the band.
const QPoint kOnBand(640, 14);
const QPoint kOnPanelBesideBand(200, 14);

// What a panel does when it restacks itself (on hover, or when its applet pops up): it raises
// its window above every sibling, from its own connection.
void raiseAsThePanelWould(const QString& displayName, xcb_window_t window)
{
    xcb_connection_t* connection = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
    const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

// The desktop's top panel, a dock window with its strut, across the top of the screen, and the
// overlay over the whole screen with the notch band as its only interactive part. The test
// client plays the panel, the window manager's properties and the user's hand.
class OverlayAbovePanel : public ::testing::Test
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
        panel = client->createWindow(QRect(0, 0, 1280, kPanelHeight));
        client->setWindowType(panel, "_NET_WM_WINDOW_TYPE_DOCK");
        client->setStrut(panel, PanelStrut{.top = kPanelHeight});
        client->setWorkArea(QRect(0, kPanelHeight, 1280, 800 - kPanelHeight));
        client->watchButtonPresses(panel);

        overlay = std::make_unique<OverlayWindowController>(
            OverlayWindowController::Parts{.engine = engine,
                                           .clock = clock,
                                           .windowManager = windowManager,
                                           .frame = QRect(0, 0, 1280, 800),
                                           .root = fixtureUrl("qml/Desktop/NotchBandOverPanel.qml")});
        ASSERT_TRUE(overlay->window().isRootLoaded());
        overlay->orderFront();
        ASSERT_TRUE(waitUntil([&] { return overlay->window().isExposed(); }));
        ASSERT_TRUE(waitUntil([&] { return overlayIsAbovePanel(); }));
        ASSERT_TRUE(serverInputShapeHolds(kOnBand));
    }

    xcb_window_t overlayWindow() const { return static_cast<xcb_window_t>(overlay->window().winId()); }
    bool overlayIsAbovePanel()
    {
        const std::vector<xcb_window_t> order = client->stackingOrder();
        const auto overlayAt = std::find(order.begin(), order.end(), overlayWindow());
        const auto panelAt = std::find(order.begin(), order.end(), panel);
        return overlayAt != order.end() && panelAt != order.end() && overlayAt > panelAt;
    }
    // The region is written on the overlay's own connection, perhaps at the next frame.
    bool serverInputShapeHolds(QPoint point)
    {
        return waitUntil([&] {
            const std::vector<QRect> shape = client->inputShape(overlayWindow());
            return std::any_of(shape.begin(), shape.end(),
                               [&](const QRect& rect) { return rect.contains(point); });
        });
    }
    void clickAt(QPoint point)
    {
        client->fakeMotion(point);
        client->fakeButton(kOverlayClickButton, true);
        client->fakeButton(kOverlayClickButton, false);
    }
    int bandPresses() { return overlay->window().rootObject()->property("bandPresses").toInt(); }

    std::unique_ptr<TestXClient> client;
    xcb_window_t panel = XCB_WINDOW_NONE;
    VirtualClock clock;
    QQmlEngine engine;
    DesktopWindowManagerHints windowManager;
    std::unique_ptr<OverlayWindowController> overlay;
};

TEST_F(OverlayAbovePanel, AsksForTheAboveLayerSoAWindowManagerKeepsItOverThePanel)
{
    const std::vector<QByteArray> states = client->windowStates(overlayWindow());
    EXPECT_NE(std::find(states.begin(), states.end(), QByteArray("_NET_WM_STATE_ABOVE")), states.end());
    EXPECT_EQ(overlay->window().geometry(), QRect(0, 0, 1280, 800)) << "the overlay covers the panel too";
}

TEST_F(OverlayAbovePanel, AClickOnTheNotchBandGoesToTheOverlayAndBesideItToThePanel)
{
    clickAt(kOnBand);
    ASSERT_TRUE(waitUntil([&] { return bandPresses() == 1; }));
    clickAt(kOnPanelBesideBand);
    ASSERT_TRUE(waitUntil([&] { return client->buttonPressCount(panel) >= 1; }));
    EXPECT_EQ(client->buttonPressCount(panel), 1) << "the click on the band never reached the panel";
    EXPECT_EQ(bandPresses(), 1);
}

TEST_F(OverlayAbovePanel, ComingToTheFrontAgainPutsItBackOverAPanelThatRaisedItself)
{
    raiseAsThePanelWould(privateXServer()->displayName(), panel);
    ASSERT_TRUE(waitUntil([&] { return !overlayIsAbovePanel(); }));

    // What the shell does whenever the overlay's visibility or level is settled.
    overlay->orderFront();
    ASSERT_TRUE(waitUntil([&] { return overlayIsAbovePanel(); }));
    clickAt(kOnBand);
    ASSERT_TRUE(waitUntil([&] { return bandPresses() == 1; }));
    EXPECT_EQ(client->buttonPressCount(panel), 0);
}

} // namespace
} // namespace plumora::testing
