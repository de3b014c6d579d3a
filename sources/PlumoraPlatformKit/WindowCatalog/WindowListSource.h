#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

namespace plumora {

// One window of other programs as the window list shows it.
struct WindowListEntry
{
    std::uint32_t windowID = 0;
    // 0 when the window does not say.
    std::int32_t ownerProcessID = 0;
    // The desktop-file id, or empty.
    QString ownerBundleIdentifier;
    // The application's name, or empty.
    QString ownerApplicationName;
    // May be empty.
    QString title;
    // With decorations, in Qt's global coordinates.
    QRectF frame;
    // A normal or dialog window, shown on the current desktop (not a panel, dock, menu or a
    // minimised window).
    bool isOrdinary = true;
    // Shown full screen by the window manager (a video, a game, a presentation).
    bool isFullscreen = false;
    double opacity = 1.0;

    // What the window manager says about the window beyond its kind, read before anything of ours
    // touches another program's window.
    // Typed as a normal window (_NET_WM_WINDOW_TYPE_NORMAL), or untyped and not transient.
    bool isNormalType = true;
    // Kept above the others (_NET_WM_STATE_ABOVE).
    bool isAbove = false;
    // Modal for another window (_NET_WM_STATE_MODAL).
    bool isModal = false;
    // Transient for another window (WM_TRANSIENT_FOR): a dialog that belongs to its parent.
    bool isTransient = false;
    // Kept off the taskbar (_NET_WM_STATE_SKIP_TASKBAR).
    bool skipsTaskbar = false;
    // Once minimised, the window manager gives it back from the taskbar or window list: it keeps
    // minimised windows as hidden (_NET_WM_STATE_HIDDEN in _NET_SUPPORTED) and allows this window
    // to be minimised (_NET_WM_ACTION_MINIMIZE, where it publishes the allowed actions).
    bool canComeBackFromMinimized = true;

    bool operator==(const WindowListEntry&) const = default;
};

// The other programs' windows, front to back. Main thread.
class WindowListSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~WindowListSource() override = default;

    virtual std::vector<WindowListEntry> windows() const = 0;
    // Safe from any thread: the list as last published.
    virtual std::vector<WindowListEntry> publishedWindows() const = 0;

signals:
    // A window appeared, went, moved, restacked or changed its title or kind.
    void windowsChanged();
};

} // namespace plumora
