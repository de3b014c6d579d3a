#include "TestSupport/TestXClient.h"

#include <xcb/shape.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace plumora::testing {

TestXClient::TestXClient(const QString& displayName)
{
    m_connection = xcb_connect(displayName.toLocal8Bit().constData(), &m_screen);
    if (xcb_connection_has_error(m_connection))
        return;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int index = 0; index < m_screen; ++index)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    xcb_ewmh_init_atoms_replies(&m_ewmh, xcb_ewmh_init_atoms(m_connection, &m_ewmh), nullptr);
}

TestXClient::~TestXClient()
{
    if (isValid()) {
        for (const xcb_window_t window : m_windows)
            xcb_destroy_window(m_connection, window);
        xcb_ewmh_connection_wipe(&m_ewmh);
    }
    xcb_disconnect(m_connection);
}

bool TestXClient::isValid() const
{
    return m_connection && !xcb_connection_has_error(m_connection) && m_root != XCB_WINDOW_NONE;
}

xcb_window_t TestXClient::createWindow(QRect geometry)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, std::int16_t(geometry.x()),
                      std::int16_t(geometry.y()), std::uint16_t(geometry.width()),
                      std::uint16_t(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(m_connection, window);
    m_windows.push_back(window);
    sync();
    return window;
}

void TestXClient::setWmClass(xcb_window_t window, const QByteArray& instance, const QByteArray& className)
{
    const QByteArray value = instance + '\0' + className + '\0';
    xcb_icccm_set_wm_class(m_connection, window, std::uint32_t(value.size()), value.constData());
    sync();
}

void TestXClient::setTitle(xcb_window_t window, const QString& title)
{
    const QByteArray utf8 = title.toUtf8();
    xcb_ewmh_set_wm_name(&m_ewmh, window, std::uint32_t(utf8.size()), utf8.constData());
    sync();
}

void TestXClient::setProcessId(xcb_window_t window, std::uint32_t pid)
{
    xcb_ewmh_set_wm_pid(&m_ewmh, window, pid);
    sync();
}

void TestXClient::setStrut(xcb_window_t window, const PanelStrut& s)
{
    xcb_ewmh_wm_strut_partial_t strut{
        std::uint32_t(s.left),        std::uint32_t(s.right),        std::uint32_t(s.top),
        std::uint32_t(s.bottom),      std::uint32_t(s.leftStartY),   std::uint32_t(s.leftEndY),
        std::uint32_t(s.rightStartY), std::uint32_t(s.rightEndY),    std::uint32_t(s.topStartX),
        std::uint32_t(s.topEndX),     std::uint32_t(s.bottomStartX), std::uint32_t(s.bottomEndX)};
    xcb_ewmh_set_wm_strut_partial(&m_ewmh, window, strut);
    xcb_atom_t dock = m_ewmh._NET_WM_WINDOW_TYPE_DOCK;
    xcb_ewmh_set_wm_window_type(&m_ewmh, window, 1, &dock);
    sync();
}

void TestXClient::setActiveWindow(xcb_window_t window)
{
    xcb_ewmh_set_active_window(&m_ewmh, m_screen, window);
    sync();
}

void TestXClient::setClientList(const std::vector<xcb_window_t>& windows)
{
    std::vector<xcb_window_t> list = windows;
    xcb_ewmh_set_client_list(&m_ewmh, m_screen, std::uint32_t(list.size()), list.data());
    sync();
}

void TestXClient::setStackingList(const std::vector<xcb_window_t>& bottomToTop)
{
    std::vector<xcb_window_t> list = bottomToTop;
    xcb_ewmh_set_client_list_stacking(&m_ewmh, m_screen, std::uint32_t(list.size()), list.data());
    sync();
}

void TestXClient::moveWindow(xcb_window_t window, QRect geometry)
{
    const std::uint32_t values[] = {std::uint32_t(geometry.x()), std::uint32_t(geometry.y()),
                                    std::uint32_t(geometry.width()), std::uint32_t(geometry.height())};
    xcb_configure_window(m_connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    sync();
}

void TestXClient::setWmState(xcb_window_t window)
{
    // The state (1, normal) and the icon window (none).
    const std::uint32_t value[] = {1, XCB_WINDOW_NONE};
    const xcb_atom_t wmState = atom("WM_STATE");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, value);
    sync();
}

void TestXClient::reparentWindow(xcb_window_t window, xcb_window_t frame, QPoint offset)
{
    xcb_reparent_window(m_connection, window, frame, std::int16_t(offset.x()), std::int16_t(offset.y()));
    sync();
}

void TestXClient::setFrameExtents(xcb_window_t window, int left, int right, int top, int bottom)
{
    xcb_ewmh_set_frame_extents(&m_ewmh, window, std::uint32_t(left), std::uint32_t(right), std::uint32_t(top),
                               std::uint32_t(bottom));
    sync();
}

void TestXClient::setWindowType(xcb_window_t window, const char* typeName)
{
    xcb_atom_t type = atom(typeName);
    xcb_ewmh_set_wm_window_type(&m_ewmh, window, 1, &type);
    sync();
}

void TestXClient::setWorkArea(QRect area)
{
    xcb_ewmh_geometry_t geometry{std::uint32_t(area.x()), std::uint32_t(area.y()),
                                 std::uint32_t(area.width()), std::uint32_t(area.height())};
    xcb_ewmh_set_workarea(&m_ewmh, m_screen, 1, &geometry);
    sync();
}

void TestXClient::announceWindowManager(const std::vector<QByteArray>& supported)
{
    if (m_windowManagerCheck == XCB_WINDOW_NONE)
        m_windowManagerCheck = createWindow(QRect(-10, -10, 1, 1));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_ewmh._NET_SUPPORTING_WM_CHECK,
                        XCB_ATOM_WINDOW, 32, 1, &m_windowManagerCheck);
    std::vector<xcb_atom_t> atoms;
    for (const QByteArray& name : supported)
        atoms.push_back(atom(name.constData()));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_ewmh._NET_SUPPORTED, XCB_ATOM_ATOM, 32,
                        std::uint32_t(atoms.size()), atoms.data());
    sync();
}

QRect TestXClient::rootGeometry(xcb_window_t window)
{
    auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    auto* offset = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    QRect result;
    if (geometry && offset)
        result = QRect(offset->dst_x, offset->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(offset);
    return result;
}

void TestXClient::clearWindowManagerProperties()
{
    for (const xcb_atom_t atom :
         {m_ewmh._NET_ACTIVE_WINDOW, m_ewmh._NET_CLIENT_LIST, m_ewmh._NET_CLIENT_LIST_STACKING,
          m_ewmh._NET_WORKAREA, m_ewmh._NET_SUPPORTING_WM_CHECK, m_ewmh._NET_SUPPORTED})
        xcb_delete_property(m_connection, m_root, atom);
    sync();
}

void TestXClient::setCompositing(bool running)
{
    if (m_selectionWindow == XCB_WINDOW_NONE)
        m_selectionWindow = createWindow(QRect(-10, -10, 1, 1));
    xcb_set_selection_owner(m_connection, running ? m_selectionWindow : xcb_window_t(XCB_WINDOW_NONE),
                            atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    sync();
}

void TestXClient::setSystemTray(bool running)
{
    if (m_trayWindow == XCB_WINDOW_NONE)
        m_trayWindow = createWindow(QRect(-10, -10, 1, 1));
    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(m_connection, running ? m_trayWindow : xcb_window_t(XCB_WINDOW_NONE), selection,
                            XCB_CURRENT_TIME);
    if (running) {
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = m_root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = m_trayWindow;
        xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
    }
    sync();
}

void TestXClient::setWindowStates(xcb_window_t window, const std::vector<QByteArray>& names)
{
    std::vector<xcb_atom_t> atoms;
    for (const QByteArray& name : names)
        atoms.push_back(atom(name.constData()));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 32,
                        std::uint32_t(atoms.size()), atoms.data());
    sync();
}

std::vector<QByteArray> TestXClient::windowStates(xcb_window_t window)
{
    std::vector<QByteArray> names;
    auto* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    if (!reply)
        return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count =
        reply->format == 32 ? xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)) : 0;
    for (int index = 0; index < count; ++index) {
        auto* name =
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atoms[index]), nullptr);
        if (name) {
            names.emplace_back(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name));
            std::free(name);
        }
    }
    std::free(reply);
    return names;
}

xcb_atom_t TestXClient::atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

std::uint8_t TestXClient::keycodeFor(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, std::uint8_t(count)),
        nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    std::uint8_t found = 0;
    for (int index = 0; index < count * mapping->keysyms_per_keycode && found == 0; ++index) {
        if (keysyms[index] == keysym)
            found = std::uint8_t(setup->min_keycode + index / mapping->keysyms_per_keycode);
    }
    std::free(mapping);
    return found;
}

void TestXClient::fakeKey(std::uint8_t keycode, bool press)
{
    xcb_test_fake_input(m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                        XCB_WINDOW_NONE, 0, 0, 0);
    sync();
}

void TestXClient::fakeButton(std::uint8_t button, bool press)
{
    xcb_test_fake_input(m_connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME,
                        XCB_WINDOW_NONE, 0, 0, 0);
    sync();
}

void TestXClient::fakeMotion(QPoint position)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        std::int16_t(position.x()), std::int16_t(position.y()), 0);
    sync();
}

void TestXClient::warpPointer(QPoint position)
{
    xcb_warp_pointer(m_connection, XCB_WINDOW_NONE, m_root, 0, 0, 0, 0, std::int16_t(position.x()),
                     std::int16_t(position.y()));
    sync();
}

void TestXClient::selectPointerEvents(xcb_window_t window)
{
    const std::uint32_t mask =
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    sync();
}

std::vector<QRect> TestXClient::inputShape(xcb_window_t window)
{
    std::vector<QRect> shape;
    auto* reply = xcb_shape_get_rectangles_reply(
        m_connection, xcb_shape_get_rectangles(m_connection, window, XCB_SHAPE_SK_INPUT), nullptr);
    if (!reply)
        return shape;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply);
    for (int index = 0; index < xcb_shape_get_rectangles_rectangles_length(reply); ++index)
        shape.emplace_back(rectangles[index].x, rectangles[index].y, rectangles[index].width,
                           rectangles[index].height);
    std::free(reply);
    return shape;
}

std::optional<std::uint32_t> TestXClient::cardinalProperty(xcb_window_t window, const char* name)
{
    auto* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    std::optional<std::uint32_t> value;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

std::optional<xcb_window_t> TestXClient::windowGroup(xcb_window_t window)
{
    // ICCCM's WM_HINTS: the flags first, the group ninth, present with flag bit 6.
    auto* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
        nullptr);
    std::optional<xcb_window_t> group;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 36) {
        const auto* fields = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        if (fields[0] & (1u << 6))
            group = fields[8];
    }
    std::free(reply);
    return group;
}

std::vector<xcb_window_t> TestXClient::stackingOrder()
{
    std::vector<xcb_window_t> children;
    auto* reply = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!reply)
        return children;
    const xcb_window_t* list = xcb_query_tree_children(reply);
    children.assign(list, list + xcb_query_tree_children_length(reply));
    std::free(reply);
    return children;
}

void TestXClient::watchButtonPresses(xcb_window_t window)
{
    const std::uint32_t mask = XCB_EVENT_MASK_BUTTON_PRESS;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    m_buttonPresses[window] = 0;
    sync();
}

int TestXClient::buttonPressCount(xcb_window_t window)
{
    readButtonPresses();
    return m_buttonPresses[window];
}

xcb_timestamp_t TestXClient::lastButtonPressTime(xcb_window_t window)
{
    readButtonPresses();
    return m_lastButtonPressTimes[window];
}

void TestXClient::fillWindow(xcb_window_t window, std::uint32_t rgb)
{
    xcb_change_window_attributes(m_connection, window, XCB_CW_BACK_PIXEL, &rgb);
    xcb_clear_area(m_connection, 0, window, 0, 0, 0, 0);
    sync();
}

void TestXClient::interceptWindowManagement()
{
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    sync();
}

std::vector<xcb_window_t> TestXClient::iconifyRequests()
{
    sync();
    readButtonPresses();
    return m_iconifyRequests;
}

std::vector<xcb_window_t> TestXClient::mapRequests()
{
    sync();
    readButtonPresses();
    return m_mapRequests;
}

void TestXClient::iconify(xcb_window_t window)
{
    const std::uint32_t value[] = {3, XCB_WINDOW_NONE};
    const xcb_atom_t wmState = atom("WM_STATE");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, value);
    xcb_unmap_window(m_connection, window);
    sync();
}

void TestXClient::unmapWindow(xcb_window_t window)
{
    xcb_unmap_window(m_connection, window);
    sync();
}

void TestXClient::mapWindow(xcb_window_t window)
{
    xcb_map_window(m_connection, window);
    sync();
}

void TestXClient::setInputFocus(xcb_window_t window)
{
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    sync();
}

xcb_window_t TestXClient::inputFocus()
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return focus;
}

bool TestXClient::isMapped(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

std::optional<std::uint32_t> TestXClient::wmState(xcb_window_t window)
{
    const xcb_atom_t wmState = atom("WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, wmState, wmState, 0, 2), nullptr);
    std::optional<std::uint32_t> state;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return state;
}

void TestXClient::readButtonPresses()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_MAP_REQUEST)
            m_mapRequests.push_back(reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == atom("WM_CHANGE_STATE") && message->format == 32 &&
                message->data.data32[0] == 3)
                m_iconifyRequests.push_back(message->window);
        }
        if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            if (m_buttonPresses.count(press->event)) {
                ++m_buttonPresses[press->event];
                m_lastButtonPressTimes[press->event] = press->time;
            }
        }
        std::free(event);
    }
}

void TestXClient::sync()
{
    // A round trip: the server has handled everything sent before it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace plumora::testing
