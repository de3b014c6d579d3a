#include "PlumoraPlatformKit/Screens/DesktopScreenProvider.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/Screens/PanelStruts.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "PlumoraPlatformKit/X11/X11Geometry.h"
#include "PlumoraPlatformKit/X11/X11WindowFacts.h"

#include <QGuiApplication>
#include <QScreen>

namespace plumora {

namespace {

// A dock's frame appears, goes or moves on or off the screen.
bool isRootChildComingOrGoing(std::uint8_t type, const xcb_generic_event_t* event, xcb_window_t root)
{
    switch (type) {
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t*>(event)->event == root;
    case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->event == root;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->event == root;
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->event == root;
    default:
        return false;
    }
}

} // namespace

DesktopScreenProvider::DesktopScreenProvider(std::shared_ptr<X11Connection> x11, QObject* parent)
    : ScreenProvider(parent), m_x11(std::move(x11))
{
    if (!qGuiApp) {
        qCWarning(lcPlatform) << "no GUI application: no screens";
        return;
    }
    // The window manager's facts are in X's coordinates, which are Qt's only on its xcb platform.
    m_useX11 = m_x11->isValid() && QGuiApplication::platformName() == QLatin1String("xcb");
    if (m_useX11) {
        m_x11->selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
        m_x11->subscribe(this, [this](const X11Event& event) { handleEvent(event.get()); });
        connect(m_x11.get(), &X11Connection::connectionLost, this, &DesktopScreenProvider::scheduleRefresh);
    } else {
        qCInfo(lcPlatform) << "visible frames follow Qt's available geometry on the"
                           << QGuiApplication::platformName() << "platform";
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        scheduleRefresh();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DesktopScreenProvider::scheduleRefresh);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DesktopScreenProvider::scheduleRefresh);
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    refresh();
}

DesktopScreenProvider::~DesktopScreenProvider() = default;

bool DesktopScreenProvider::isBuiltInConnectorName(const QString& name)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"}) {
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void DesktopScreenProvider::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &DesktopScreenProvider::scheduleRefresh);
    connect(screen, &QScreen::availableGeometryChanged, this, &DesktopScreenProvider::scheduleRefresh);
}

void DesktopScreenProvider::handleEvent(const void* rawEvent)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(rawEvent);
    const std::uint8_t type = event->response_type & 0x7f;
    if (m_watchesWindowTree && isRootChildComingOrGoing(type, event, m_x11->root())) {
        scheduleRefresh();
        return;
    }
    if (type != XCB_PROPERTY_NOTIFY)
        return;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const xcb_ewmh_connection_t* ewmh = m_x11->ewmh();
    if (notify->window != m_x11->root())
        return;
    // A panel that appears, goes or changes its strut changes the client list or the work area;
    // a window manager that starts announces what it publishes.
    if (notify->atom == ewmh->_NET_WORKAREA || notify->atom == ewmh->_NET_CLIENT_LIST ||
        notify->atom == ewmh->_NET_CURRENT_DESKTOP || notify->atom == ewmh->_NET_SUPPORTED)
        scheduleRefresh();
}

void DesktopScreenProvider::scheduleRefresh()
{
    // Qt announces one monitor change as several signals; they are read once.
    m_refreshCall.request();
}

void DesktopScreenProvider::refresh()
{
    std::optional<X11ReservedSpace> reserved;
    if (m_useX11 && m_x11->isValid())
        reserved = readReservedSpace(*m_x11);
    if (reserved && reserved->docksFromWindowTree && !m_watchesWindowTree) {
        m_watchesWindowTree = true;
        qCInfo(lcPlatform) << "the window manager publishes no work area; its docks' struts are read from "
                              "the window tree";
        m_x11->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        // A dock that went between this read and the selection is seen by the next read only.
        scheduleRefresh();
    }
    const QScreen* primary = QGuiApplication::primaryScreen();

    QList<ScreenInfo> screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        ScreenInfo info;
        info.name = screen->name();
        info.frame = QRectF(screen->geometry());
        if (reserved) {
            const qreal ratio = screen->devicePixelRatio();
            const EdgeInsets native = reservedEdges(nativeGeometry(*screen), reserved->rootSize,
                                                    reserved->struts, reserved->workArea);
            info.reservedEdges = EdgeInsets{native.left / ratio, native.right / ratio, native.top / ratio,
                                            native.bottom / ratio};
            info.visibleFrame = insetRect(info.frame, info.reservedEdges);
            if (const auto span =
                    bottomPanelSpan(nativeGeometry(*screen), reserved->rootSize, reserved->struts))
                info.bottomPanelSpan = std::pair(span->first / ratio, span->second / ratio);
        } else {
            info.visibleFrame = QRectF(screen->availableGeometry());
            const QRectF& frame = info.frame;
            const QRectF& visible = info.visibleFrame;
            info.reservedEdges = EdgeInsets{visible.left() - frame.left(), frame.right() - visible.right(),
                                            visible.top() - frame.top(), frame.bottom() - visible.bottom()};
        }
        info.isMain = screen == primary;
        info.isBuiltIn = isBuiltInConnectorName(info.name);
        if (info.isMain)
            screens.prepend(info);
        else
            screens.append(info);
    }
    if (screens == m_screens)
        return;
    m_screens = std::move(screens);
    qCDebug(lcPlatform) << "screens changed:" << m_screens.size();
    emit screensChanged();
}

} // namespace plumora
