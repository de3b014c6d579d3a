#include "Journeys/JourneyScreen.h"

#include "Journeys/XcbReply.h"
#include "TestSupport/EventLoopWait.h"

#include <QProcess>
#include <cstring>

#include <xcb/shape.h>

namespace plumora::testing {

namespace {

// Deep enough for a frame, its decoration and a tray host's sockets.
constexpr int maximumDepth = 6;

} // namespace

JourneyScreen::JourneyScreen(const QString& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
}

JourneyScreen::~JourneyScreen()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

QSize JourneyScreen::size() const
{
    return QSize(m_screen->width_in_pixels, m_screen->height_in_pixels);
}

xcb_atom_t JourneyScreen::atom(const char* name)
{
    auto reply = ownReply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool JourneyScreen::hasWindowManager()
{
    auto reply = ownReply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, m_screen->root,
                                                atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
                               nullptr));
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

std::vector<QByteArray> JourneyScreen::windowStates(xcb_window_t window)
{
    std::vector<QByteArray> names;
    auto reply = ownReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!reply)
        return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    for (int index = 0; index < xcb_get_property_value_length(reply.get()) / 4; ++index) {
        auto name = ownReply(
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atoms[index]), nullptr));
        if (name)
            names.emplace_back(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
    }
    return names;
}

bool JourneyScreen::selectionOwned(const char* selection)
{
    auto reply = ownReply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, atom(selection)), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

QByteArray JourneyScreen::textProperty(xcb_window_t window, xcb_atom_t property)
{
    auto reply = ownReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!reply)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

xcb_window_t JourneyScreen::activeWindow()
{
    auto reply = ownReply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t JourneyScreen::keyboardFocus()
{
    auto reply =
        ownReply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
}

bool JourneyScreen::inputHeldByAnotherProgram()
{
    auto keyboard =
        ownReply(xcb_grab_keyboard_reply(m_connection,
                                         xcb_grab_keyboard(m_connection, 0, m_screen->root, XCB_CURRENT_TIME,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                         nullptr));
    const bool keyboardHeld = !keyboard || keyboard->status != XCB_GRAB_STATUS_SUCCESS;
    if (!keyboardHeld)
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    auto pointer = ownReply(xcb_grab_pointer_reply(
        m_connection,
        xcb_grab_pointer(m_connection, 0, m_screen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
    const bool pointerHeld = !pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS;
    if (!pointerHeld)
        xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    return keyboardHeld || pointerHeld;
}

double JourneyScreen::opacity(const ScreenWindow& window)
{
    auto reply = ownReply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window.id, atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 1.0;
    const auto value = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return double(value) / double(0xffffffffu);
}

ScreenWindow JourneyScreen::describe(xcb_window_t window)
{
    ScreenWindow described;
    described.id = window;
    // Qt names some windows (menus, the tray icon) only in the UTF-8 property.
    described.name = textProperty(window, atom("_NET_WM_NAME"));
    if (described.name.isEmpty())
        described.name = textProperty(window, XCB_ATOM_WM_NAME);
    const QByteArray wmClass = textProperty(window, XCB_ATOM_WM_CLASS);
    const QList<QByteArray> classParts = wmClass.split('\0');
    described.instance = classParts.value(0);
    described.className = classParts.value(1);
    auto attributes = ownReply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    auto geometry =
        ownReply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    auto origin = ownReply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_screen->root, 0, 0), nullptr));
    described.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (geometry && origin)
        described.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    return described;
}

void JourneyScreen::collect(xcb_window_t window, std::vector<ScreenWindow>& into, int depth)
{
    if (depth > maximumDepth)
        return;
    auto tree = ownReply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        into.push_back(describe(children[index]));
        collect(children[index], into, depth + 1);
    }
}

std::vector<ScreenWindow> JourneyScreen::windowsNamed(const QByteArray& name)
{
    std::vector<ScreenWindow> all;
    collect(m_screen->root, all, 0);
    std::vector<ScreenWindow> named;
    for (ScreenWindow& each : all)
        if (each.name == name)
            named.push_back(std::move(each));
    return named;
}

std::vector<ScreenWindow> JourneyScreen::windowsOf(const QByteArray& instance)
{
    std::vector<ScreenWindow> all;
    collect(m_screen->root, all, 0);
    std::vector<ScreenWindow> of;
    for (ScreenWindow& each : all)
        if (each.instance == instance)
            of.push_back(std::move(each));
    return of;
}

std::optional<ScreenWindow> JourneyScreen::largestViewable(const QByteArray& name)
{
    std::optional<ScreenWindow> largest;
    for (const ScreenWindow& each : windowsNamed(name)) {
        const auto area = [](const ScreenWindow& window) {
            return qint64(window.geometry.width()) * window.geometry.height();
        };
        if (each.viewable && (!largest || area(each) > area(*largest)))
            largest = each;
    }
    return largest;
}

ScreenWindow JourneyScreen::frameOf(const ScreenWindow& window)
{
    xcb_window_t child = window.id;
    for (int depth = 0; depth <= maximumDepth; ++depth) {
        const std::optional<xcb_window_t> parent = enclosingWindow(child);
        if (!parent)
            break;
        child = *parent;
    }
    return child == window.id ? window : describe(child);
}

std::optional<xcb_window_t> JourneyScreen::enclosingWindow(xcb_window_t window)
{
    auto tree = ownReply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == m_screen->root)
        return std::nullopt;
    return tree->parent;
}

std::optional<ScreenWindow> JourneyScreen::trayIcon(const QByteArray& instance)
{
    std::vector<ScreenWindow> all;
    collect(m_screen->root, all, 0);
    std::vector<ScreenWindow> inTray;
    // The host's window, then the icons it embedded below it.
    for (const ScreenWindow& host : all) {
        if (host.className.toLower() != "trayer" || !host.viewable)
            continue;
        std::vector<ScreenWindow> below;
        collect(host.id, below, 0);
        for (const ScreenWindow& each : below)
            if (each.instance == instance && each.viewable && !each.geometry.isEmpty())
                return each;
    }
    // A window manager's own tray (fluxbox's toolbar) holds the icon somewhere inside its
    // toolbar: the program's one window of an icon's size.
    constexpr int iconSizeAtMost = 64;
    for (const ScreenWindow& each : all)
        if (each.instance == instance && each.viewable && !each.geometry.isEmpty() &&
            each.geometry.width() <= iconSizeAtMost && each.geometry.height() <= iconSizeAtMost)
            return each;
    return std::nullopt;
}

QRegion JourneyScreen::ownInputShape(xcb_window_t window, QPoint origin)
{
    auto reply = ownReply(xcb_shape_get_rectangles_reply(
        m_connection, xcb_shape_get_rectangles(m_connection, window, XCB_SHAPE_SK_INPUT), nullptr));
    QRegion shape;
    if (!reply)
        return shape;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int index = 0; index < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++index)
        shape += QRect(origin.x() + rectangles[index].x, origin.y() + rectangles[index].y,
                       rectangles[index].width, rectangles[index].height);
    return shape;
}

std::vector<QRect> JourneyScreen::inputShape(const ScreenWindow& window)
{
    // A press reaches the window only where every window it lies in takes one too: a window
    // manager's frame copies its client's input region when it hears of a change, and until then
    // a press on the newly added part goes through to whatever lies below.
    QRegion reachable = ownInputShape(window.id, window.geometry.topLeft());
    xcb_window_t child = window.id;
    for (int depth = 0; depth <= maximumDepth && !reachable.isEmpty(); ++depth) {
        const std::optional<xcb_window_t> parent = enclosingWindow(child);
        if (!parent)
            break;
        child = *parent;
        auto origin = ownReply(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, child, m_screen->root, 0, 0), nullptr));
        if (!origin)
            break;
        reachable &= ownInputShape(child, QPoint(origin->dst_x, origin->dst_y));
    }
    return {reachable.begin(), reachable.end()};
}

QImage JourneyScreen::grab(QRect area)
{
    const QRect screen(QPoint(0, 0), size());
    area = area.isNull() ? screen : area.intersected(screen);
    if (area.isEmpty())
        return {};
    if (m_compositorGrab)
        return grabFromCompositor(area);
    auto image = ownReply(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, static_cast<int16_t>(area.x()),
                      static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                      static_cast<uint16_t>(area.height()), ~0u),
        nullptr));
    if (!image)
        return {};
    // Xvfb's 24-bit depth comes as 32-bit pixels, blue first.
    const QImage view(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4,
                      QImage::Format_RGB32);
    return view.copy();
}

QImage JourneyScreen::grabWindow(const ScreenWindow& window)
{
    if (window.geometry.isEmpty())
        return {};
    auto image =
        ownReply(xcb_get_image_reply(m_connection,
                                     xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, 0,
                                                   static_cast<uint16_t>(window.geometry.width()),
                                                   static_cast<uint16_t>(window.geometry.height()), ~0u),
                                     nullptr));
    if (!image ||
        xcb_get_image_data_length(image.get()) < window.geometry.width() * window.geometry.height() * 4)
        return {};
    // A window of depth 32 holds premultiplied alpha; one of depth 24 pads its pixels to 32 bits.
    const QImage view(xcb_get_image_data(image.get()), window.geometry.width(), window.geometry.height(),
                      window.geometry.width() * 4,
                      image->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return view.copy();
}

QImage JourneyScreen::grabFromCompositor(QRect area)
{
    QProcess grim;
    grim.setProcessEnvironment(*m_compositorGrab);
    grim.start(
        QStringLiteral("grim"),
        {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-g"),
         QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()),
         QStringLiteral("-")});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    QImage image;
    if (!image.loadFromData(grim.readAllStandardOutput(), "PPM"))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

bool pixelChanged(QRgb before, QRgb now)
{
    constexpr int faintShade = 24;
    return std::abs(qRed(before) - qRed(now)) + std::abs(qGreen(before) - qGreen(now)) +
               std::abs(qBlue(before) - qBlue(now)) >
           faintShade;
}

int inkPixels(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QRgb ground = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb each = image.pixel(x, y);
            if (std::abs(qRed(each) - qRed(ground)) + std::abs(qGreen(each) - qGreen(ground)) +
                    std::abs(qBlue(each) - qBlue(ground)) >
                90)
                ++ink;
        }
    return ink;
}

int pixelsWhere(const QImage& image, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixelColor(x, y));
    return count;
}

int changedPixels(const QImage& before, const QImage& now, const std::vector<QRect>& covered)
{
    if (before.size() != now.size())
        return 0;
    int changed = 0;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            bool hidden = false;
            for (const QRect& each : covered)
                hidden = hidden || each.contains(x, y);
            if (hidden)
                continue;
            if (pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                ++changed;
        }
    }
    return changed;
}

} // namespace plumora::testing

namespace plumora::testing {

QString JourneyScreen::clipboardText()
{
    return QString::fromUtf8(clipboardData("UTF8_STRING"));
}

QByteArray JourneyScreen::clipboardData(const char* target)
{
    // A window of our own to receive the converted selection on.
    const xcb_window_t requestor = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, requestor, m_screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, m_screen->root_visual, 0, nullptr);
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t form = atom(target);
    const xcb_atom_t property = atom("JOURNEY_CLIPBOARD");
    xcb_convert_selection(m_connection, requestor, clipboard, form, property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    bool answered = false;
    bool converted = false;
    waitUntil(
        [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY) {
                    const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                    if (notify->requestor == requestor) {
                        answered = true;
                        converted = notify->property != XCB_ATOM_NONE;
                    }
                }
                std::free(event);
            }
            return answered;
        },
        std::chrono::seconds(2));
    QByteArray data;
    if (converted) {
        // Up to 16 MB, which a picture of the screen stays under, in one piece.
        auto reply = ownReply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 1, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 22),
            nullptr));
        if (reply)
            data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
    }
    xcb_destroy_window(m_connection, requestor);
    xcb_flush(m_connection);
    return data;
}

} // namespace plumora::testing
