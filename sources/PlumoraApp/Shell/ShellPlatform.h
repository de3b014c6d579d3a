#pragma once

class QScreen;
class QWindow;

namespace plumora {

// What the shell needs of the window system beyond Qt. Production uses DesktopShellPlatform;
// tests a fake.
class ShellPlatform
{
public:
    virtual ~ShellPlatform() = default;

    // Whether transparent windows on `screen` show what is below them. Without a compositing
    // manager an X11 window's transparent pixels come out black.
    virtual bool isCompositingActive(const QScreen& screen) const = 0;

    // Asks the window manager to leave `window` out of the taskbar and the pager. Call each time
    // before the window is shown: window managers drop the request when a window is hidden.
    virtual void keepOffTaskbarAndPager(QWindow& window) const = 0;
};

} // namespace plumora
