#pragma once

#include "PlumoraApp/Shell/ShellPlatform.h"

namespace plumora {

// The window system the application runs on. On X11 it reads and sets the EWMH properties
// itself; on other platforms (Wayland compositors, offscreen) transparency always works and the
// window flags say enough.
class DesktopShellPlatform final : public ShellPlatform
{
public:
    bool isCompositingActive(const QScreen& screen) const override;
    void keepOffTaskbarAndPager(QWindow& window) const override;
};

} // namespace plumora
