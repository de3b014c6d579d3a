#include "Journeys/OtherProgramWindow.h"

#include "Journeys/XcbReply.h"

#include <array>
#include <cstring>

namespace plumora::testing {

OtherProgramWindow::OtherProgramWindow(const QString& displayName, const QByteArray& title, QRect geometry,
                                       QRgb colour, const WindowClass& windowClass, WindowMapping mapping,
                                       WindowKind kind)
    : m_title(title), m_colour(colour)
{
    m_connection = xcb_connect(displayName.toLatin1().constData(), nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    m_window = xcb_generate_id(m_connection);
    // Xvfb's 24-bit TrueColor: a pixel is the colour's 0xRRGGBB.
    const std::array<uint32_t, 2> values{colour & 0xffffffu, XCB_EVENT_MASK_BUTTON_PRESS |
                                                                 XCB_EVENT_MASK_KEY_PRESS |
                                                                 XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root,
                      static_cast<int16_t>(geometry.x()), static_cast<int16_t>(geometry.y()),
                      static_cast<uint16_t>(geometry.width()), static_cast<uint16_t>(geometry.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());
    setTitle(title);
    // Instance and class, each ended by a NUL.
    const QByteArray classes = windowClass.instance + '\0' + windowClass.className + '\0';
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(classes.size()), classes.constData());
    // Where it asks to be, as a program that remembers its place does (USPosition, USSize).
    std::array<uint32_t, 18> hints{};
    hints[0] = 1u | 2u;
    hints[1] = static_cast<uint32_t>(geometry.x());
    hints[2] = static_cast<uint32_t>(geometry.y());
    hints[3] = static_cast<uint32_t>(geometry.width());
    hints[4] = static_cast<uint32_t>(geometry.height());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<uint32_t>(hints.size()), hints.data());
    if (kind == WindowKind::dialog) {
        const xcb_atom_t dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dialog);
    }
    if (mapping == WindowMapping::inBackground) {
        const std::uint32_t neverUsed = 0;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_USER_TIME"),
                            XCB_ATOM_CARDINAL, 32, 1, &neverUsed);
    }
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
}

OtherProgramWindow::~OtherProgramWindow()
{
    xcb_disconnect(m_connection);
}

int OtherProgramWindow::presses()
{
    readEvents();
    return m_presses;
}

int OtherProgramWindow::keyPresses()
{
    readEvents();
    return m_keyPresses;
}

bool OtherProgramWindow::isActive()
{
    auto reply = ownReply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return reply && xcb_get_property_value_length(reply.get()) >= 4 &&
           *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())) == m_window;
}

void OtherProgramWindow::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const auto type = event->response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS)
            ++m_presses;
        else if (type == XCB_KEY_PRESS)
            ++m_keyPresses;
        std::free(event);
    }
}

void OtherProgramWindow::setTitle(const QByteArray& title)
{
    m_title = title;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.constData());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, static_cast<uint32_t>(title.size()), title.constData());
    xcb_flush(m_connection);
}

void OtherProgramWindow::announceProcess(std::uint32_t processID)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &processID);
    xcb_flush(m_connection);
}

void OtherProgramWindow::setFullscreen(bool fullscreen)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = atom("_NET_WM_STATE");
    message.data.data32[0] = fullscreen ? 1 : 0; // _NET_WM_STATE_ADD, _REMOVE
    message.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
    message.data.data32[3] = 1; // from a normal program
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void OtherProgramWindow::activateFromTaskbar()
{
    activateFromTaskbar(m_window);
}

void OtherProgramWindow::activateFromTaskbar(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // from a pager or taskbar
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

bool OtherProgramWindow::isIconic()
{
    const xcb_atom_t wmState = atom("WM_STATE");
    auto reply = ownReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_window, wmState, wmState, 0, 2), nullptr));
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == 3;
}

bool OtherProgramWindow::isMapped()
{
    auto reply = ownReply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_atom_t OtherProgramWindow::atom(const char* name)
{
    auto reply = ownReply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

QRect cornerAwayFrom(QRect area, QSize screen, QSize size)
{
    constexpr int margin = 40;
    const bool right = area.center().x() < screen.width() / 2;
    const bool bottom = area.center().y() < screen.height() / 2;
    // Below the tray host's strip at the top.
    const int x = right ? screen.width() - size.width() - margin : margin;
    const int y = bottom ? screen.height() - size.height() - margin : margin + 40;
    return QRect(QPoint(x, y), size);
}

} // namespace plumora::testing
