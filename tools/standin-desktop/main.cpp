// Plays a desktop on an X display that has none (Xvfb), so a manual run of the app finds what a
// real session gives it:
//   fablewisp-standin-desktop [--panel 48] [--window 400x300+640+300]... [--move-every 25]
// a bottom panel that reserves its height (_NET_WM_STRUT_PARTIAL), ordinary application windows
// listed in the client lists with frame extents and the active window, optionally moved every
// few seconds, and the window manager's root properties (_NET_SUPPORTING_WM_CHECK,
// _NET_WORKAREA, the desktops). It manages no other client. SIGUSR1 turns the top window into a
// fullscreen one (covering the screen, _NET_WM_STATE_FULLSCREEN) and back again, as a video
// player or a game would. Runs until SIGINT or SIGTERM, then takes its windows and root
// properties away again.

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct StandinGeometry
{
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

struct StandinOptions
{
    int panelHeight = 48;
    std::vector<StandinGeometry> windows;
    int moveEverySeconds = 0;
};

struct StandinWindow
{
    xcb_window_t window = XCB_WINDOW_NONE;
    // The title bar drawn inside the window; the frame extents stay 0, as for a client-side frame.
    xcb_window_t titleBar = XCB_WINDOW_NONE;
    StandinGeometry home;
    std::string title;
    bool fullscreen = false;
};

volatile std::sig_atomic_t standinStopRequested = 0;
volatile std::sig_atomic_t standinFullscreenToggleRequested = 0;

void standinToggleFullscreen(int)
{
    standinFullscreenToggleRequested = 1;
}

void standinRequestStop(int)
{
    standinStopRequested = 1;
}

void standinUsage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--panel HEIGHT] [--window WxH+X+Y]... [--move-every SECONDS]\n"
                 "  --panel 0 shows no panel; without --window one 400x300 window is placed\n"
                 "  right of the middle of the screen\n",
                 program);
}

bool standinParseGeometry(const char* text, StandinGeometry& geometry)
{
    char tail = 0;
    return std::sscanf(text, "%dx%d+%d+%d%c", &geometry.width, &geometry.height, &geometry.x, &geometry.y,
                       &tail) == 4 &&
           geometry.width > 0 && geometry.height > 0;
}

bool standinParseNumber(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || parsed < 0 || parsed > 100000)
        return false;
    value = int(parsed);
    return true;
}

bool standinParseOptions(int argc, char** argv, StandinOptions& options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string name = argv[index];
        if (name == "--help" || name == "-h")
            return false;
        if (index + 1 >= argc)
            return false;
        const char* value = argv[++index];
        if (name == "--panel") {
            if (!standinParseNumber(value, options.panelHeight))
                return false;
        } else if (name == "--move-every") {
            if (!standinParseNumber(value, options.moveEverySeconds))
                return false;
        } else if (name == "--window") {
            StandinGeometry geometry;
            if (!standinParseGeometry(value, geometry))
                return false;
            options.windows.push_back(geometry);
        } else {
            return false;
        }
    }
    return true;
}

class StandinDesktop
{
public:
    StandinDesktop(xcb_connection_t* connection, int screenNumber)
        : m_connection(connection), m_screenNumber(screenNumber)
    {
        m_screen = screenOf(screenNumber);
        xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_connection, &m_ewmh);
        m_ewmhReady = xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr) != 0;
    }

    ~StandinDesktop()
    {
        if (m_ewmhReady)
            xcb_ewmh_connection_wipe(&m_ewmh);
    }

    bool isValid() const { return m_screen && m_ewmhReady; }
    int rootWidth() const { return m_screen->width_in_pixels; }
    int rootHeight() const { return m_screen->height_in_pixels; }

    void publish(const StandinOptions& options)
    {
        const xcb_window_t root = m_screen->root;
        openTitleFont();
        m_check = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_check, root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_ewmh_set_wm_name(&m_ewmh, m_check, std::strlen(wmName), wmName);
        xcb_ewmh_set_supporting_wm_check(&m_ewmh, m_check, m_check);
        xcb_ewmh_set_supporting_wm_check(&m_ewmh, root, m_check);
        xcb_atom_t supported[] = {m_ewmh._NET_SUPPORTED,          m_ewmh._NET_SUPPORTING_WM_CHECK,
                                  m_ewmh._NET_CLIENT_LIST,        m_ewmh._NET_CLIENT_LIST_STACKING,
                                  m_ewmh._NET_ACTIVE_WINDOW,      m_ewmh._NET_WORKAREA,
                                  m_ewmh._NET_NUMBER_OF_DESKTOPS, m_ewmh._NET_CURRENT_DESKTOP,
                                  m_ewmh._NET_FRAME_EXTENTS,      m_ewmh._NET_WM_STRUT_PARTIAL,
                                  m_ewmh._NET_WM_WINDOW_TYPE,     m_ewmh._NET_WM_PID,
                                  m_ewmh._NET_WM_STATE,           m_ewmh._NET_WM_STATE_FULLSCREEN};
        xcb_ewmh_set_supported(&m_ewmh, m_screenNumber, sizeof(supported) / sizeof(supported[0]), supported);
        xcb_ewmh_set_number_of_desktops(&m_ewmh, m_screenNumber, 1);
        xcb_ewmh_set_current_desktop(&m_ewmh, m_screenNumber, 0);

        const int width = rootWidth();
        const int height = rootHeight();
        const int panel = std::min(options.panelHeight, height / 2);
        if (panel > 0)
            createPanel(panel);
        xcb_ewmh_geometry_t workArea{0, 0, std::uint32_t(width), std::uint32_t(height - panel)};
        xcb_ewmh_set_workarea(&m_ewmh, m_screenNumber, 1, &workArea);

        std::vector<StandinGeometry> geometries = options.windows;
        if (geometries.empty())
            geometries.push_back({400, 300, width / 2 + 40, height / 2 - 60});
        int number = 0;
        for (const StandinGeometry& geometry : geometries)
            createApplicationWindow(geometry, "Standin window " + std::to_string(++number));
        publishClientLists();
        xcb_flush(m_connection);
    }

    // Moves every window to its next place: away from home and back again, in turn.
    void moveWindows()
    {
        ++m_moves;
        const int width = rootWidth();
        for (std::size_t index = 0; index < m_windows.size(); ++index) {
            StandinWindow& entry = m_windows[index];
            StandinGeometry target = entry.home;
            if (m_moves % 2 == 1) {
                const int shift = (index % 2 == 0 ? -1 : 1) * std::max(120, width / 5);
                target.x = std::clamp(entry.home.x + shift, 0, std::max(0, width - entry.home.width));
                target.y = std::max(0, entry.home.y - 60);
            }
            const std::uint32_t values[] = {std::uint32_t(target.x), std::uint32_t(target.y)};
            xcb_configure_window(m_connection, entry.window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                 values);
            std::printf("moved %s to %d,%d\n", entry.title.c_str(), target.x, target.y);
        }
        std::fflush(stdout);
        xcb_flush(m_connection);
    }

    // The top window covers the screen as a fullscreen window, or goes back to its place.
    void toggleFullscreen()
    {
        if (m_windows.empty())
            return;
        StandinWindow& top = m_windows.back();
        top.fullscreen = !top.fullscreen;
        const StandinGeometry place =
            top.fullscreen ? StandinGeometry{rootWidth(), rootHeight(), 0, 0} : top.home;
        const std::uint32_t values[] = {std::uint32_t(place.x), std::uint32_t(place.y),
                                        std::uint32_t(place.width), std::uint32_t(place.height)};
        xcb_configure_window(m_connection, top.window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_atom_t state = m_ewmh._NET_WM_STATE_FULLSCREEN;
        xcb_ewmh_set_wm_state(&m_ewmh, top.window, top.fullscreen ? 1 : 0, &state);
        // Listed again, so that whoever follows the client lists looks at the windows anew.
        publishClientLists();
        std::printf("%s %s\n", top.title.c_str(), top.fullscreen ? "fullscreen" : "back in its place");
        std::fflush(stdout);
        xcb_flush(m_connection);
    }

    void handleEvent(const xcb_generic_event_t* event)
    {
        if ((event->response_type & 0x7f) != XCB_EXPOSE)
            return;
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        for (const StandinWindow& entry : m_windows) {
            if (entry.titleBar == expose->window && m_font != XCB_NONE)
                xcb_image_text_8(m_connection, std::uint8_t(std::min<std::size_t>(entry.title.size(), 255)),
                                 entry.titleBar, m_titleGC, 8, 16, entry.title.c_str());
        }
        xcb_flush(m_connection);
    }

    // Takes the windows and the root properties away again.
    void withdraw()
    {
        const xcb_window_t root = m_screen->root;
        for (const xcb_atom_t atom :
             {m_ewmh._NET_SUPPORTING_WM_CHECK, m_ewmh._NET_CLIENT_LIST, m_ewmh._NET_CLIENT_LIST_STACKING,
              m_ewmh._NET_ACTIVE_WINDOW, m_ewmh._NET_WORKAREA, m_ewmh._NET_SUPPORTED})
            xcb_delete_property(m_connection, root, atom);
        for (const StandinWindow& entry : m_windows)
            xcb_destroy_window(m_connection, entry.window);
        if (m_panel != XCB_WINDOW_NONE)
            xcb_destroy_window(m_connection, m_panel);
        xcb_destroy_window(m_connection, m_check);
        xcb_flush(m_connection);
    }

private:
    static constexpr const char* wmName = "fablewisp-standin-desktop";

    xcb_screen_t* screenOf(int number) const
    {
        xcb_screen_iterator_t iterator = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (; iterator.rem; --number, xcb_screen_next(&iterator)) {
            if (number == 0)
                return iterator.data;
        }
        return nullptr;
    }

    void openTitleFont()
    {
        const char* fontName = "fixed";
        m_font = xcb_generate_id(m_connection);
        const xcb_void_cookie_t opened =
            xcb_open_font_checked(m_connection, m_font, std::uint16_t(std::strlen(fontName)), fontName);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, opened)) {
            std::free(error);
            m_font = XCB_NONE;
            return;
        }
        m_titleGC = xcb_generate_id(m_connection);
        const std::uint32_t values[] = {m_screen->white_pixel, 0x303846, m_font};
        xcb_create_gc(m_connection, m_titleGC, m_screen->root,
                      XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, values);
    }

    xcb_window_t createWindow(const StandinGeometry& geometry, std::uint32_t background,
                              std::uint32_t eventMask, xcb_window_t parent)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = {background, eventMask};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, parent, std::int16_t(geometry.x),
                          std::int16_t(geometry.y), std::uint16_t(geometry.width),
                          std::uint16_t(geometry.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        return window;
    }

    void describe(xcb_window_t window, const std::string& title, const char* instance, const char* className,
                  xcb_atom_t type)
    {
        xcb_ewmh_set_wm_name(&m_ewmh, window, std::uint32_t(title.size()), title.c_str());
        xcb_icccm_set_wm_name(m_connection, window, XCB_ATOM_STRING, 8, std::uint32_t(title.size()),
                              title.c_str());
        // WM_CLASS is the instance and the class, each ending in a NUL.
        std::string wmClass = std::string(instance) + '\0' + className + '\0';
        xcb_icccm_set_wm_class(m_connection, window, std::uint32_t(wmClass.size()), wmClass.c_str());
        xcb_ewmh_set_wm_pid(&m_ewmh, window, std::uint32_t(getpid()));
        xcb_ewmh_set_wm_window_type(&m_ewmh, window, 1, &type);
        xcb_ewmh_set_frame_extents(&m_ewmh, window, 0, 0, 0, 0);
        xcb_ewmh_set_wm_desktop(&m_ewmh, window, 0);
    }

    void createPanel(int height)
    {
        const int width = rootWidth();
        m_panel = createWindow({width, height, 0, rootHeight() - height}, 0x2b2f36, 0, m_screen->root);
        describe(m_panel, "Standin panel", "standin-panel", "StandinPanel", m_ewmh._NET_WM_WINDOW_TYPE_DOCK);
        xcb_ewmh_wm_strut_partial_t strut{};
        strut.bottom = std::uint32_t(height);
        strut.bottom_start_x = 0;
        strut.bottom_end_x = std::uint32_t(width - 1);
        xcb_ewmh_set_wm_strut_partial(&m_ewmh, m_panel, strut);
        xcb_ewmh_set_wm_strut(&m_ewmh, m_panel, 0, 0, 0, std::uint32_t(height));
        xcb_map_window(m_connection, m_panel);
        std::printf("panel %dx%d+0+%d\n", width, height, rootHeight() - height);
    }

    void createApplicationWindow(const StandinGeometry& geometry, const std::string& title)
    {
        StandinWindow entry;
        entry.home = geometry;
        entry.title = title;
        entry.window = createWindow(geometry, 0xe9ecef, XCB_EVENT_MASK_STRUCTURE_NOTIFY, m_screen->root);
        describe(entry.window, title, "standin-editor", "StandinEditor", m_ewmh._NET_WM_WINDOW_TYPE_NORMAL);
        entry.titleBar = createWindow({geometry.width, std::min(24, geometry.height), 0, 0}, 0x303846,
                                      XCB_EVENT_MASK_EXPOSURE, entry.window);
        xcb_map_window(m_connection, entry.titleBar);
        xcb_map_window(m_connection, entry.window);
        std::printf("window %dx%d+%d+%d \"%s\"\n", geometry.width, geometry.height, geometry.x, geometry.y,
                    title.c_str());
        m_windows.push_back(entry);
    }

    void publishClientLists()
    {
        std::vector<xcb_window_t> bottomToTop;
        if (m_panel != XCB_WINDOW_NONE)
            bottomToTop.push_back(m_panel);
        for (const StandinWindow& entry : m_windows)
            bottomToTop.push_back(entry.window);
        xcb_ewmh_set_client_list(&m_ewmh, m_screenNumber, std::uint32_t(bottomToTop.size()),
                                 bottomToTop.data());
        xcb_ewmh_set_client_list_stacking(&m_ewmh, m_screenNumber, std::uint32_t(bottomToTop.size()),
                                          bottomToTop.data());
        if (!m_windows.empty())
            xcb_ewmh_set_active_window(&m_ewmh, m_screenNumber, m_windows.back().window);
    }

    xcb_connection_t* m_connection;
    int m_screenNumber;
    xcb_screen_t* m_screen = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    xcb_window_t m_check = XCB_WINDOW_NONE;
    xcb_window_t m_panel = XCB_WINDOW_NONE;
    std::vector<StandinWindow> m_windows;
    xcb_font_t m_font = XCB_NONE;
    xcb_gcontext_t m_titleGC = XCB_NONE;
    int m_moves = 0;
};

} // namespace

int main(int argc, char** argv)
{
    StandinOptions options;
    if (!standinParseOptions(argc, argv, options)) {
        standinUsage(argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X display %s\n", std::getenv("DISPLAY"));
        xcb_disconnect(connection);
        return 1;
    }
    int status = 0;
    {
        StandinDesktop desktop(connection, screenNumber);
        if (!desktop.isValid()) {
            std::fprintf(stderr, "the X display has no usable screen\n");
            status = 1;
        } else {
            std::signal(SIGINT, standinRequestStop);
            std::signal(SIGTERM, standinRequestStop);
            std::signal(SIGUSR1, standinToggleFullscreen);
            desktop.publish(options);
            std::fflush(stdout);
            using StandinClock = std::chrono::steady_clock;
            auto nextMove = StandinClock::now() + std::chrono::seconds(options.moveEverySeconds);
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            while (!standinStopRequested && !xcb_connection_has_error(connection)) {
                int timeout = 250;
                if (options.moveEverySeconds > 0) {
                    const auto left =
                        std::chrono::duration_cast<std::chrono::milliseconds>(nextMove - StandinClock::now());
                    timeout = int(std::clamp<long long>(left.count(), 0, 250));
                }
                poll(&descriptor, 1, timeout);
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                    desktop.handleEvent(event);
                    std::free(event);
                }
                if (standinFullscreenToggleRequested) {
                    standinFullscreenToggleRequested = 0;
                    desktop.toggleFullscreen();
                }
                if (options.moveEverySeconds > 0 && StandinClock::now() >= nextMove) {
                    desktop.moveWindows();
                    nextMove += std::chrono::seconds(options.moveEverySeconds);
                }
            }
            if (!xcb_connection_has_error(connection))
                desktop.withdraw();
        }
    }
    xcb_disconnect(connection);
    return status;
}
