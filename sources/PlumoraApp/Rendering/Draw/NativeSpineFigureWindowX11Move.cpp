#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Move.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace plumora {

namespace {

// What a move brings back: the window's new geometry, and the size hints Qt writes with it.
constexpr std::uint32_t kMoveNotices = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

} // namespace

std::unique_ptr<NativeSpineFigureWindowX11Move>
NativeSpineFigureWindowX11Move::forWindow(const QWindow& window)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return nullptr;
    const std::uint32_t eventMask = attributes->your_event_mask;
    std::free(attributes);
    return std::unique_ptr<NativeSpineFigureWindowX11Move>(
        new NativeSpineFigureWindowX11Move(connection, id, eventMask));
}

NativeSpineFigureWindowX11Move::NativeSpineFigureWindowX11Move(xcb_connection_t* connection,
                                                               std::uint32_t window, std::uint32_t eventMask)
    : m_connection(connection), m_window(window), m_eventMask(eventMask)
{
}

void NativeSpineFigureWindowX11Move::move(QWindow& window, QPoint place) const
{
    // Only the moment between the two changes goes unheard. Without a window manager no other
    // client configures the window; a window manager takes the move as a request and answers it
    // later, when the window listens again.
    const std::uint32_t quiet = m_eventMask & ~kMoveNotices;
    xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &quiet);
    window.setPosition(place);
    xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &m_eventMask);
    xcb_flush(m_connection);
}

} // namespace plumora
