#include "PlumoraPlatformKit/X11/X11WindowFacts.h"

#include <algorithm>

namespace plumora {

namespace {

QString textOf(const xcb_get_property_reply_t* reply, bool utf8)
{
    if (!reply || reply->format != 8)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    QByteArray bytes(data, length);
    // Some clients count the terminating NUL in the property.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

xcb_get_property_cookie_t requestText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
}

} // namespace

X11WmClass parseWmClass(QByteArrayView value)
{
    const qsizetype instanceEnd = value.indexOf('\0');
    if (instanceEnd < 0)
        return {.instance = QString::fromLocal8Bit(value), .className = {}};
    const QByteArrayView rest = value.sliced(instanceEnd + 1);
    const qsizetype classEnd = rest.indexOf('\0');
    return {.instance = QString::fromLocal8Bit(value.first(instanceEnd)),
            .className = QString::fromLocal8Bit(classEnd < 0 ? rest : rest.first(classEnd))};
}

std::vector<X11WindowFacts> readWindowFacts(X11Connection& x11, std::span<const xcb_window_t> windows)
{
    std::vector<X11WindowFacts> result;
    if (!x11.isValid())
        return result;
    xcb_connection_t* connection = x11.xcb();
    xcb_ewmh_connection_t* ewmh = x11.ewmh();
    const xcb_atom_t applicationIdAtom = x11.applicationIdAtom();

    struct Cookies
    {
        xcb_get_property_cookie_t wmClass, pid, netName, name, applicationId;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        cookies.push_back(Cookies{
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
            xcb_ewmh_get_wm_pid(ewmh, window),
            requestText(connection, window, ewmh->_NET_WM_NAME),
            requestText(connection, window, XCB_ATOM_WM_NAME),
            applicationIdAtom != XCB_ATOM_NONE ? requestText(connection, window, applicationIdAtom)
                                               : xcb_get_property_cookie_t{0},
        });
    }
    result.reserve(windows.size());
    for (std::size_t index = 0; index < windows.size(); ++index) {
        X11WindowFacts facts;
        facts.window = windows[index];
        const Cookies& request = cookies[index];

        // Not through the ICCCM helper: with an empty value it writes before the value and reads
        // past it.
        if (const auto wmClass = x11.reply<xcb_get_property_reply_t>(request.wmClass, xcb_get_property_reply);
            wmClass && wmClass->type == XCB_ATOM_STRING && wmClass->format == 8) {
            const X11WmClass parts =
                parseWmClass(QByteArrayView(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                            xcb_get_property_value_length(wmClass.get())));
            facts.wmClassInstance = parts.instance;
            facts.wmClassName = parts.className;
        }
        std::uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(ewmh, request.pid, &pid, nullptr))
            facts.processId = pid;
        const auto netName = x11.reply<xcb_get_property_reply_t>(request.netName, xcb_get_property_reply);
        const auto name = x11.reply<xcb_get_property_reply_t>(request.name, xcb_get_property_reply);
        facts.title = textOf(netName.get(), true);
        if (facts.title.isEmpty())
            facts.title = textOf(name.get(), name && name->type == ewmh->UTF8_STRING);
        if (request.applicationId.sequence != 0) {
            const auto applicationId =
                x11.reply<xcb_get_property_reply_t>(request.applicationId, xcb_get_property_reply);
            facts.applicationId = textOf(applicationId.get(), true);
        }
        result.push_back(std::move(facts));
    }
    x11.didWaitForReply();
    return result;
}

xcb_window_t readActiveWindow(X11Connection& x11)
{
    if (!x11.isValid())
        return XCB_WINDOW_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
    const auto cookie = xcb_ewmh_get_active_window(x11.ewmh(), x11.screenNumber());
    if (!xcb_ewmh_get_active_window_reply(x11.ewmh(), cookie, &window, nullptr))
        window = XCB_WINDOW_NONE;
    x11.didWaitForReply();
    return window;
}

std::vector<xcb_window_t> readClientList(X11Connection& x11)
{
    std::vector<xcb_window_t> windows;
    if (!x11.isValid())
        return windows;
    xcb_ewmh_get_windows_reply_t list;
    const auto cookie = xcb_ewmh_get_client_list(x11.ewmh(), x11.screenNumber());
    if (xcb_ewmh_get_client_list_reply(x11.ewmh(), cookie, &list, nullptr)) {
        windows.assign(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    x11.didWaitForReply();
    return windows;
}

namespace {

// A manager that publishes no work area may still honour its docks' struts while leaving the
// docks out of its client list (i3 keeps its bar out of the list, in a frame of its own): the
// top-level windows and their direct children are where such a dock is found.
std::vector<xcb_window_t> readTopLevelWindowsAndTheirChildren(X11Connection& x11)
{
    xcb_connection_t* connection = x11.xcb();
    const auto childrenOf = [&](xcb_query_tree_cookie_t cookie) {
        std::vector<xcb_window_t> children;
        if (const auto tree = x11.reply<xcb_query_tree_reply_t>(cookie, xcb_query_tree_reply)) {
            const xcb_window_t* first = xcb_query_tree_children(tree.get());
            children.assign(first, first + xcb_query_tree_children_length(tree.get()));
        }
        return children;
    };
    std::vector<xcb_window_t> windows = childrenOf(xcb_query_tree(connection, x11.root()));
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows)
        cookies.push_back(xcb_query_tree(connection, window));
    for (const xcb_query_tree_cookie_t cookie : cookies) {
        const std::vector<xcb_window_t> children = childrenOf(cookie);
        windows.insert(windows.end(), children.begin(), children.end());
    }
    return windows;
}

bool publishesWorkArea(X11Connection& x11)
{
    xcb_ewmh_get_atoms_reply_t supported;
    if (!xcb_ewmh_get_supported_reply(x11.ewmh(), xcb_ewmh_get_supported(x11.ewmh(), x11.screenNumber()),
                                      &supported, nullptr)) {
        x11.didWaitForReply();
        // Without a manager that announces itself, nobody else would compute one either.
        return true;
    }
    const bool listed = std::find(supported.atoms, supported.atoms + supported.atoms_len,
                                  x11.ewmh()->_NET_WORKAREA) != supported.atoms + supported.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&supported);
    x11.didWaitForReply();
    return listed;
}

// The struts of `windows`; with `viewableOnly`, of those that are on the screen only.
std::vector<PanelStrut> readStruts(X11Connection& x11, std::span<const xcb_window_t> windows,
                                   bool viewableOnly, QSize rootSize)
{
    xcb_connection_t* connection = x11.xcb();
    xcb_ewmh_connection_t* ewmh = x11.ewmh();
    struct Cookies
    {
        xcb_get_property_cookie_t partial, full;
        xcb_get_window_attributes_cookie_t attributes;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows)
        cookies.push_back(Cookies{xcb_ewmh_get_wm_strut_partial(ewmh, window),
                                  xcb_ewmh_get_wm_strut(ewmh, window),
                                  viewableOnly ? xcb_get_window_attributes(connection, window)
                                               : xcb_get_window_attributes_cookie_t{0}});
    std::vector<PanelStrut> struts;
    for (const Cookies& request : cookies) {
        bool viewable = true;
        if (request.attributes.sequence != 0) {
            const auto attributes = x11.reply<xcb_get_window_attributes_reply_t>(
                request.attributes, xcb_get_window_attributes_reply);
            viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        }
        xcb_ewmh_wm_strut_partial_t partial;
        xcb_ewmh_get_extents_reply_t full;
        // A window that sets both means the partial one; the full one is for older window managers.
        if (xcb_ewmh_get_wm_strut_partial_reply(ewmh, request.partial, &partial, nullptr)) {
            xcb_discard_reply(connection, request.full.sequence);
            if (viewable)
                struts.push_back(
                    PanelStrut{int(partial.left), int(partial.right), int(partial.top), int(partial.bottom),
                               int(partial.left_start_y), int(partial.left_end_y), int(partial.right_start_y),
                               int(partial.right_end_y), int(partial.top_start_x), int(partial.top_end_x),
                               int(partial.bottom_start_x), int(partial.bottom_end_x)});
        } else if (xcb_ewmh_get_wm_strut_reply(ewmh, request.full, &full, nullptr) && viewable) {
            struts.push_back(PanelStrut::fullEdges(int(full.left), int(full.right), int(full.top),
                                                   int(full.bottom), rootSize));
        }
    }
    x11.didWaitForReply();
    return struts;
}

} // namespace

X11ReservedSpace readReservedSpace(X11Connection& x11)
{
    X11ReservedSpace space;
    if (!x11.isValid())
        return space;
    xcb_connection_t* connection = x11.xcb();
    xcb_ewmh_connection_t* ewmh = x11.ewmh();
    const int screen = x11.screenNumber();

    const auto geometryCookie = xcb_get_geometry(connection, x11.root());
    const auto desktopCookie = xcb_ewmh_get_current_desktop(ewmh, screen);
    const auto workAreaCookie = xcb_ewmh_get_workarea(ewmh, screen);
    const std::vector<xcb_window_t> clients = readClientList(x11);

    if (const auto geometry = x11.reply<xcb_get_geometry_reply_t>(geometryCookie, xcb_get_geometry_reply))
        space.rootSize = QSize(geometry->width, geometry->height);

    std::uint32_t desktop = 0;
    if (!xcb_ewmh_get_current_desktop_reply(ewmh, desktopCookie, &desktop, nullptr))
        desktop = 0;
    xcb_ewmh_get_workarea_reply_t workAreas;
    if (xcb_ewmh_get_workarea_reply(ewmh, workAreaCookie, &workAreas, nullptr)) {
        if (workAreas.workarea_len > 0) {
            const auto& area = workAreas.workarea[desktop < workAreas.workarea_len ? desktop : 0];
            space.workArea = QRect(int(area.x), int(area.y), int(area.width), int(area.height));
        }
        xcb_ewmh_get_workarea_reply_wipe(&workAreas);
    }

    space.struts = readStruts(x11, clients, false, space.rootSize);
    if (!space.workArea && !publishesWorkArea(x11)) {
        space.docksFromWindowTree = true;
        std::vector<xcb_window_t> unlisted = readTopLevelWindowsAndTheirChildren(x11);
        std::erase_if(unlisted, [&](xcb_window_t window) {
            return std::find(clients.begin(), clients.end(), window) != clients.end();
        });
        const std::vector<PanelStrut> docks = readStruts(x11, unlisted, true, space.rootSize);
        space.struts.insert(space.struts.end(), docks.begin(), docks.end());
    }
    x11.didWaitForReply();
    return space;
}

} // namespace plumora
