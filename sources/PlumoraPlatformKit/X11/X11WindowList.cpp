#include "PlumoraPlatformKit/X11/X11WindowList.h"

#include <algorithm>
#include <optional>

namespace plumora {

namespace {

struct Extents
{
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
};

std::optional<Extents> extentsOf(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply) < int(4 * sizeof(std::uint32_t)))
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return Extents{values[0], values[1], values[2], values[3]};
}

std::vector<xcb_atom_t> atomsOf(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    return {values, values + xcb_get_property_value_length(reply) / 4};
}

std::optional<std::uint32_t> cardinalOf(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
}

std::vector<xcb_window_t> childrenOf(X11Connection& x11, xcb_query_tree_cookie_t cookie)
{
    const auto tree = x11.reply<xcb_query_tree_reply_t>(cookie, xcb_query_tree_reply);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

} // namespace

std::vector<xcb_window_t> readManagedWindowsFromTree(X11Connection& x11)
{
    std::vector<xcb_window_t> managed;
    if (!x11.isValid())
        return managed;
    xcb_connection_t* connection = x11.xcb();
    const xcb_atom_t wmState = x11.internAtom("WM_STATE");
    const auto marked = [&](xcb_get_property_cookie_t cookie) {
        const auto reply = x11.reply<xcb_get_property_reply_t>(cookie, xcb_get_property_reply);
        return reply && reply->type != XCB_ATOM_NONE;
    };
    const auto stateOf = [&](xcb_window_t window) {
        return xcb_get_property(connection, 0, window, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 2);
    };

    // The root's children run bottom to top.
    const std::vector<xcb_window_t> topLevel = childrenOf(x11, xcb_query_tree(connection, x11.root()));
    std::vector<xcb_get_property_cookie_t> stateCookies;
    std::vector<xcb_query_tree_cookie_t> treeCookies;
    stateCookies.reserve(topLevel.size());
    treeCookies.reserve(topLevel.size());
    for (const xcb_window_t window : topLevel) {
        stateCookies.push_back(stateOf(window));
        treeCookies.push_back(xcb_query_tree(connection, window));
    }
    for (std::size_t index = 0; index < topLevel.size(); ++index) {
        const std::vector<xcb_window_t> inside = childrenOf(x11, treeCookies[index]);
        if (marked(stateCookies[index])) {
            managed.push_back(topLevel[index]);
            continue;
        }
        std::vector<xcb_get_property_cookie_t> insideCookies;
        insideCookies.reserve(inside.size());
        for (const xcb_window_t child : inside)
            insideCookies.push_back(stateOf(child));
        std::optional<xcb_window_t> client;
        for (std::size_t child = 0; child < inside.size(); ++child) {
            if (marked(insideCookies[child]) && !client)
                client = inside[child];
        }
        if (client)
            managed.push_back(*client);
    }
    x11.didWaitForReply();
    std::reverse(managed.begin(), managed.end());
    return managed;
}

std::vector<X11StackedWindow> readStackedWindows(X11Connection& x11, bool* fromWindowTree)
{
    if (fromWindowTree)
        *fromWindowTree = false;
    std::vector<X11StackedWindow> result;
    if (!x11.isValid())
        return result;
    xcb_connection_t* connection = x11.xcb();
    xcb_ewmh_connection_t* ewmh = x11.ewmh();
    const xcb_atom_t gtkExtentsAtom = x11.internAtom("_GTK_FRAME_EXTENTS");
    const xcb_atom_t opacityAtom = x11.internAtom("_NET_WM_WINDOW_OPACITY");

    std::vector<xcb_window_t> windows;
    xcb_ewmh_get_windows_reply_t list;
    const auto listCookie = xcb_ewmh_get_client_list_stacking(ewmh, x11.screenNumber());
    const auto desktopCookie = xcb_ewmh_get_current_desktop(ewmh, x11.screenNumber());
    const auto supportedCookie =
        xcb_get_property(connection, 0, x11.root(), ewmh->_NET_SUPPORTED, XCB_ATOM_ATOM, 0, 1024);
    const bool listed = xcb_ewmh_get_client_list_stacking_reply(ewmh, listCookie, &list, nullptr);
    if (listed) {
        // The list runs bottom to top.
        windows.assign(std::make_reverse_iterator(list.windows + list.windows_len),
                       std::make_reverse_iterator(list.windows));
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    std::uint32_t currentDesktop = 0;
    const bool knowsDesktop =
        xcb_ewmh_get_current_desktop_reply(ewmh, desktopCookie, &currentDesktop, nullptr);
    const std::vector<xcb_atom_t> supported =
        atomsOf(x11.reply<xcb_get_property_reply_t>(supportedCookie, xcb_get_property_reply).get());
    const bool keepsHiddenWindows =
        std::find(supported.begin(), supported.end(), ewmh->_NET_WM_STATE_HIDDEN) != supported.end();
    if (!listed) {
        windows = readManagedWindowsFromTree(x11);
        if (fromWindowTree)
            *fromWindowTree = true;
    }

    const auto property = [&](xcb_window_t window, xcb_atom_t atom) {
        return xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    };
    struct Cookies
    {
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t type, state, desktop, frame, gtkFrame, opacity, transientFor,
            allowedActions;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        cookies.push_back(Cookies{
            xcb_get_geometry(connection, window),
            xcb_translate_coordinates(connection, window, x11.root(), 0, 0),
            xcb_get_window_attributes(connection, window),
            property(window, ewmh->_NET_WM_WINDOW_TYPE),
            property(window, ewmh->_NET_WM_STATE),
            property(window, ewmh->_NET_WM_DESKTOP),
            property(window, ewmh->_NET_FRAME_EXTENTS),
            property(window, gtkExtentsAtom),
            property(window, opacityAtom),
            property(window, XCB_ATOM_WM_TRANSIENT_FOR),
            property(window, ewmh->_NET_WM_ALLOWED_ACTIONS),
        });
    }
    std::vector<X11WindowFacts> facts = readWindowFacts(x11, windows);

    result.reserve(windows.size());
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const Cookies& request = cookies[index];
        using Property = XcbPointer<xcb_get_property_reply_t>;
        const auto geometry = x11.reply<xcb_get_geometry_reply_t>(request.geometry, xcb_get_geometry_reply);
        const auto origin =
            x11.reply<xcb_translate_coordinates_reply_t>(request.origin, xcb_translate_coordinates_reply);
        const auto attributes =
            x11.reply<xcb_get_window_attributes_reply_t>(request.attributes, xcb_get_window_attributes_reply);
        const Property type = x11.reply<xcb_get_property_reply_t>(request.type, xcb_get_property_reply);
        const Property state = x11.reply<xcb_get_property_reply_t>(request.state, xcb_get_property_reply);
        const Property desktop = x11.reply<xcb_get_property_reply_t>(request.desktop, xcb_get_property_reply);
        const Property frame = x11.reply<xcb_get_property_reply_t>(request.frame, xcb_get_property_reply);
        const Property gtkFrame =
            x11.reply<xcb_get_property_reply_t>(request.gtkFrame, xcb_get_property_reply);
        const Property opacity = x11.reply<xcb_get_property_reply_t>(request.opacity, xcb_get_property_reply);
        const Property transientFor =
            x11.reply<xcb_get_property_reply_t>(request.transientFor, xcb_get_property_reply);
        const Property allowedActions =
            x11.reply<xcb_get_property_reply_t>(request.allowedActions, xcb_get_property_reply);
        if (!geometry || !origin || !attributes || index >= facts.size())
            continue; // the window went away meanwhile

        X11StackedWindow entry;
        entry.facts = std::move(facts[index]);
        QRect bounds(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        if (const auto gtk = extentsOf(gtkFrame.get()))
            bounds.adjust(int(gtk->left), int(gtk->top), -int(gtk->right), -int(gtk->bottom));
        if (const auto decorations = extentsOf(frame.get()))
            bounds.adjust(-int(decorations->left), -int(decorations->top), int(decorations->right),
                          int(decorations->bottom));
        entry.bounds = bounds;

        const std::vector<xcb_atom_t> types = atomsOf(type.get());
        bool ordinaryType = false;
        if (types.empty()) {
            ordinaryType = true; // an untyped window is a normal one, or a dialog when transient
        } else {
            const xcb_atom_t first = types.front();
            ordinaryType =
                first == ewmh->_NET_WM_WINDOW_TYPE_NORMAL || first == ewmh->_NET_WM_WINDOW_TYPE_DIALOG;
        }
        const std::optional<std::uint32_t> parent = cardinalOf(transientFor.get());
        entry.isTransient = parent && *parent != XCB_WINDOW_NONE && *parent != x11.root();
        entry.isNormalType =
            types.empty() ? !entry.isTransient : types.front() == ewmh->_NET_WM_WINDOW_TYPE_NORMAL;
        const std::vector<xcb_atom_t> states = atomsOf(state.get());
        const auto hasState = [&](xcb_atom_t atom) {
            return std::find(states.begin(), states.end(), atom) != states.end();
        };
        entry.isAbove = hasState(ewmh->_NET_WM_STATE_ABOVE);
        entry.isModal = hasState(ewmh->_NET_WM_STATE_MODAL);
        entry.skipsTaskbar = hasState(ewmh->_NET_WM_STATE_SKIP_TASKBAR);
        // A window manager that publishes no allowed actions leaves minimising to the program.
        const std::vector<xcb_atom_t> actions = atomsOf(allowedActions.get());
        const bool allowsMinimize =
            !allowedActions || allowedActions->type == XCB_ATOM_NONE ||
            std::find(actions.begin(), actions.end(), ewmh->_NET_WM_ACTION_MINIMIZE) != actions.end();
        entry.canComeBackFromMinimized = keepsHiddenWindows && allowsMinimize;
        const bool hidden =
            std::find(states.begin(), states.end(), ewmh->_NET_WM_STATE_HIDDEN) != states.end();
        entry.isFullscreen =
            std::find(states.begin(), states.end(), ewmh->_NET_WM_STATE_FULLSCREEN) != states.end();
        const std::optional<std::uint32_t> windowDesktop = cardinalOf(desktop.get());
        const bool onCurrentDesktop = !knowsDesktop || !windowDesktop || *windowDesktop == 0xFFFFFFFFu ||
                                      *windowDesktop == currentDesktop;
        entry.isOrdinary =
            ordinaryType && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !hidden && onCurrentDesktop;
        if (const auto value = cardinalOf(opacity.get()))
            entry.opacity = double(*value) / double(0xFFFFFFFFu);
        result.push_back(std::move(entry));
    }
    x11.didWaitForReply();
    return result;
}

} // namespace plumora
