#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGui/qrgb.h>

#include <xcb/xcb.h>

#include <cstdint>

namespace plumora::testing {

// WM_CLASS: the program's instance and class names.
struct WindowClass
{
    QByteArray instance = "journey-window";
    QByteArray className = "JourneyWindow";
};

// Whether the window manager may give the new window the keyboard focus when it maps. A program
// started in the background asks not to be (_NET_WM_USER_TIME 0): the window that has the focus
// keeps it, whatever the window manager's focus-stealing rules would make of the timing.
enum class WindowMapping { takesFocus, inBackground };

// A dialog window (_NET_WM_WINDOW_TYPE_DIALOG), as a wallet's password prompt is, or a plain one.
enum class WindowKind { plain, dialog };

// Another program's window on the journey's display, plain colour, with the title and WM_CLASS
// it is given (a browser's, say). It counts the presses it gets, retitles itself as a browser
// does when its tab changes, and asks the window manager for full screen as a video player does.
// Its own X connection.
class OtherProgramWindow
{
public:
    OtherProgramWindow(const QString& displayName, const QByteArray& title, QRect geometry, QRgb colour,
                       const WindowClass& windowClass = {}, WindowMapping mapping = WindowMapping::takesFocus,
                       WindowKind kind = WindowKind::plain);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    const QByteArray& title() const { return m_title; }
    QRgb colour() const { return m_colour; }

    xcb_window_t id() const { return m_window; }
    // The display is still there (it goes with the journey's desktop).
    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }
    // The presses delivered so far.
    int presses();
    // The key presses delivered so far: what the person typed into it.
    int keyPresses();
    // The window manager names it as the window with the keyboard focus (_NET_ACTIVE_WINDOW).
    bool isActive();
    // Both of the title's properties (WM_NAME and _NET_WM_NAME), as a program sets them.
    void setTitle(const QByteArray& title);
    // Names the process that owns the window (_NET_WM_PID), as a program's toolkit does: the
    // companion perches only on windows whose owner it knows.
    void announceProcess(std::uint32_t processID);
    // Asks the window manager, as EWMH has a program do it once its window is mapped.
    void setFullscreen(bool fullscreen);
    // Asks the window manager to bring the window forward, as a taskbar does when its button is
    // clicked (_NET_ACTIVE_WINDOW from a pager): a minimised window comes back.
    void activateFromTaskbar();
    // The same request for another window (a taskbar acts for every window on it).
    void activateFromTaskbar(xcb_window_t window);
    // The window manager keeps it minimised (WM_STATE Iconic).
    bool isIconic();
    bool isMapped();

private:
    xcb_atom_t atom(const char* name);
    void readEvents();

    QByteArray m_title;
    QRgb m_colour;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    int m_presses = 0;
    int m_keyPresses = 0;
};

// The screen's corner farthest from `area`, as a window of `size` placed a margin inside it.
QRect cornerAwayFrom(QRect area, QSize screen, QSize size);

} // namespace plumora::testing
