#pragma once

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <optional>

class QWindow;

namespace plumora {

// Where a window goes in the stacking order relative to another window.
enum class WindowStackOrder {
    above,
    below,
};

// What the overlay and the menu panel need of the window manager beyond Qt's window flags.
class WindowManagerHints : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~WindowManagerHints() override = default;

    // Whether transparent windows on the named screen (`ScreenInfo::name`) show what is below
    // them. Without a compositing manager an X11 window's transparent pixels come out black.
    // Asked each time a window is placed; the window manager announces no change.
    virtual bool isCompositingActive(const QString& screenName) const = 0;

    // Asks the window manager to leave `window` out of the taskbar and the pager. Call each time
    // before the window is shown: window managers drop the request when a window is hidden.
    virtual void keepOffTaskbarAndPager(QWindow& window) const = 0;

    // Asks the window manager to show `window` on every workspace and keep it there when the
    // user switches workspaces. Like the taskbar hints, call each time before the window shows.
    virtual void keepOnAllWorkspaces(QWindow& window) const = 0;

    // Asks the window manager to go on showing `window` while another program's window has the
    // focus. kwin takes a program's tool windows for the palettes of its main window and hides
    // them while a window outside their window group is active: the window becomes a group of
    // its own. Call before the window is shown.
    virtual void keepShownBesideOtherPrograms(QWindow& window) const = 0;

    // The part of `window` that takes pointer input, in the window's own coordinates; clicks
    // anywhere else go to the windows below it. An empty region lets every click through;
    // nullopt gives the whole window its input back. Keeps working across hide and show.
    virtual void setInputRegion(QWindow& window, const std::optional<QRegion>& region) const = 0;

    // Whether `window` may lie over the panels along the screen's edges. Window managers keep
    // ordinary windows out of the strip a panel reserves and refuse to move them into it; a
    // window of the panels' own layer sits where it asks. Set it before moving the window
    // there; it may change while the window shows.
    virtual void placeOverPanels(QWindow& window, bool overPanels) const = 0;

    // Keeps `window` at `frame` (Qt's global coordinates) and in the states the program gives it
    // (above other windows, off the taskbar and pager, on every workspace once asked to be) while
    // it shows: when the window manager moves it, drops one of those states, or a new window
    // manager takes over the screen, they are asked for again. A window manager that undoes the
    // same request three times running is left alone until the window gets a new frame or a new
    // window manager. Call again with each new frame.
    virtual void holdPlacement(QWindow& window, const QRect& frame) const = 0;

    // Whether the session keeps a window asked to stay above the others there. False where a
    // window manager runs that has no such state (the X11 side of sway or weston): other windows
    // may then cover the companion. Without a window manager the program's own raise holds.
    virtual bool keepsWindowsAbove() const = 0;

    // Puts `window` directly above or below `sibling` in the stacking order. Both are shown
    // windows of this program.
    virtual void restack(QWindow& window, const QWindow& sibling, WindowStackOrder order) const = 0;

    // The window that has the keyboard focus, as the window manager names it: the id of a
    // top-level window of any program, or nullopt when none has it or nobody says.
    virtual std::optional<std::uint32_t> activeWindow() const = 0;
    // Asks the window manager to give the keyboard focus to `window`, an id `activeWindow`
    // answered, as a pager or taskbar asks it: window managers refuse an application that
    // takes the focus from another one, but not the user's own tools. `current` is the
    // window of ours that has the focus now; a window that has gone meanwhile is ignored.
    virtual void activateWindow(std::uint32_t window, const QWindow& current) const = 0;
    // Gives `window`, one of ours that is shown, the keyboard focus itself, for a window manager
    // that names it the active window but leaves the focus where it was (i3).
    virtual void takeInputFocus(QWindow& window) const = 0;
};

} // namespace plumora
