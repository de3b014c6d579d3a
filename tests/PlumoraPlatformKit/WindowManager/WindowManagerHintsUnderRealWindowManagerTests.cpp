#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/RealWindowManager.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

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

// Whoever acts on the overlay's own input shape (its click-through tracker, a journey's hand)
// must find a rectangle there only once the frame takes clicks on it too: a press made between
// the two writes falls through the frame to the window below.
TEST_P(WindowManagerHintsUnderRealWindowManager, AGrownInputRegionReachesTheFrameBeforeTheOverlaysOwnShape)
{
    QWindow overlay;
    showAsOverlay(overlay, hints, QRegion());
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    const auto window = xcb_window_t(overlay.winId());
    const xcb_window_t frame = topLevelOf(window);
    ASSERT_NE(frame, window) << "the window manager framed the overlay";

    // The order the server made the changes in is the order of their notices to any client.
    xcb_connection_t* watcher = xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(watcher, &xcb_shape_id);
    ASSERT_TRUE(shape && shape->present);
    auto* offset = xcb_translate_coordinates_reply(
        watcher, xcb_translate_coordinates(watcher, window, frame, 0, 0), nullptr);
    ASSERT_TRUE(offset);
    const QRect surface(620, 380, 40, 40);
    const QRect onFrame = surface.translated(offset->dst_x, offset->dst_y);
    std::free(offset);
    for (const xcb_window_t each : {window, frame})
        xcb_shape_select_input(watcher, each, 1);
    std::free(xcb_get_input_focus_reply(watcher, xcb_get_input_focus(watcher), nullptr));

    hints.setInputRegion(overlay, QRegion(surface));
    bool frameTook = false;
    std::optional<bool> frameTookFirst;
    waitUntil([&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(watcher)) {
            const auto* notify = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == shape->first_event + XCB_SHAPE_NOTIFY &&
                notify->shape_kind == XCB_SHAPE_SK_INPUT && !frameTookFirst) {
                const QRect extents(notify->extents_x, notify->extents_y, notify->extents_width,
                                    notify->extents_height);
                if (notify->affected_window == frame && extents == onFrame)
                    frameTook = true;
                if (notify->affected_window == window && extents == surface)
                    frameTookFirst = frameTook;
            }
            std::free(event);
        }
        return frameTookFirst.has_value();
    });
    xcb_disconnect(watcher);
    ASSERT_TRUE(frameTookFirst) << "the overlay's input shape never took the surface";
    EXPECT_TRUE(*frameTookFirst) << "the overlay's own shape took the surface before its frame did";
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

// The composer takes the keyboard for the overlay; closed, the keyboard goes back to the window
// the user was typing in, which a click-through overlay leaves no way to click back into.
TEST_P(WindowManagerHintsUnderRealWindowManager, TheFocusGoesBackToTheWindowThatHadIt)
{
    const xcb_window_t application = applicationWindow();
    // Window managers focus a new window themselves, or at the user's click once they manage it
    // (a click before that reaches nobody).
    const auto focused = [&] { return hints.activeWindow() == application; };
    for (int attempt = 0; attempt < 3 && !focused(); ++attempt) {
        if (clickReaches(application, QPoint(640, 400), desktop.client().buttonPressCount(application) + 1))
            waitUntil(focused);
    }
    ASSERT_TRUE(focused()) << "the click did not focus the other program's window";

    QWindow overlay;
    overlay.setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    overlay.setGeometry(QRect(100, 100, 400, 200));
    overlay.show();
    overlay.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return overlay.isActive(); })) << "the overlay did not take the focus";

    hints.activateWindow(application, overlay);
    EXPECT_TRUE(waitUntil([&] { return hints.activeWindow() == application && !overlay.isActive(); }))
        << "the focus stayed on the overlay";
}

// Hears Qt's own connection for a property of one window changing.
class PropertyNotifyWatcher final : public QAbstractNativeEventFilter
{
public:
    PropertyNotifyWatcher(xcb_window_t window, xcb_atom_t atom) : m_window(window), m_atom(atom)
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~PropertyNotifyWatcher() override { qGuiApp->removeNativeEventFilter(this); }

    xcb_atom_t atom() const { return m_atom; }
    bool seen() const { return m_seen; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            m_seen = m_seen || (notify->window == m_window && notify->atom == m_atom);
        }
        return false;
    }

private:
    const xcb_window_t m_window;
    const xcb_atom_t m_atom;
    bool m_seen = false;
};

// The notch band hangs from the top of the screen, over the desktop's top panel. The panel is a
// dock window of our own reserving the top 28 pixels, as a panel does.
class WindowManagerHintsOverATopPanel : public WindowManagerHintsUnderRealWindowManager
{
protected:
    void SetUp() override
    {
        WindowManagerHintsUnderRealWindowManager::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        panel = createPanel();
        ASSERT_TRUE(waitUntil([&] { return workAreaTop() == kPanelHeight; })) << "the panel's strut counts";
    }
    void TearDown() override
    {
        if (panelConnection)
            xcb_disconnect(panelConnection);
        WindowManagerHintsUnderRealWindowManager::TearDown();
    }

    // A panel tells the window manager its type and strut before it maps, on a connection of its
    // own that lives as long as the panel.
    xcb_window_t createPanel()
    {
        panelConnection = xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
        xcb_connection_t* connection = panelConnection;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const auto atom = [&](const char* name) {
            auto* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return value;
        };
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1280, kPanelHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
        const std::uint32_t strut[12] = {0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 1279, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_map_window(connection, window);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return window;
    }
    std::optional<std::uint32_t> workAreaTop()
    {
        xcb_connection_t* connection =
            xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 13, "_NET_WORKAREA"), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        std::optional<std::uint32_t> top;
        if (reply && xcb_get_property_value_length(reply) >= 8)
            top = static_cast<const std::uint32_t*>(xcb_get_property_value(reply))[1];
        std::free(reply);
        std::free(atom);
        xcb_disconnect(connection);
        return top;
    }

    // Where the window's top-left lies on the screen, as the server has it.
    QPoint screenPosition(const QWindow& window)
    {
        xcb_connection_t* connection =
            xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        auto* offset = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, xcb_window_t(window.winId()), root, 0, 0),
            nullptr);
        const QPoint position = offset ? QPoint(offset->dst_x, offset->dst_y) : QPoint(-1, -1);
        std::free(offset);
        xcb_disconnect(connection);
        return position;
    }

    // Where the window lies on the screen and how large it is, as the server has it.
    QRect screenGeometry(const QWindow& window)
    {
        xcb_connection_t* connection =
            xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
        auto* size = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(window.winId())), nullptr);
        const QRect geometry =
            size ? QRect(screenPosition(window), QSize(size->width, size->height)) : QRect();
        std::free(size);
        xcb_disconnect(connection);
        return geometry;
    }

    // Whether Qt reads, in time, the events the server has sent it about `window` so far. The
    // server sends a client its events in order: a property written now arrives after them.
    bool qtHasReadEverythingAbout(const QWindow& window)
    {
        xcb_connection_t* connection =
            xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
        const char name[] = "FABLEWISP_TEST_MARKER";
        auto* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        PropertyNotifyWatcher watcher(xcb_window_t(window.winId()),
                                      atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE));
        std::free(atom);
        const std::uint32_t value = 1;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), watcher.atom(),
                            XCB_ATOM_CARDINAL, 32, 1, &value);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
        return waitUntil([&] { return watcher.seen(); });
    }

    // Waits until the window manager has put `window` at `frame` and Qt has read every notice it
    // sent on the way. Qt takes a window's geometry from each notice as it reads it, the stale
    // ones of an earlier move included, and QWindow::setGeometry drops a move to where it
    // believes the window already is: moving on while a notice is unread can lose the next move.
    ::testing::AssertionResult settlesAt(QWindow& window, const QRect& frame)
    {
        const auto text = [](const QRect& rect) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height())
                .toStdString();
        };
        if (!waitUntil([&] { return screenGeometry(window) == frame; }))
            return ::testing::AssertionFailure() << "the server has it at " << text(screenGeometry(window));
        if (!qtHasReadEverythingAbout(window))
            return ::testing::AssertionFailure() << "Qt does not read its events";
        if (window.geometry() != frame)
            return ::testing::AssertionFailure() << "Qt has it at " << text(window.geometry());
        return ::testing::AssertionSuccess();
    }

    static constexpr int kPanelHeight = 28;
    static constexpr QRect kBand{68, 0, 1144, 148};
    xcb_window_t panel = XCB_WINDOW_NONE;
    xcb_connection_t* panelConnection = nullptr;
};

TEST_P(WindowManagerHintsOverATopPanel, ABandShownOverThePanelsLiesAtTheTopEdge)
{
    const xcb_window_t application = applicationWindow();
    QWindow band;
    band.setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                  Qt::WindowDoesNotAcceptFocus);
    band.setGeometry(kBand);
    hints.setInputRegion(band, QRegion(QRect(500, 0, 144, 60)));
    hints.placeOverPanels(band, true);
    band.show();
    ASSERT_TRUE(waitUntil([&] { return band.isExposed(); }));
    EXPECT_TRUE(waitUntil([&] { return screenPosition(band) == kBand.topLeft(); }))
        << "at " << screenPosition(band).y();
    // Still click-through beside its surface: the window below gets the click.
    EXPECT_TRUE(clickReaches(application, QPoint(200, 100), 1));
}

TEST_P(WindowManagerHintsOverATopPanel, AShownWindowMovedUpOverThePanelsGetsThere)
{
    // The overlay goes from the desktop up into the band without being hidden.
    const QRect desktopFrame(0, kPanelHeight, 1280, 800 - kPanelHeight);
    QWindow overlay;
    showAsOverlay(overlay, hints, QRegion());
    overlay.setGeometry(desktopFrame);
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    ASSERT_TRUE(settlesAt(overlay, desktopFrame));

    hints.placeOverPanels(overlay, true);
    overlay.setGeometry(kBand);
    ASSERT_TRUE(settlesAt(overlay, kBand));

    // And back down to the desktop as an ordinary window.
    hints.placeOverPanels(overlay, false);
    overlay.setGeometry(desktopFrame);
    EXPECT_TRUE(settlesAt(overlay, desktopFrame));
}

// The overlay as the program keeps it: off the taskbar and pager, on every workspace, held at
// its frame. Window managers people run move it and forget its states: fluxbox pushes it under
// its toolbar and, restarted, gives it a taskbar entry.
class WindowManagerHintsHoldingTheOverlay : public WindowManagerHintsUnderRealWindowManager
{
protected:
    // The whole screen, where fluxbox's toolbar stands too.
    static constexpr QRect desktopFrame{0, 0, 1280, 800};

    QRect screenGeometry(const QWindow& window)
    {
        return desktop.client().rootGeometry(xcb_window_t(window.winId()));
    }
    void showHeldOverlay(QWindow& overlay, const QRect& frame)
    {
        overlay.setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                         Qt::WindowDoesNotAcceptFocus);
        overlay.setGeometry(frame);
        hints.keepOffTaskbarAndPager(overlay);
        hints.keepOnAllWorkspaces(overlay);
        hints.holdPlacement(overlay, frame);
        overlay.show();
    }
    bool offTheTaskbarAndPager(const QWindow& overlay)
    {
        const std::vector<QByteArray> states = desktop.client().windowStates(xcb_window_t(overlay.winId()));
        return std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") != states.end() &&
               std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_PAGER") != states.end();
    }
};

TEST_P(WindowManagerHintsHoldingTheOverlay, StaysAtItsFrameAndOffTheTaskbarAcrossAWindowManagerRestart)
{
    QWindow overlay;
    showHeldOverlay(overlay, desktopFrame);
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    EXPECT_TRUE(waitUntil([&] { return screenGeometry(overlay) == desktopFrame; }))
        << "placed at " << screenGeometry(overlay).y();
    ASSERT_TRUE(waitUntil([&] { return offTheTaskbarAndPager(overlay); }));

    windowManager.stop();
    QString error;
    ASSERT_TRUE(windowManager.start(testing::privateXServer()->displayName(), &error)) << error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return offTheTaskbarAndPager(overlay); }))
        << "the new window manager shows it on the taskbar";
    EXPECT_TRUE(waitUntil([&] { return screenGeometry(overlay) == desktopFrame; }))
        << "placed at " << screenGeometry(overlay).y();
}

TEST_P(WindowManagerHintsHoldingTheOverlay, AsksForAStateAgainWhenAnotherProgramTakesItAway)
{
    QWindow overlay;
    showHeldOverlay(overlay, desktopFrame);
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed() && offTheTaskbarAndPager(overlay); }));

    // A pager asks the window manager to put the window on the taskbar.
    xcb_connection_t* pager = xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
    const auto atom = [&](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            pager, xcb_intern_atom(pager, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(overlay.winId());
    request.type = atom("_NET_WM_STATE");
    request.data.data32[0] = 0; // remove
    request.data.data32[1] = atom("_NET_WM_STATE_SKIP_TASKBAR");
    request.data.data32[3] = 2; // a pager
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pager)).data->root;
    xcb_send_event(pager, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    std::free(xcb_get_input_focus_reply(pager, xcb_get_input_focus(pager), nullptr));
    xcb_disconnect(pager);

    EXPECT_TRUE(waitUntil([&] { return offTheTaskbarAndPager(overlay); }));
}

// Hears Qt's own connection for one window being unmapped.
class HeldOverlayUnmapWatcher final : public QAbstractNativeEventFilter
{
public:
    explicit HeldOverlayUnmapWatcher(xcb_window_t window) : m_window(window)
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~HeldOverlayUnmapWatcher() override { qGuiApp->removeNativeEventFilter(this); }

    bool seen() const { return m_seen; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_UNMAP_NOTIFY)
            m_seen = m_seen || reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == m_window;
        return false;
    }

private:
    const xcb_window_t m_window;
    bool m_seen = false;
};

// Hidden while another program held the focus, the overlay asks to be shown again. A pager's
// iconify request (ICCCM's WM_CHANGE_STATE) makes these window managers hide it the way kwin hides a
// program's tool windows: _NET_WM_STATE_HIDDEN and the window unmapped.
TEST_P(WindowManagerHintsHoldingTheOverlay, IsShownAgainWhenTheWindowManagerHidesIt)
{
    QWindow overlay;
    showHeldOverlay(overlay, desktopFrame);
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed() && offTheTaskbarAndPager(overlay); }));

    xcb_connection_t* pager = xcb_connect(qPrintable(testing::privateXServer()->displayName()), nullptr);
    const auto atom = [&](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            pager, xcb_intern_atom(pager, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const auto viewableAndNotHidden = [&] {
        auto* attributes = xcb_get_window_attributes_reply(
            pager, xcb_get_window_attributes(pager, xcb_window_t(overlay.winId())), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        const std::vector<QByteArray> states = desktop.client().windowStates(xcb_window_t(overlay.winId()));
        return viewable && std::find(states.begin(), states.end(), "_NET_WM_STATE_HIDDEN") == states.end();
    };
    // The states are the program's own from before the window is mapped: the window manager may
    // still be mapping it.
    ASSERT_TRUE(waitUntil(viewableAndNotHidden));
    const HeldOverlayUnmapWatcher unmapped(xcb_window_t(overlay.winId()));
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(overlay.winId());
    request.type = atom("WM_CHANGE_STATE");
    request.data.data32[0] = 3; // IconicState
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pager)).data->root;
    xcb_send_event(pager, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(pager);

    ASSERT_TRUE(waitUntil([&] { return unmapped.seen(); })) << "the window manager did not hide the overlay";
    EXPECT_TRUE(waitUntil(viewableAndNotHidden)) << "the overlay stays hidden";
    EXPECT_TRUE(waitUntil([&] { return offTheTaskbarAndPager(overlay); }));
    xcb_disconnect(pager);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowManagerHintsHoldingTheOverlay,
                         ::testing::Values(RealWindowManager::Kind::openbox, RealWindowManager::Kind::xfwm4,
                                           RealWindowManager::Kind::fluxbox),
                         [](const auto& info) { return std::string(RealWindowManager::name(info.param)); });

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowManagerHintsOverATopPanel,
                         ::testing::Values(RealWindowManager::Kind::openbox, RealWindowManager::Kind::xfwm4),
                         [](const auto& info) { return std::string(RealWindowManager::name(info.param)); });

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowManagerHintsUnderRealWindowManager,
                         ::testing::Values(RealWindowManager::Kind::openbox, RealWindowManager::Kind::xfwm4),
                         [](const auto& info) { return std::string(RealWindowManager::name(info.param)); });

} // namespace
} // namespace plumora
