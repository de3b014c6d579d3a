#include "PlumoraPlatformKit/Capture/DesktopWindowSnapshotter.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <xcb/composite.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace plumora {

namespace {

constexpr std::uint32_t kIconicState = 3;

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t atomNamed(xcb_connection_t* c, const QByteArray& name)
{
    const auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Left, right, top, bottom, or none.
std::optional<std::array<std::uint32_t, 4>> extents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::array<std::uint32_t, 4>{values[0], values[1], values[2], values[3]};
}

QImage imageFrom(const xcb_get_image_reply_t* reply, QSize size, bool alpha)
{
    if (!reply || size.isEmpty())
        return {};
    const int length = xcb_get_image_data_length(reply);
    if (length < size.width() * size.height() * 4)
        return {};
    const QImage view(xcb_get_image_data(reply), size.width(), size.height(), size.width() * 4,
                      alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage image = view.copy();
    if (!alpha) {
        // The server leaves the unused top byte as it finds it (0 in a 32-bit frame's client
        // area); Qt's RGB32 wants it set, or painting copies it as transparency.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xff000000u;
        }
    }
    return image;
}

// The client's top-level window (the window manager's frame, or the client itself) and the frame
// the window list shows, in root pixels.
struct CaptureArea
{
    xcb_window_t topLevel = XCB_WINDOW_NONE;
    QRect topLevelBounds;
    QRect frame;
};

std::optional<CaptureArea> captureArea(xcb_connection_t* c, xcb_window_t root, xcb_window_t client)
{
    CaptureArea area;
    xcb_window_t window = client;
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        window = tree->parent;
    }
    area.topLevel = window;
    const auto top = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    const auto origin =
        own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr));
    if (!top || !geometry || !origin)
        return std::nullopt;
    area.topLevelBounds =
        QRect(top->x + top->border_width, top->y + top->border_width, top->width, top->height);
    QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    if (const auto gtk = extents(c, client, atomNamed(c, "_GTK_FRAME_EXTENTS")))
        frame.adjust(int((*gtk)[0]), int((*gtk)[2]), -int((*gtk)[1]), -int((*gtk)[3]));
    if (const auto decorations = extents(c, client, atomNamed(c, "_NET_FRAME_EXTENTS")))
        frame.adjust(-int((*decorations)[0]), -int((*decorations)[2]), int((*decorations)[1]),
                     int((*decorations)[3]));
    area.frame = frame;
    return area;
}

bool compositingManagerRuns(xcb_connection_t* c, int screenNumber)
{
    const xcb_atom_t selection = atomNamed(c, "_NET_WM_CM_S" + QByteArray::number(screenNumber));
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto owner = own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// The window's own pixels from its top-level's named pixmap, cut to the frame.
QImage fromWindowPixmap(xcb_connection_t* c, const CaptureArea& area)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_composite_id);
    if (!extension || !extension->present)
        return {};
    const auto version =
        own(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
    if (!version || (version->major_version == 0 && version->minor_version < 2))
        return {};
    const QRect inside = area.frame.translated(-area.topLevelBounds.topLeft())
                             .intersected(QRect(QPoint(0, 0), area.topLevelBounds.size()));
    if (inside.isEmpty())
        return {};
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const xcb_void_cookie_t named = xcb_composite_name_window_pixmap_checked(c, area.topLevel, pixmap);
    if (xcb_generic_error_t* error = xcb_request_check(c, named)) {
        std::free(error);
        return {};
    }
    const auto reply =
        own(xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, std::int16_t(inside.x()),
                                              std::int16_t(inside.y()), std::uint16_t(inside.width()),
                                              std::uint16_t(inside.height()), ~0u),
                                nullptr));
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    // Opaque, whatever the frame's depth: in a 32-bit frame the client's own pixels carry no alpha.
    return imageFrom(reply.get(), inside.size(), false);
}

// What the screen shows over the frame.
QImage fromScreen(xcb_connection_t* c, xcb_window_t root, const CaptureArea& area)
{
    const auto rootGeometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
    if (!rootGeometry)
        return {};
    const QRect visible = area.frame.intersected(QRect(0, 0, rootGeometry->width, rootGeometry->height));
    if (visible.isEmpty())
        return {};
    const auto reply =
        own(xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(visible.x()),
                                              std::int16_t(visible.y()), std::uint16_t(visible.width()),
                                              std::uint16_t(visible.height()), ~0u),
                                nullptr));
    return imageFrom(reply.get(), visible.size(), false);
}

// On a worker: its own connection, so nothing is shared with the main thread's.
QImage captureWindow(const QByteArray& display, std::uint32_t window, QSizeF logicalSize)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    const auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c))
        return {};
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return {};
    const xcb_window_t root = screens.data->root;
    const auto area = captureArea(c, root, window);
    if (!area)
        return {};
    QImage image;
    if (compositingManagerRuns(c, screenNumber))
        image = fromWindowPixmap(c, *area);
    if (image.isNull())
        image = fromScreen(c, root, *area);
    if (image.isNull())
        return {};
    const QSize logical = logicalSize.toSize();
    if (!logical.isEmpty() && image.width() > 0)
        image.setDevicePixelRatio(double(image.width()) / double(logical.width()));
    return image;
}

} // namespace

DesktopWindowSnapshotter::DesktopWindowSnapshotter(std::shared_ptr<X11Connection> x11, QString displayName,
                                                   bool waylandSession, QObject* parent)
    : WindowSnapshotter(parent), m_x11(std::move(x11)), m_displayName(std::move(displayName)),
      m_waylandSession(waylandSession)
{
    m_watchEnd.setSingleShot(true);
    m_watchEnd.setInterval(minimizeWatchMilliseconds);
    m_unmapGrace.setSingleShot(true);
    m_unmapGrace.setInterval(unmapGraceMilliseconds);
    connect(&m_watchEnd, &QTimer::timeout, this, [this] {
        if (!m_watch)
            return;
        if (m_watch->unmapped || isUnmapped(m_watch->window)) {
            checkUnmapped();
            return;
        }
        // Still shown: the window manager ignored the request, and the window stays as it was.
        endWatch(iconicOrHidden(m_watch->window), false);
    });
    connect(&m_unmapGrace, &QTimer::timeout, this, &DesktopWindowSnapshotter::checkUnmapped);
    if (m_x11->isValid())
        m_x11->subscribe(this, [this](const X11Event& event) { handleEvent(event.get()); });
}

DesktopWindowSnapshotter::~DesktopWindowSnapshotter() = default;

bool DesktopWindowSnapshotter::isAvailable() const
{
    return !m_waylandSession && m_x11->isValid();
}

QCoro::Task<QImage> DesktopWindowSnapshotter::snapshot(std::uint32_t windowID, QSizeF logicalSize)
{
    if (!isAvailable() || windowID == 0)
        co_return QImage();
    // The future is held in a local: GCC 12 destroys the temporaries of a `co_return co_await`
    // twice.
    QFuture<QImage> picture =
        QtConcurrent::run(&captureWindow, m_displayName.toLocal8Bit(), windowID, logicalSize);
    QImage image = co_await picture;
    co_return image;
}

bool DesktopWindowSnapshotter::minimize(std::uint32_t windowID)
{
    if (!isAvailable() || windowID == 0)
        return false;
    if (m_watch)
        endWatch(iconicOrHidden(m_watch->window), false);
    xcb_connection_t* c = m_x11->xcb();
    // The window's map and state changes reach this connection while it is watched.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, windowID, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowID;
    message.type = m_x11->internAtom("WM_CHANGE_STATE");
    message.data.data32[0] = kIconicState;
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        c, 0, m_x11->root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    if (xcb_generic_error_t* error = xcb_request_check(c, sent)) {
        std::free(error);
        m_x11->didWaitForReply();
        return false;
    }
    m_x11->didWaitForReply();
    m_watch = Watch{windowID, false};
    m_watchEnd.start();
    return true;
}

void DesktopWindowSnapshotter::handleEvent(const void* rawEvent)
{
    if (!m_watch)
        return;
    const auto* event = static_cast<const xcb_generic_event_t*>(rawEvent);
    switch (event->response_type & 0x7f) {
    case XCB_UNMAP_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (notify->window != m_watch->window)
            return;
        m_watch->unmapped = true;
        if (iconicOrHidden(m_watch->window))
            endWatch(true, false);
        else
            m_unmapGrace.start();
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (notify->window == m_watch->window)
            m_watch->unmapped = false;
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == m_watch->window && iconicOrHidden(m_watch->window))
            endWatch(true, false);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (notify->window == m_watch->window)
            endWatch(false, false);
        break;
    }
    default:
        break;
    }
}

bool DesktopWindowSnapshotter::iconicOrHidden(std::uint32_t window)
{
    xcb_connection_t* c = m_x11->xcb();
    const xcb_atom_t wmState = m_x11->internAtom("WM_STATE");
    const auto state = m_x11->reply<xcb_get_property_reply_t>(
        xcb_get_property(c, 0, window, wmState, wmState, 0, 2), xcb_get_property_reply);
    if (state && state->format == 32 && xcb_get_property_value_length(state.get()) >= 4 &&
        *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == kIconicState)
        return true;
    const auto net = m_x11->reply<xcb_get_property_reply_t>(
        xcb_get_property(c, 0, window, m_x11->ewmh()->_NET_WM_STATE, XCB_ATOM_ATOM, 0, 64),
        xcb_get_property_reply);
    if (!net || net->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(net.get()));
    const int count = xcb_get_property_value_length(net.get()) / 4;
    return std::find(atoms, atoms + count, m_x11->ewmh()->_NET_WM_STATE_HIDDEN) != atoms + count;
}

bool DesktopWindowSnapshotter::isUnmapped(std::uint32_t window)
{
    const auto attributes = m_x11->reply<xcb_get_window_attributes_reply_t>(
        xcb_get_window_attributes(m_x11->xcb(), window), xcb_get_window_attributes_reply);
    return attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
}

void DesktopWindowSnapshotter::checkUnmapped()
{
    if (!m_watch)
        return;
    const std::uint32_t window = m_watch->window;
    if (iconicOrHidden(window)) {
        endWatch(true, false);
        return;
    }
    if (!isUnmapped(window)) {
        m_watch->unmapped = false;
        return;
    }
    // Neither iconic nor hidden: no taskbar would offer it back, so it is shown again.
    qCWarning(lcPlatform) << "the window manager unmapped a window it was asked to minimise without "
                             "making it iconic; it is shown again";
    xcb_map_window(m_x11->xcb(), window);
    m_x11->flush();
    endWatch(false, true);
}

void DesktopWindowSnapshotter::endWatch(bool iconic, bool remapped)
{
    if (!m_watch)
        return;
    const std::uint32_t window = m_watch->window;
    m_watch.reset();
    m_watchEnd.stop();
    m_unmapGrace.stop();
    const std::uint32_t none = 0;
    xcb_change_window_attributes(m_x11->xcb(), window, XCB_CW_EVENT_MASK, &none);
    m_x11->flush();
    emit minimizeSettled(window, iconic, remapped);
}

} // namespace plumora
