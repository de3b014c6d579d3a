#pragma once

#include <cstdint>
#include <memory>

class QPoint;
class QWindow;

struct xcb_connection_t;

namespace plumora {

// Moves a figure's window on X11 without the move coming back to the program. Qt moves the window
// and keeps its own record of the place (QWindow::position() is right at once), but the server
// answers every move with a configure notice (and a property notice for the size hints Qt sends
// along), which wakes Qt's event thread and the main thread, where Qt asks the server again
// where the window is and waits for the answer; a walk moves the window 60 times a second.
// Here the window selects neither notice while Qt sends the move, which the server then reports
// to nobody but the clients that watch the whole screen (the compositing manager, a window
// manager). Qt's requests and the two around them go out on Qt's own connection, in order.
class NativeSpineFigureWindowX11Move
{
public:
    // A move for `window` as its platform window is now; null where there is no X window (not on
    // xcb, not made yet). Asks the server once for the events Qt selected on the window.
    static std::unique_ptr<NativeSpineFigureWindowX11Move> forWindow(const QWindow& window);

    // The X window the move was made for.
    std::uintptr_t window() const { return m_window; }
    // Moves `window` (the one the move was made for) to `place`, as QWindow::setPosition does.
    void move(QWindow& window, QPoint place) const;

private:
    NativeSpineFigureWindowX11Move(xcb_connection_t* connection, std::uint32_t window,
                                   std::uint32_t eventMask);

    xcb_connection_t* m_connection;
    std::uint32_t m_window;
    std::uint32_t m_eventMask;
};

} // namespace plumora
