#pragma once

#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class AccessibleActiveFrameReader;
struct AccessibleActiveFrame;
class DesktopFileIndex;
class X11Connection;
struct X11WindowFacts;

// The frontmost and running applications from the window manager's EWMH properties: the active
// window and the client list on the root window, each window named through its WM_CLASS (or
// GTK application id) and the installed .desktop files. This program's own windows are passed
// over: while one of them has the focus, the window the person left is still the frontmost.
// Where the X server names no known application (a native Wayland client is in front, which
// the X server does not see), the accessibility bus's active frame, when there is a reader,
// names it.
class DesktopApplicationMonitor final : public ApplicationMonitor
{
    Q_OBJECT

public:
    DesktopApplicationMonitor(std::shared_ptr<X11Connection> x11,
                              std::shared_ptr<const DesktopFileIndex> index, QObject* parent = nullptr);
    DesktopApplicationMonitor(std::shared_ptr<X11Connection> x11,
                              std::shared_ptr<const DesktopFileIndex> index,
                              std::unique_ptr<AccessibleActiveFrameReader> frames, QObject* parent = nullptr);
    ~DesktopApplicationMonitor() override;

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications() const override;

private:
    void handleEvent(const void* event);
    enum class Refresh { frontmost = 1, running = 2 };
    // Bursts of property changes (a window manager rewriting its client list) are read once.
    void scheduleRefresh(Refresh what);
    void refreshFrontmost();
    void refreshRunning();
    // None for no window or one that is gone.
    std::optional<X11WindowFacts> readFacts(std::uint32_t window) const;
    RunningApplication describe(const X11WindowFacts& facts) const;
    RunningApplication describe(const AccessibleActiveFrame& frame) const;
    // The X server's reading, or the accessibility bus's where the X server names nothing known.
    void publishFrontmost();

    std::shared_ptr<X11Connection> m_x11;
    std::shared_ptr<const DesktopFileIndex> m_index;
    std::uint32_t m_activeWindow = 0;
    int m_pendingRefresh = 0;
    std::unique_ptr<AccessibleActiveFrameReader> m_frames;
    std::optional<RunningApplication> m_windowFrontmost;
    // The last application the accessibility bus named, kept while this program has the focus.
    std::optional<RunningApplication> m_accessibleFrontmost;
    bool m_ownWindowActive = false;
    std::optional<RunningApplication> m_frontmost;
    QList<RunningApplication> m_running;
};

} // namespace plumora
