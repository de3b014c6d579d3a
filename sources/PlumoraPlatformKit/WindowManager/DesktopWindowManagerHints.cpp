#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/WindowManager/QtX11Requests.h"
#include "PlumoraPlatformKit/WindowManager/X11PlacementKeeper.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace plumora {

namespace {

using qtx11::internAtom;
using qtx11::readAtomList;
using qtx11::sendToWindowManager;
using qtx11::windowManagerSupports;
template <typename T> using HintsReply = qtx11::Reply<T>;

xcb_connection_t* x11Connection()
{
    return qtx11::connection();
}

// Window managers honour restacking asked for by a pager, while they may refuse an application
// reordering itself; the overlay's order relative to our own panel is a pager-like request.
// Handing the focus back to the window the user left is such a request too.
constexpr std::uint32_t kHintsSourcePager = 2;
constexpr std::uint32_t kHintsAllWorkspaces = 0xFFFFFFFF;
constexpr std::uint32_t kHintsStateAdd = qtx11::stateAdd;
constexpr std::uint32_t kHintsSourceApplication = qtx11::sourceApplication;

// Adds states to the _NET_WM_STATE of a window that is not mapped. Qt keeps the states it does
// not manage when it writes _NET_WM_STATE on show, so these survive.
void addStatesBeforeMapping(xcb_connection_t* connection, xcb_window_t window,
                            std::initializer_list<const char*> names)
{
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = readAtomList(connection, window, state);
    for (const char* name : names) {
        const xcb_atom_t hint = internAtom(connection, name);
        if (std::find(states.begin(), states.end(), hint) == states.end())
            states.push_back(hint);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
}

bool serverHasInputShapes(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present)
        return false;
    // Input shapes came with version 1.1 of the extension.
    HintsReply<xcb_shape_query_version_reply_t> version(
        xcb_shape_query_version_reply(connection, xcb_shape_query_version(connection), nullptr), &std::free);
    return version && (version->major_version > 1 || version->minor_version >= 1);
}

std::vector<xcb_rectangle_t> devicePixelRectangles(const QRegion& region, qreal ratio)
{
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        const int left = int(std::floor(rect.x() * ratio));
        const int top = int(std::floor(rect.y() * ratio));
        const int right = int(std::ceil((rect.x() + rect.width()) * ratio));
        const int bottom = int(std::ceil((rect.y() + rect.height()) * ratio));
        rectangles.push_back({std::int16_t(left), std::int16_t(top), std::uint16_t(right - left),
                              std::uint16_t(bottom - top)});
    }
    return rectangles;
}

// The windows between `window` and the root, innermost first, each with where the window's
// origin lies in it. Empty when no window manager framed it.
std::vector<std::pair<xcb_window_t, QPoint>> framesAround(xcb_connection_t* connection, xcb_window_t window)
{
    std::vector<std::pair<xcb_window_t, QPoint>> frames;
    xcb_window_t current = window;
    for (int depth = 0; depth < 8; ++depth) {
        HintsReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr), &std::free);
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
            break;
        current = tree->parent;
        HintsReply<xcb_translate_coordinates_reply_t> offset(
            xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, window, current, 0, 0), nullptr),
            &std::free);
        frames.emplace_back(current, offset ? QPoint(offset->dst_x, offset->dst_y) : QPoint());
    }
    return frames;
}

} // namespace

// Hears Qt's connection for windows being put into frames or destroyed, and for the window
// manager writing a frame's input shape again (openbox gives a frame the whole rectangle back
// when it adjusts it after mapping, as it does not count an empty input shape as a shape).
class DesktopWindowManagerHints::FrameWatcher final : public QAbstractNativeEventFilter
{
public:
    explicit FrameWatcher(const DesktopWindowManagerHints& hints) : m_hints(hints)
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~FrameWatcher() override
    {
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & ~0x80;
        if (m_shapeNotify && type == *m_shapeNotify) {
            const auto* notify = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
            const auto framed = m_hints.m_frames.find(notify->affected_window);
            if (notify->shape_kind == XCB_SHAPE_SK_INPUT && framed != m_hints.m_frames.end())
                m_hints.restoreFrameShape(framed->first, framed->second);
            return false;
        }
        switch (type) {
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (m_hints.m_inputShapes.contains(reparent->window))
                m_hints.shapeFrames(reparent->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            m_hints.m_inputShapes.erase(window);
            std::erase_if(m_hints.m_frames, [&](const auto& frame) { return frame.second == window; });
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    const DesktopWindowManagerHints& m_hints;
    const std::optional<std::uint8_t> m_shapeNotify = [] {
        xcb_connection_t* connection = x11Connection();
        const xcb_query_extension_reply_t* shape =
            connection ? xcb_get_extension_data(connection, &xcb_shape_id) : nullptr;
        return shape && shape->present ? std::optional<std::uint8_t>(shape->first_event + XCB_SHAPE_NOTIFY)
                                       : std::nullopt;
    }();
};

DesktopWindowManagerHints::DesktopWindowManagerHints(QObject* parent) : WindowManagerHints(parent) {}

DesktopWindowManagerHints::DesktopWindowManagerHints(Clock* clock, QObject* parent)
    : WindowManagerHints(parent), m_clock(clock)
{
}

DesktopWindowManagerHints::~DesktopWindowManagerHints() = default;

bool DesktopWindowManagerHints::isCompositingActive(const QString&) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return true;
    // A compositing manager owns the _NET_WM_CM_S<screen> selection while it runs.
    const xcb_atom_t selection =
        internAtom(connection, "_NET_WM_CM_S" + QByteArray::number(qtx11::screenNumber()));
    if (selection == XCB_ATOM_NONE)
        return false;
    HintsReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    return reply && reply->owner != XCB_NONE;
}

void DesktopWindowManagerHints::keepOffTaskbarAndPager(QWindow& window) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    if (window.isVisible()) {
        qCWarning(lcPlatform) << "taskbar hints must be set before" << window.title() << "is shown";
        return;
    }
    addStatesBeforeMapping(connection, xcb_window_t(window.winId()),
                           {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    xcb_flush(connection);
}

void DesktopWindowManagerHints::keepOnAllWorkspaces(QWindow& window) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto windowId = xcb_window_t(window.winId());
    const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
    if (window.isVisible()) {
        // A mapped window's workspace and states belong to the window manager: ask it.
        sendToWindowManager(connection, windowId, desktop,
                            {kHintsAllWorkspaces, kHintsSourceApplication, 0, 0, 0});
        sendToWindowManager(
            connection, windowId, internAtom(connection, "_NET_WM_STATE"),
            {kHintsStateAdd, internAtom(connection, "_NET_WM_STATE_STICKY"), 0, kHintsSourceApplication, 0});
    } else {
        const std::uint32_t allWorkspaces = kHintsAllWorkspaces;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, desktop, XCB_ATOM_CARDINAL, 32, 1,
                            &allWorkspaces);
        addStatesBeforeMapping(connection, windowId, {"_NET_WM_STATE_STICKY"});
    }
    xcb_flush(connection);
}

void DesktopWindowManagerHints::keepShownBesideOtherPrograms(QWindow& window) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // WM_HINTS as ICCCM lays it out: flags, input, initial state, icon pixmap, icon window, icon
    // position (two), icon mask, window group. Qt writes it with its own group leader when it
    // creates the window and keeps the other fields.
    constexpr std::uint32_t hintsLength = 9;
    constexpr std::uint32_t windowGroupHint = 1u << 6;
    constexpr std::size_t windowGroupField = 8;
    const auto windowId = xcb_window_t(window.winId());
    std::array<std::uint32_t, hintsLength> hints{};
    HintsReply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, windowId, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, hintsLength),
            nullptr),
        &std::free);
    if (current && current->format == 32) {
        const auto* fields = static_cast<const std::uint32_t*>(xcb_get_property_value(current.get()));
        const int length = std::min<int>(xcb_get_property_value_length(current.get()) / 4, hintsLength);
        std::copy(fields, fields + length, hints.begin());
    }
    if ((hints[0] & windowGroupHint) && hints[windowGroupField] == windowId)
        return;
    hints[0] |= windowGroupHint;
    hints[windowGroupField] = windowId;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        hintsLength, hints.data());
    xcb_flush(connection);
}

void DesktopWindowManagerHints::setInputRegion(QWindow& window, const std::optional<QRegion>& region) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    static const bool inputShapes = serverHasInputShapes(connection);
    if (!inputShapes) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            qCWarning(lcPlatform)
                << "the X server has no input shapes (SHAPE 1.1); overlay windows take every click";
        }
        return;
    }
    const auto windowId = xcb_window_t(window.winId());
    std::vector<xcb_rectangle_t> rectangles;
    if (region) {
        rectangles = devicePixelRectangles(*region, window.devicePixelRatio());
        std::vector<Rectangle> kept;
        for (const xcb_rectangle_t& rectangle : rectangles)
            kept.push_back({rectangle.x, rectangle.y, rectangle.width, rectangle.height});
        m_inputShapes[windowId] = std::move(kept);
    } else {
        m_inputShapes[windowId] = std::nullopt;
    }
    if (!m_frameWatcher)
        m_frameWatcher = std::make_unique<FrameWatcher>(*this);
    // The frames first: whoever reads the window's own input shape to tell where it takes clicks
    // must not find a rectangle there that its frame still lets through, as a press on it then
    // reaches the window below. Finding the frames takes round trips, which would otherwise lie
    // between the two writes.
    shapeFrames(windowId);
    if (!region) {
        // No mask: the input shape is the window's own shape again.
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, windowId, 0, 0, XCB_PIXMAP_NONE);
    } else {
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             windowId, 0, 0, uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

void DesktopWindowManagerHints::shapeFrames(std::uint32_t window) const
{
    xcb_connection_t* connection = x11Connection();
    const auto shape = m_inputShapes.find(window);
    if (!connection || shape == m_inputShapes.end())
        return;
    std::erase_if(m_frames, [&](const auto& frame) { return frame.second == window; });
    for (const auto& [frame, offset] : framesAround(connection, window)) {
        m_frames[frame] = window;
        xcb_shape_select_input(connection, frame, 1);
        if (!shape->second) {
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, frame, 0, 0, XCB_PIXMAP_NONE);
            continue;
        }
        std::vector<xcb_rectangle_t> rectangles;
        for (const Rectangle& rectangle : *shape->second)
            rectangles.push_back({rectangle.x, rectangle.y, rectangle.width, rectangle.height});
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             frame, std::int16_t(offset.x()), std::int16_t(offset.y()),
                             uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

void DesktopWindowManagerHints::restoreFrameShape(std::uint32_t frame, std::uint32_t window) const
{
    xcb_connection_t* connection = x11Connection();
    const auto shape = m_inputShapes.find(window);
    if (!connection || shape == m_inputShapes.end() || !shape->second)
        return; // the whole frame is what the window wants
    HintsReply<xcb_shape_get_rectangles_reply_t> current(
        xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, frame, XCB_SHAPE_SK_INPUT), nullptr),
        &std::free);
    HintsReply<xcb_translate_coordinates_reply_t> offset(
        xcb_translate_coordinates_reply(connection,
                                        xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr),
        &std::free);
    if (!current || !offset)
        return;
    QRegion wanted;
    for (const Rectangle& rectangle : *shape->second)
        wanted += QRect(rectangle.x + offset->dst_x, rectangle.y + offset->dst_y, rectangle.width,
                        rectangle.height);
    QRegion written;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(current.get());
    for (int index = 0; index < xcb_shape_get_rectangles_rectangles_length(current.get()); ++index)
        written += QRect(rectangles[index].x, rectangles[index].y, rectangles[index].width,
                         rectangles[index].height);
    // Our own writes come back as notifications too; only a different shape is written again.
    if (written != wanted)
        shapeFrames(window);
}

void DesktopWindowManagerHints::placeOverPanels(QWindow& window, bool overPanels) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // Qt writes the types its flags imply; the dock type goes in front of them, as window
    // managers take the first type they know. Both window managers follow a change on a mapped
    // window.
    const auto windowId = xcb_window_t(window.winId());
    const xcb_atom_t property = internAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = internAtom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    std::vector<xcb_atom_t> types = readAtomList(connection, windowId, property);
    const bool isDock = !types.empty() && types.front() == dock;
    if (isDock == overPanels)
        return;
    std::erase(types, dock);
    if (overPanels)
        types.insert(types.begin(), dock);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, property, XCB_ATOM_ATOM, 32,
                        uint32_t(types.size()), types.data());
    xcb_flush(connection);
}

void DesktopWindowManagerHints::holdPlacement(QWindow& window, const QRect& frame) const
{
    if (!x11Connection())
        return;
    if (!m_placementKeeper)
        m_placementKeeper = std::make_unique<X11PlacementKeeper>(m_clock);
    m_placementKeeper->hold(window, frame);
}

bool DesktopWindowManagerHints::keepsWindowsAbove() const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !qtx11::windowManagerRuns(connection))
        return true;
    return windowManagerSupports(connection, "_NET_WM_STATE_ABOVE");
}

void DesktopWindowManagerHints::restack(QWindow& window, const QWindow& sibling, WindowStackOrder order) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto windowId = xcb_window_t(window.winId());
    const auto siblingId = xcb_window_t(sibling.winId());
    const std::uint32_t stackMode =
        order == WindowStackOrder::above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
    // A window past the window manager is stacked by its program: the window manager would
    // ignore a request for a window it does not manage.
    if (!window.flags().testFlag(Qt::BypassWindowManagerHint) &&
        windowManagerSupports(connection, "_NET_RESTACK_WINDOW")) {
        // A reparenting window manager stacks the frames, which only it knows.
        sendToWindowManager(connection, windowId, internAtom(connection, "_NET_RESTACK_WINDOW"),
                            {kHintsSourcePager, siblingId, stackMode, 0, 0});
    } else {
        const std::uint32_t values[] = {siblingId, stackMode};
        xcb_configure_window(connection, windowId, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
    }
    xcb_flush(connection);
}

std::optional<std::uint32_t> DesktopWindowManagerHints::activeWindow() const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    return qtx11::activeWindow(connection);
}

void DesktopWindowManagerHints::activateWindow(std::uint32_t window, const QWindow& current) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    // A window that closed meanwhile: a request for it would only earn an error from the server.
    HintsReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    if (!attributes)
        return;
    sendToWindowManager(connection, window, internAtom(connection, "_NET_ACTIVE_WINDOW"),
                        {kHintsSourcePager, XCB_CURRENT_TIME, std::uint32_t(current.winId()), 0, 0});
    xcb_flush(connection);
}

void DesktopWindowManagerHints::takeInputFocus(QWindow& window) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.handle() || !window.isVisible())
        return;
    // Qt's time of the latest event is not public; the current time stands for the person's
    // request, which the window manager has already granted in its own books.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace plumora
