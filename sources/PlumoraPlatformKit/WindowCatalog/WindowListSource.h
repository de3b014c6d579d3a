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
