#pragma once

#include "PlumoraPlatformKit/X11/X11WindowFacts.h"

#include <QRect>

#include <vector>

namespace plumora {

// A client window as the stacking list shows it.
struct X11StackedWindow
{
    X11WindowFacts facts;
    // The window with its decorations and without client-side shadows, in root pixels.
    QRect bounds;
    // A normal or dialog window, mapped, not hidden, on the current desktop.
    bool isOrdinary = false;
    // _NET_WM_STATE_FULLSCREEN: the window manager shows it over the whole screen, panels too.
    bool isFullscreen = false;
    // _NET_WM_WINDOW_OPACITY as a fraction; 1 when the window does not say.
    double opacity = 1.0;
    // _NET_WM_WINDOW_TYPE_NORMAL, or untyped and not transient.
    bool isNormalType = false;
    bool isAbove = false;
    bool isModal = false;
    // WM_TRANSIENT_FOR names another window.
    bool isTransient = false;
    bool skipsTaskbar = false;
    // The window manager keeps minimised windows as hidden and allows this one to be minimised.
    bool canComeBackFromMinimized = false;
};

// The window manager's _NET_CLIENT_LIST_STACKING, front to back, with each window's frame and
// kind. Everything is requested in one batch before the replies are read. A window manager that
// keeps no such list (Xwayland under some Wayland compositors) still marks the windows it
// manages with WM_STATE: they are then found in the window tree, and `fromWindowTree` says so.
std::vector<X11StackedWindow> readStackedWindows(X11Connection& x11, bool* fromWindowTree = nullptr);

// The managed windows in the window tree, front to back: each child of the root that carries
// WM_STATE, or else its first child that does (the client inside a window manager's frame).
std::vector<xcb_window_t> readManagedWindowsFromTree(X11Connection& x11);

} // namespace plumora
