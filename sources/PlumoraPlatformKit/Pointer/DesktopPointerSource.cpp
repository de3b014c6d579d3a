#include "PlumoraPlatformKit/Pointer/DesktopPointerSource.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "PlumoraPlatformKit/X11/X11Geometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>

#include <xcb/xinput.h>

#include <cstdlib>

namespace plumora {

DesktopPointerSource::DesktopPointerSource(std::shared_ptr<X11Connection> x11, QObject* parent)
    : PointerSource(parent), m_x11(std::move(x11))
{
    if (!m_x11->isValid()) {
        qCWarning(lcPlatform) << "no X display: the pointer reads as resting at the origin";
        return;
    }
    if (!selectMotion())
        return;
    m_x11->subscribe(this, [this](const X11Event& event) { handleEvent(event.get()); });
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installNativeEventFilter(this);
}

bool DesktopPointerSource::selectMotion()
{
    const std::uint8_t opcode = m_x11->extensionOpcode(&xcb_input_id);
    if (opcode == 0)
        return false;
    const auto version = m_x11->reply<xcb_input_xi_query_version_reply_t>(
        xcb_input_xi_query_version(m_x11->xcb(), 2, 2), xcb_input_xi_query_version_reply);
    if (!version || version->major_version < 2)
        return false;
    // Selected for all devices: the modifier monitor holds this connection's selection for the
    // master devices, and a second selection for those would replace its mask. Raw motion comes
    // over every window but only from a device; a warp (xdotool, keynav, an accessibility tool)
    // moves the pointer without it, and shows as core motion or a crossing of the root instead.
    struct
    {
        xcb_input_event_mask_t header;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION |
               XCB_INPUT_XI_EVENT_MASK_ENTER | XCB_INPUT_XI_EVENT_MASK_LEAVE};
    // Waited for: a move made right after construction (by another client, whose requests the
    // server may take before ours) must find the selection in place, or it would go unannounced.
    xcb_generic_error_t* error = xcb_request_check(
        m_x11->xcb(), xcb_input_xi_select_events_checked(m_x11->xcb(), m_x11->root(), 1, &mask.header));
    if (error) {
        qCWarning(lcPlatform) << "the pointer's motion could not be selected: X error"
                              << int(error->error_code);
        free(error);
        return false;
    }
    m_inputOpcode = opcode;
    return true;
}

void DesktopPointerSource::handleEvent(const xcb_generic_event_t* event)
{
    if (!isPointerEvent(event))
        return;
    m_restingAt.reset();
    emit moved();
}

bool DesktopPointerSource::isPointerEvent(const xcb_generic_event_t* event) const
{
    switch (event->response_type & 0x7f) {
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        return true;
    case XCB_GE_GENERIC:
        break;
    default:
        return false;
    }
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_inputOpcode)
        return false;
    switch (generic->event_type) {
    case XCB_INPUT_RAW_MOTION:
    case XCB_INPUT_MOTION:
    case XCB_INPUT_ENTER:
    case XCB_INPUT_LEAVE:
        return true;
    default:
        return false;
    }
}

bool DesktopPointerSource::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Only read: Qt goes on to handle every event as before.
    if (eventType == "xcb_generic_event_t")
        handleEvent(static_cast<const xcb_generic_event_t*>(message));
    return false;
}

DesktopPointerSource::~DesktopPointerSource()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

std::chrono::milliseconds DesktopPointerSource::doubleClickInterval() const
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const int milliseconds = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (milliseconds > 0)
            return std::chrono::milliseconds(milliseconds);
    }
    return defaultDoubleClickInterval;
}

QPointF DesktopPointerSource::location() const
{
    if (!reportsMotion() || !m_x11->isValid())
        return nativeToLogical(query().native);
    if (!m_restingAt)
        m_restingAt = query().native;
    return nativeToLogical(*m_restingAt);
}

PointerState DesktopPointerSource::state() const
{
    const NativeState now = query();
    return {nativeToLogical(now.native), now.buttons};
}

DesktopPointerSource::NativeState DesktopPointerSource::query() const
{
    if (!m_x11->isValid())
        return {};
    const auto cookie = xcb_query_pointer(m_x11->xcb(), m_x11->root());
    const auto pointer = m_x11->reply<xcb_query_pointer_reply_t>(cookie, xcb_query_pointer_reply);
    if (!pointer)
        return {};
    NativeState now;
    now.native = QPoint(pointer->root_x, pointer->root_y);
    if (pointer->mask & XCB_BUTTON_MASK_1)
        now.buttons |= Qt::LeftButton;
    if (pointer->mask & XCB_BUTTON_MASK_2)
        now.buttons |= Qt::MiddleButton;
    if (pointer->mask & XCB_BUTTON_MASK_3)
        now.buttons |= Qt::RightButton;
    return now;
}

} // namespace plumora
