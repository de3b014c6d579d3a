#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace plumora {

// Another program's window as a picture, and minimising it: the one capability that reaches into
// other programs' windows, and only through the window manager. It never moves, resizes or
// restacks a window. A picture is another program's content: callers keep it in memory only
// for as long as they show it, and neither it nor the window's title goes to a log, a report or
// the network. Main thread.
class WindowSnapshotter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~WindowSnapshotter() override = default;

    // Whether other programs' windows can be reached at all (a Wayland session gives no access).
    virtual bool isAvailable() const = 0;
    // The window's own pixels, its decorations included, at `logicalSize`; a null image on any
    // failure (the window went, the server refused).
    virtual QCoro::Task<QImage> snapshot(std::uint32_t windowID, QSizeF logicalSize) = 0;
    // Asks the window manager to minimise exactly this window; true when the request was sent.
    // The restore is left to the desktop's taskbar or window list.
    virtual bool minimize(std::uint32_t windowID) = 0;
};

} // namespace plumora
