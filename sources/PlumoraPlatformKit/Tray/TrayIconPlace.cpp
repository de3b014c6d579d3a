#include "PlumoraPlatformKit/Tray/TrayIconPlace.h"

#include "PlumoraPlatformKit/WindowManager/QtX11Requests.h"

#include <QGuiApplication>
#include <QWindow>

#include <cmath>

namespace plumora {

namespace {

// The window Qt makes for the icon of an XEmbed tray.
QWindow* trayIconWindow()
{
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->objectName() == QLatin1String("QSystemTrayIconSysWindow") && window->handle())
            return window;
    return nullptr;
}

} // namespace

std::optional<TrayIconPlace> trayIconPlaceOnTheServer()
{
    xcb_connection_t* connection = qtx11::connection();
    if (!connection)
        return std::nullopt;
    QWindow* icon = trayIconWindow();
    if (!icon)
        return TrayIconPlace{};
    const auto window = xcb_window_t(icon->winId());
    const xcb_window_t root = qtx11::rootWindow(connection);
    qtx11::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    qtx11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    qtx11::Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0),
                                        nullptr),
        &std::free);
    // Gone between the question and the answer: made anew, not in a tray yet.
    if (!tree || !geometry || !origin)
        return TrayIconPlace{};
    // A window straight under the root is in no tray yet.
    if (tree->parent == root)
        return TrayIconPlace{};
    const qreal ratio = icon->devicePixelRatio();
    return TrayIconPlace{QRect(int(std::floor(origin->dst_x / ratio)), int(std::floor(origin->dst_y / ratio)),
                               int(std::lround(geometry->width / ratio)),
                               int(std::lround(geometry->height / ratio)))};
}

} // namespace plumora
