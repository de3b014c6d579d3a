#include "PlumoraPlatformKit/WindowCatalog/DesktopWindowListSource.h"

#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "PlumoraPlatformKit/X11/X11Geometry.h"
#include "PlumoraPlatformKit/X11/X11WindowList.h"

namespace plumora {

DesktopWindowListSource::DesktopWindowListSource(std::shared_ptr<X11Connection> x11,
                                                 std::shared_ptr<const DesktopFileIndex> index,
                                                 QObject* parent)
    : WindowListSource(parent), m_x11(std::move(x11)), m_index(std::move(index))
{
    if (!m_x11->isValid()) {
        qCWarning(lcPlatform) << "no X display: the window list is empty";
        return;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qCWarning(lcPlatform) << "a Wayland session: only X11 windows are listed; native Wayland windows are "
                                 "not seen and cannot be perch targets";
    m_x11->selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_x11->subscribe(this, [this](const X11Event& event) { handleEvent(event.get()); });
    connect(m_x11.get(), &X11Connection::connectionLost, this, &DesktopWindowListSource::scheduleRefresh);
    refresh();
}

DesktopWindowListSource::~DesktopWindowListSource() = default;

std::vector<WindowListEntry> DesktopWindowListSource::windows() const
{
    return publishedWindows();
}

std::vector<WindowListEntry> DesktopWindowListSource::publishedWindows() const
{
    const std::lock_guard lock(m_mutex);
    return m_windows;
}

void DesktopWindowListSource::handleEvent(const void* rawEvent)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(rawEvent);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const xcb_ewmh_connection_t* ewmh = m_x11->ewmh();
        if (notify->window == m_x11->root()) {
            if (notify->atom == ewmh->_NET_CLIENT_LIST_STACKING || notify->atom == ewmh->_NET_CURRENT_DESKTOP)
                scheduleRefresh();
        } else if (m_watched.contains(notify->window)) {
            scheduleRefresh();
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (m_watched.contains(notify->window))
            scheduleRefresh();
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
        scheduleRefresh();
        break;
    default:
        break;
    }
}

void DesktopWindowListSource::scheduleRefresh()
{
    m_refreshCall.request();
}

void DesktopWindowListSource::refresh()
{
    bool fromWindowTree = false;
    const std::vector<X11StackedWindow> stacked = readStackedWindows(*m_x11, &fromWindowTree);
    if (fromWindowTree && !m_readsWindowTree) {
        // No list changes when a window comes or goes: the root's own map and unmap events do.
        m_readsWindowTree = true;
        qCInfo(lcPlatform) << "the window manager keeps no stacking list; its windows are read from the "
                              "window tree";
        m_x11->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    std::vector<WindowListEntry> windows;
    windows.reserve(stacked.size());
    bool selected = false;
    for (const X11StackedWindow& window : stacked) {
        if (m_watched.insert(window.facts.window).second) {
            // Moves, resizes, maps and property changes of the window itself.
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_x11->xcb(), window.facts.window, XCB_CW_EVENT_MASK, &mask);
            selected = true;
        }
        WindowListEntry entry;
        entry.windowID = window.facts.window;
        entry.ownerProcessID = std::int32_t(window.facts.processId);
        entry.ownerBundleIdentifier = m_index->match(window.facts.applicationId, window.facts.wmClassInstance,
                                                     window.facts.wmClassName);
        entry.ownerApplicationName = entry.ownerBundleIdentifier.isEmpty()
                                         ? window.facts.wmClassName
                                         : m_index->displayName(entry.ownerBundleIdentifier);
        if (entry.ownerApplicationName.isEmpty())
            entry.ownerApplicationName = window.facts.wmClassName;
        entry.title = window.facts.title;
        entry.frame = nativeToLogical(window.bounds);
        entry.isOrdinary = window.isOrdinary;
        entry.isFullscreen = window.isFullscreen;
        entry.opacity = window.opacity;
        entry.isNormalType = window.isNormalType;
        entry.isAbove = window.isAbove;
        entry.isModal = window.isModal;
        entry.isTransient = window.isTransient;
        entry.skipsTaskbar = window.skipsTaskbar;
        entry.canComeBackFromMinimized = window.canComeBackFromMinimized;
        windows.push_back(std::move(entry));
    }
    if (selected) {
        // A window that changed between the read and the selection would go unnoticed: once
        // the server has handled the selection, read again.
        const auto focus = m_x11->reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus(m_x11->xcb()),
                                                                     xcb_get_input_focus_reply);
        Q_UNUSED(focus);
        refresh();
        return;
    }
    // Windows that left the list are destroyed or withdrawn; forget them.
    std::erase_if(m_watched, [&](std::uint32_t id) {
        return std::none_of(stacked.begin(), stacked.end(),
                            [&](const X11StackedWindow& window) { return window.facts.window == id; });
    });
    {
        const std::lock_guard lock(m_mutex);
        if (windows == m_windows)
            return;
        m_windows = std::move(windows);
    }
    emit windowsChanged();
}

} // namespace plumora
