#pragma once

#include "PlumoraPlatformKit/Screens/PanelStruts.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace plumora::testing {

// The tests' own X client. Xvfb runs no window manager, so this one plays its part (active
// window, client list, work area) beside that of applications, panels and the user's hands.
// Every call waits until the server has handled it.
class TestXClient
{
public:
    explicit TestXClient(const QString& displayName);
    ~TestXClient();
    TestXClient(const TestXClient&) = delete;
    TestXClient& operator=(const TestXClient&) = delete;

    bool isValid() const;
    xcb_window_t root() const { return m_root; }

    xcb_window_t createWindow(QRect geometry);
    void setWmClass(xcb_window_t window, const QByteArray& instance, const QByteArray& className);
    void setTitle(xcb_window_t window, const QString& title);
    void setProcessId(xcb_window_t window, std::uint32_t pid);
    void setStrut(xcb_window_t window, const PanelStrut& strut);

    void setActiveWindow(xcb_window_t window);
    void setClientList(const std::vector<xcb_window_t>& windows);
    // _NET_CLIENT_LIST_STACKING, bottom to top as EWMH orders it.
    void setStackingList(const std::vector<xcb_window_t>& bottomToTop);
    void moveWindow(xcb_window_t window, QRect geometry);
    // What a window manager does to a window it manages: WM_STATE in the normal state, and, for
    // a reparenting one, the window moved into its frame at `offset`.
    void setWmState(xcb_window_t window);
    void reparentWindow(xcb_window_t window, xcb_window_t frame, QPoint offset);
    // _NET_FRAME_EXTENTS: the decorations a window manager would draw around the window.
    // _NET_WM_WINDOW_TYPE, by the type's atom name ("_NET_WM_WINDOW_TYPE_DOCK").
    void setWindowType(xcb_window_t window, const char* typeName);
    void setFrameExtents(xcb_window_t window, int left, int right, int top, int bottom);
    void setWorkArea(QRect area);
    // Announces a window manager as EWMH has it (_NET_SUPPORTING_WM_CHECK on the root naming a
    // window of this client, _NET_SUPPORTED listing `supported` by atom name).
    void announceWindowManager(const std::vector<QByteArray>& supported);
    // Where `window` lies on the root, as the server has it.
    QRect rootGeometry(xcb_window_t window);
    // Removes the window manager's root properties, as after it quits.
    void clearWindowManagerProperties();
    // Takes or gives up the selection a compositing manager holds while it runs (_NET_WM_CM_S0).
    void setCompositing(bool running);
    // Takes or gives up the XEmbed system tray's selection (_NET_SYSTEM_TRAY_S0); taking it is
    // announced on the root window, as a tray manager does.
    void setSystemTray(bool running);
    // Replaces the window's _NET_WM_STATE, by the states' atom names, as the window manager
    // writes it ("_NET_WM_STATE_FULLSCREEN").
    void setWindowStates(xcb_window_t window, const std::vector<QByteArray>& names);
    // The names of the states in the window's _NET_WM_STATE.
    std::vector<QByteArray> windowStates(xcb_window_t window);

    // The window's input shape (SHAPE extension), in window coordinates.
    std::vector<QRect> inputShape(xcb_window_t window);
    // A 32-bit CARDINAL property of the window, when it has one.
    std::optional<std::uint32_t> cardinalProperty(xcb_window_t window, const char* name);
    // The window group WM_HINTS names, when it names one.
    std::optional<xcb_window_t> windowGroup(xcb_window_t window);
    // The root's children, bottom to top.
    std::vector<xcb_window_t> stackingOrder();
    // Counts the button presses that reach `window` from now on.
    void watchButtonPresses(xcb_window_t window);
    // The presses counted so far on a watched window (reads what arrived).
    int buttonPressCount(xcb_window_t window);
    // The server's time of the latest press on a watched window, 0 before any (reads what arrived).
    xcb_timestamp_t lastButtonPressTime(xcb_window_t window);

    // The first keycode whose mapping holds `keysym`, or 0.
    std::uint8_t keycodeFor(std::uint32_t keysym);
    void fakeKey(std::uint8_t keycode, bool press);
    void fakeButton(std::uint8_t button, bool press);
    void fakeMotion(QPoint position);
    // Moves the pointer as keynav, xdotool or an accessibility tool does: no device moves, so
    // no raw motion comes, only the core events of the move.
    void warpPointer(QPoint position);
    // The window takes the pointer's motion and crossings itself, as a toolkit's window does.
    void selectPointerEvents(xcb_window_t window);

    // Paints the window in one colour (0xRRGGBB), as its background.
    void fillWindow(xcb_window_t window, std::uint32_t rgb);
    // Takes the window manager's part for requests: other clients' map and state requests on
    // root's children come here (SubstructureRedirect on the root).
    void interceptWindowManagement();
    // The windows other clients asked to iconify (ICCCM WM_CHANGE_STATE, IconicState) so far.
    std::vector<xcb_window_t> iconifyRequests();
    // The windows other clients asked to map so far, while the window management is intercepted.
    std::vector<xcb_window_t> mapRequests();
    // What a window manager does to iconify: WM_STATE Iconic, then the window is unmapped.
    void iconify(xcb_window_t window);
    void unmapWindow(xcb_window_t window);
    void mapWindow(xcb_window_t window);
    bool isMapped(xcb_window_t window);
    // Gives `window` the keyboard focus as a window manager does, to go back to the root when the
    // window is unmapped.
    void setInputFocus(xcb_window_t window);
    // The window that has the keyboard focus (XCB_WINDOW_NONE or the root when none has it).
    xcb_window_t inputFocus();
    // WM_STATE's state (1 normal, 3 iconic), if set.
    std::optional<std::uint32_t> wmState(xcb_window_t window);

private:
    void readButtonPresses();
    void sync();
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    xcb_window_t m_root = XCB_WINDOW_NONE;
    int m_screen = 0;
    std::vector<xcb_window_t> m_windows;
    xcb_window_t m_selectionWindow = XCB_WINDOW_NONE;
    xcb_window_t m_windowManagerCheck = XCB_WINDOW_NONE;
    xcb_window_t m_trayWindow = XCB_WINDOW_NONE;
    std::map<xcb_window_t, int> m_buttonPresses;
    std::map<xcb_window_t, xcb_timestamp_t> m_lastButtonPressTimes;
    std::vector<xcb_window_t> m_iconifyRequests;
    std::vector<xcb_window_t> m_mapRequests;
};

} // namespace plumora::testing
