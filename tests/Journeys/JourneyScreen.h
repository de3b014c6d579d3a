#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegion>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

namespace plumora::testing {

// One window on the display as a person sees it: where it is on the screen, and whether it is
// mapped there.
struct ScreenWindow
{
    xcb_window_t id = XCB_WINDOW_NONE;
    QByteArray name;
    QByteArray instance;  // WM_CLASS's first part
    QByteArray className; // and its second
    QRect geometry;       // in screen coordinates
    bool viewable = false;
};

// What the journeys look at on the virtual display: its windows (however deep the window
// manager's frames put them) and its pixels. Its own X connection; every call asks the server.
class JourneyScreen
{
public:
    explicit JourneyScreen(const QString& displayName);
    ~JourneyScreen();
    JourneyScreen(const JourneyScreen&) = delete;
    JourneyScreen& operator=(const JourneyScreen&) = delete;

    bool isValid() const { return m_connection != nullptr; }
    QSize size() const;

    bool hasWindowManager();
    // The names of the states in the window's _NET_WM_STATE.
    std::vector<QByteArray> windowStates(xcb_window_t window);
    bool selectionOwned(const char* selection);

    // Every window below the root named `name` (_NET_WM_NAME, else WM_NAME).
    std::vector<ScreenWindow> windowsNamed(const QByteArray& name);
    // Every window below the root of the program with WM_CLASS `instance`.
    std::vector<ScreenWindow> windowsOf(const QByteArray& instance);
    // The viewable one of those named `name` with the largest area.
    std::optional<ScreenWindow> largestViewable(const QByteArray& name);
    // The window manager's frame around `window`: the child of the root it lies in (`window`
    // itself when nothing frames it).
    ScreenWindow frameOf(const ScreenWindow& window);
    // The window an XEmbed tray host holds for the icon of the program with WM_CLASS `instance`.
    std::optional<ScreenWindow> trayIcon(const QByteArray& instance);

    // The screen as composited, whole or in part.
    QImage grab(QRect area = {});
    // What `window` itself holds, as its program last drew it: under a compositing manager each
    // window keeps its own pixels, which the composited screen may show late or not at all.
    QImage grabWindow(const ScreenWindow& window);
    // Under a Wayland compositor the X root holds nothing of what shows: the screen is read
    // through the compositor's screen copy instead (grim, with `environment` naming the
    // compositor's socket).
    void grabThroughCompositor(const QProcessEnvironment& environment) { m_compositorGrab = environment; }
    // Where a press reaches `window`, in screen coordinates: its SHAPE input region, within the
    // input regions of the window manager's frames it lies in.
    std::vector<QRect> inputShape(const ScreenWindow& window);
    // The opacity `window` asks the compositor for (_NET_WM_WINDOW_OPACITY), 1 when it asks none.
    double opacity(const ScreenWindow& window);
    // The window the window manager gave the keyboard (_NET_ACTIVE_WINDOW); none when none.
    xcb_window_t activeWindow();
    // The window the X server sends the keys to (the input focus), whatever the window manager
    // says; none when none.
    xcb_window_t keyboardFocus();
    // Another program holds the keyboard or the pointer (an active grab, as a system prompt
    // takes them): a person's keys and clicks go to it alone. Asked by grabbing both for a moment.
    bool inputHeldByAnotherProgram();
    // The text the CLIPBOARD selection's owner hands out as UTF-8; empty when nobody owns it or
    // the owner does not answer within two seconds.
    QString clipboardText();
    // What the owner hands out in the form `target` names ("image/png", "text/uri-list"); empty
    // as above.
    QByteArray clipboardData(const char* target);

private:
    void collect(xcb_window_t window, std::vector<ScreenWindow>& into, int depth);
    ScreenWindow describe(xcb_window_t window);
    // The window `window` lies in, unless that is the root (or the server does not say).
    std::optional<xcb_window_t> enclosingWindow(xcb_window_t window);
    // `window`'s own SHAPE input region, its top left corner at `origin`.
    QRegion ownInputShape(xcb_window_t window, QPoint origin);
    QByteArray textProperty(xcb_window_t window, xcb_atom_t property);
    xcb_atom_t atom(const char* name);

    QImage grabFromCompositor(QRect area);

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::optional<QProcessEnvironment> m_compositorGrab;
};

// The pixels of `now` that differ from `before` (the same area without the companion) by more
// than a faint shade, outside `covered`.
int changedPixels(const QImage& before, const QImage& now, const std::vector<QRect>& covered = {});
// One pixel of those: it differs from what was there by more than a faint shade.
bool pixelChanged(QRgb before, QRgb now);
// Words or a mark are drawn there: the pixels far from the colour at the image's top-left.
int inkPixels(const QImage& image);
// The pixels of `image` whose colour is `wanted`.
int pixelsWhere(const QImage& image, const std::function<bool(QColor)>& wanted);

} // namespace plumora::testing
