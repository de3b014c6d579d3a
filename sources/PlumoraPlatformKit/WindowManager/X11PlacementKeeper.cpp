#include "PlumoraPlatformKit/WindowManager/X11PlacementKeeper.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/WindowManager/QtX11Requests.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// Where the window's top-left lies on the root, in device pixels; unset when it cannot be told.
std::optional<QPoint> rootPosition(xcb_connection_t* connection, xcb_window_t window)
{
    qtx11::Reply<xcb_translate_coordinates_reply_t> offset(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, qtx11::rootWindow(connection), 0, 0),
            nullptr),
        &std::free);
    if (!offset)
        return std::nullopt;
    return QPoint(offset->dst_x, offset->dst_y);
}

QRect devicePixels(const QRect& frame, qreal ratio)
{
    return {int(std::lround(frame.x() * ratio)), int(std::lround(frame.y() * ratio)),
            int(std::lround(frame.width() * ratio)), int(std::lround(frame.height() * ratio))};
}

std::optional<QSize> windowSize(xcb_connection_t* connection, xcb_window_t window)
{
    qtx11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
}

// Hidden or unmapped while this program shows it.
bool hiddenByWindowManager(xcb_connection_t* connection, xcb_window_t window,
                           const std::vector<xcb_atom_t>& states)
{
    if (std::find(states.begin(), states.end(), qtx11::internAtom(connection, "_NET_WM_STATE_HIDDEN")) !=
        states.end())
        return true;
    qtx11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
}

// The window asked to be on every workspace (the tray's panel stays on the one it opened on).
bool onAllWorkspaces(xcb_connection_t* connection, xcb_window_t window)
{
    qtx11::Reply<xcb_get_property_reply_t> desktop(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window,
                                                qtx11::internAtom(connection, "_NET_WM_DESKTOP"),
                                                XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    return desktop && desktop->format == 32 && xcb_get_property_value_length(desktop.get()) == 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(desktop.get())) == 0xFFFFFFFF;
}

} // namespace

X11PlacementKeeper::X11PlacementKeeper(Clock* clock, QObject* parent)
    : QObject(parent), m_ownClock(clock ? nullptr : std::make_unique<RealClock>()),
      m_clock(clock ? *clock : *m_ownClock)
{
    if (xcb_connection_t* connection = qtx11::connection())
        m_stateAtom = qtx11::internAtom(connection, "_NET_WM_STATE");
    if (qGuiApp)
        qGuiApp->installNativeEventFilter(this);
}

X11PlacementKeeper::~X11PlacementKeeper()
{
    for (const auto& [id, held] : m_held)
        m_clock.cancel(held.moveCheck);
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void X11PlacementKeeper::hold(QWindow& window, const QRect& frame)
{
    const auto id = std::uint32_t(window.winId());
    Held& held = m_held[id];
    const bool newFrame = held.window != &window || held.frame != frame;
    held.window = &window;
    held.frame = frame;
    if (newFrame) {
        held.movedBack = 0;
        held.gaveUpOnFrame = false;
    }
}

bool X11PlacementKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // Only the window's own notifications; a parent's come to it as its substructure.
        if (configure->event == configure->window)
            postCheck(configure->window, false);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->atom == m_stateAtom && m_held.contains(property->window))
            postCheck(property->window, false);
        break;
    }
    case XCB_REPARENT_NOTIFY:
        // Into the frame of a window manager that has just started (or back to the root as one
        // ends): whatever it makes of the window, it is asked for everything again.
        postCheck(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window, true);
        break;
    case XCB_UNMAP_NOTIFY:
        // Unmapped by a window manager that hid it (Qt's own hiding leaves the window invisible,
        // which the check skips).
        postCheck(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, false);
        break;
    case XCB_MAP_NOTIFY:
        postCheck(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window, true);
        break;
    case XCB_DESTROY_NOTIFY:
        if (const auto found =
                m_held.find(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            found != m_held.end()) {
            m_clock.cancel(found->second.moveCheck);
            m_held.erase(found);
        }
        break;
    default:
        break;
    }
    return false;
}

void X11PlacementKeeper::postCheck(std::uint32_t windowId, bool anew)
{
    const auto found = m_held.find(windowId);
    if (found == m_held.end())
        return;
    Held& held = found->second;
    if (anew) {
        held.movedBack = 0;
        held.statesAskedAgain = 0;
        held.gaveUpOnFrame = false;
        held.gaveUpOnStates = false;
    }
    if (held.checkPosted)
        return;
    held.checkPosted = true;
    // Not from inside Qt's event handling; several events of one change make one check.
    QMetaObject::invokeMethod(
        this, [this, windowId] { check(windowId); }, Qt::QueuedConnection);
}

void X11PlacementKeeper::check(std::uint32_t windowId)
{
    const auto found = m_held.find(windowId);
    if (found == m_held.end())
        return;
    Held& held = found->second;
    held.checkPosted = false;
    if (!held.window || !held.window->isVisible()) {
        if (!held.window) {
            m_clock.cancel(held.moveCheck);
            m_held.erase(found);
        }
        return;
    }
    keepFrame(windowId, held);
    keepStates(windowId, held);
    if (xcb_connection_t* connection = qtx11::connection())
        xcb_flush(connection);
}

void X11PlacementKeeper::keepFrame(std::uint32_t windowId, Held& held)
{
    xcb_connection_t* connection = qtx11::connection();
    if (!connection || held.gaveUpOnFrame)
        return;
    const QRect wanted = devicePixels(held.frame, held.window->devicePixelRatio());
    const std::optional<QPoint> position = rootPosition(connection, windowId);
    const std::optional<QSize> size = windowSize(connection, windowId);
    if (!position || !size)
        return;
    if (QRect(*position, *size) == wanted) {
        held.movedBack = 0;
        return;
    }
    if (held.movedBack >= refusalLimit) {
        held.gaveUpOnFrame = true;
        if (!held.window->flags().testFlag(Qt::BypassWindowManagerHint)) {
            qCWarning(lcPlatform) << "the window manager keeps" << held.window->title() << "at"
                                  << QRect(*position, *size) << "rather than" << wanted
                                  << "; the window is placed past it";
            placePastWindowManager(*held.window, held.frame);
            return;
        }
        qCWarning(lcPlatform) << "the window manager keeps" << held.window->title() << "at"
                              << QRect(*position, *size) << "rather than" << wanted << "; leaving it there";
        return;
    }
    ++held.movedBack;
    // Straight to the server: Qt may not have read the move yet and would take the request for
    // one to where the window already is. A window manager hears it as the window's request.
    const std::uint32_t values[] = {std::uint32_t(wanted.x()), std::uint32_t(wanted.y()),
                                    std::uint32_t(wanted.width()), std::uint32_t(wanted.height())};
    xcb_configure_window(connection, windowId,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // A window manager that ignores the request sends nothing back: look again in a while.
    m_clock.cancel(held.moveCheck);
    held.moveCheck = m_clock.schedule(moveAnswerWait, [this, windowId] { postCheck(windowId, false); });
}

std::vector<std::uint32_t> X11PlacementKeeper::wantedStates(const QWindow& window) const
{
    xcb_connection_t* connection = qtx11::connection();
    std::vector<const char*> names{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
    if (onAllWorkspaces(connection, xcb_window_t(window.winId())))
        names.push_back("_NET_WM_STATE_STICKY");
    if (window.flags().testFlag(Qt::WindowStaysOnTopHint))
        names.push_back("_NET_WM_STATE_ABOVE");
    std::vector<std::uint32_t> wanted;
    for (const char* name : names)
        if (qtx11::windowManagerSupports(connection, name))
            wanted.push_back(qtx11::internAtom(connection, name));
    return wanted;
}

void X11PlacementKeeper::placePastWindowManager(QWindow& window, const QRect& frame)
{
    // weston frames even a frameless window inside a shadow margin, maps it 32 px in and
    // ignores moves; a window it does not manage lands where it is put. Flipping that needs a
    // new mapping, after the event being handled.
    QMetaObject::invokeMethod(
        this,
        [target = QPointer<QWindow>(&window), frame] {
            if (!target || !target->isVisible())
                return;
            // Hidden, the window loses the keyboard focus, and no window manager hands it to a
            // window it does not manage: one the person was typing in takes it back itself.
            const bool hadFocus = QGuiApplication::focusWindow() == target;
            target->hide();
            target->setFlag(Qt::BypassWindowManagerHint, true);
            // weston leaves a window it let go of inside its frame, which stays unmapped.
            if (xcb_connection_t* connection = qtx11::connection()) {
                const QRect wanted = devicePixels(frame, target->devicePixelRatio());
                xcb_reparent_window(connection, xcb_window_t(target->winId()), qtx11::rootWindow(connection),
                                    std::int16_t(wanted.x()), std::int16_t(wanted.y()));
                xcb_flush(connection);
            }
            target->setGeometry(frame);
            target->show();
            if (hadFocus)
                target->requestActivate();
        },
        Qt::QueuedConnection);
}

void X11PlacementKeeper::keepStates(std::uint32_t windowId, Held& held)
{
    xcb_connection_t* connection = qtx11::connection();
    // Without a window manager nobody takes states away, and nobody would hear the requests;
    // a window past the window manager carries none.
    if (!connection || held.gaveUpOnStates || !qtx11::windowManagerRuns(connection) ||
        held.window->flags().testFlag(Qt::BypassWindowManagerHint))
        return;
    const xcb_atom_t stateProperty = qtx11::internAtom(connection, "_NET_WM_STATE");
    const std::vector<xcb_atom_t> states = qtx11::readAtomList(connection, windowId, stateProperty);
    std::vector<std::uint32_t> missing;
    for (const std::uint32_t state : wantedStates(*held.window))
        if (std::find(states.begin(), states.end(), state) == states.end())
            missing.push_back(state);
    // kwin marks a window that maps while another program's window keeps the focus as
    // demanding attention; nothing of the companion's asks for it.
    const xcb_atom_t demandsAttention = qtx11::internAtom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
    const bool demanding = std::find(states.begin(), states.end(), demandsAttention) != states.end();
    const bool hidden = hiddenByWindowManager(connection, windowId, states);
    if (missing.empty() && !hidden && !demanding) {
        held.statesAskedAgain = 0;
        return;
    }
    if (held.statesAskedAgain >= refusalLimit) {
        held.gaveUpOnStates = true;
        qCWarning(lcPlatform) << "the window manager keeps taking states away from" << held.window->title()
                              << "or hiding it; no longer asking for them";
        return;
    }
    ++held.statesAskedAgain;
    if (hidden) {
        // Nobody minimises a window that has no taskbar entry and no frame: the window manager
        // hid it on its own (kwin hides a program's tool windows while another program's window
        // has the focus). A map request asks for the normal state again, as ICCCM has an iconic
        // window leave it; the state message is the EWMH form of the same request.
        xcb_map_window(connection, windowId);
        qtx11::sendToWindowManager(connection, windowId, stateProperty,
                                   {qtx11::stateRemove, qtx11::internAtom(connection, "_NET_WM_STATE_HIDDEN"),
                                    0, qtx11::sourceApplication, 0});
    }
    if (demanding)
        qtx11::sendToWindowManager(connection, windowId, stateProperty,
                                   {qtx11::stateRemove, demandsAttention, 0, qtx11::sourceApplication, 0});
    // Two states a message, as the protocol carries them.
    for (std::size_t index = 0; index < missing.size(); index += 2)
        qtx11::sendToWindowManager(connection, windowId, stateProperty,
                                   {qtx11::stateAdd, missing[index],
                                    index + 1 < missing.size() ? missing[index + 1] : 0,
                                    qtx11::sourceApplication, 0});
}

} // namespace plumora
