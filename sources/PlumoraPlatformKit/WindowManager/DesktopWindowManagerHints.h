#pragma once

#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

namespace plumora {

// The window system the application runs on. On X11 it reads and sets the EWMH properties
// itself; on other platforms (Wayland compositors, offscreen) transparency always works and the
// window flags say enough. It works on Qt's own connection, so its requests reach the server
// after Qt's for the same window.
class DesktopWindowManagerHints final : public WindowManagerHints
{
    Q_OBJECT

public:
    using WindowManagerHints::WindowManagerHints;

    bool isCompositingActive(const QString& screenName) const override;
    void keepOffTaskbarAndPager(QWindow& window) const override;
    void keepOnAllWorkspaces(QWindow& window) const override;
    void setInputRegion(QWindow& window, const std::optional<QRegion>& region) const override;
    void restack(QWindow& window, const QWindow& sibling, WindowStackOrder order) const override;
};

} // namespace plumora
