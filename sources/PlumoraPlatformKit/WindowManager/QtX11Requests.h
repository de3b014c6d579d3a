#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

// Requests on Qt's own X connection, shared by the window manager hints: they must reach the
// server in order with Qt's own requests for the same windows.
namespace plumora::qtx11 {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// EWMH client-message actions and the source indication of a normal application.
constexpr std::uint32_t stateRemove = 0;
constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t sourceApplication = 1;

// Null when Qt does not run on xcb.
xcb_connection_t* connection();
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name);
// The X screen number of $DISPLAY (":0.1" is screen 1); Qt opens only that one.
int screenNumber();
xcb_window_t rootWindow(xcb_connection_t* connection);
std::vector<xcb_atom_t> readAtomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);
// The window the window manager names active on the root (_NET_ACTIVE_WINDOW); none when it
// names none.
std::optional<xcb_window_t> activeWindow(xcb_connection_t* connection);
// A request to the window manager about a mapped window (EWMH client message to the root).
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         std::array<std::uint32_t, 5> data);
// Whether a window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a live window.
bool windowManagerRuns(xcb_connection_t* connection);
bool windowManagerSupports(xcb_connection_t* connection, const char* name);

} // namespace plumora::qtx11
