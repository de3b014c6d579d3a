#pragma once

#include "PlumoraPlatformKit/Capture/WindowSnapshotter.h"

#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace plumora {

class X11Connection;

// Window pictures and minimising over the X server. A picture is taken on a worker thread over
// a connection of its own: with a compositing manager the window's own pixmap (XComposite), so
// covering windows do not show; without one, the screen over the window's frame. Minimising
// sends the ICCCM WM_CHANGE_STATE (IconicState) request for that one window and then watches
// it for a second: a window the window manager unmapped without making it iconic or hidden
// would be lost to the user, so it is mapped again at once; a request the window manager
// ignores leaves the window as it was.
class DesktopWindowSnapshotter final : public WindowSnapshotter
{
    Q_OBJECT

public:
    // `x11` is this capability's own connection (it selects events on the minimised window);
    // `displayName` is the display the pictures are taken from, empty for $DISPLAY;
    // `waylandSession` gives no access to other windows.
    DesktopWindowSnapshotter(std::shared_ptr<X11Connection> x11, QString displayName, bool waylandSession,
                             QObject* parent = nullptr);
    ~DesktopWindowSnapshotter() override;

    bool isAvailable() const override;
    QCoro::Task<QImage> snapshot(std::uint32_t windowID, QSizeF logicalSize) override;
    bool minimize(std::uint32_t windowID) override;

    // How long a minimised window is watched for the window manager's answer.
    static constexpr int minimizeWatchMilliseconds = 1000;
    // After an unmap, how long the window manager has to mark the window iconic or hidden.
    static constexpr int unmapGraceMilliseconds = 150;

signals:
    // The watch over a minimised window ended; `iconic` when the window manager made it iconic
    // or hidden, `remapped` when it had to be mapped again.
    void minimizeSettled(std::uint32_t windowID, bool iconic, bool remapped);

private:
    struct Watch
    {
        std::uint32_t window = 0;
        bool unmapped = false;
    };
    void handleEvent(const void* event);
    bool iconicOrHidden(std::uint32_t window);
    bool isUnmapped(std::uint32_t window);
    void checkUnmapped();
    void endWatch(bool iconic, bool remapped);

    std::shared_ptr<X11Connection> m_x11;
    QString m_displayName;
    bool m_waylandSession = false;
    std::optional<Watch> m_watch;
    QTimer m_watchEnd;
    QTimer m_unmapGrace;
};

} // namespace plumora
