#pragma once

#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// The window system the application runs on. On X11 it reads and sets the EWMH properties
// itself; on other platforms (Wayland compositors, offscreen) transparency always works and the
// window flags say enough. It works on Qt's own connection, so its requests reach the server
// after Qt's for the same window.
//
// A reparenting window manager puts each window into a frame of its own, and the frame takes
// clicks over its whole rectangle whatever the window's input shape says. So the input region
// is written on the frames around the window too, again each time the window is put into a new
// frame (as it is on every show).
class Clock;
class X11PlacementKeeper;

class DesktopWindowManagerHints final : public WindowManagerHints
{
    Q_OBJECT

public:
    explicit DesktopWindowManagerHints(QObject* parent = nullptr);
    // `clock` times how long a window manager may take to answer a move; without one a real
    // clock is kept.
    explicit DesktopWindowManagerHints(Clock* clock, QObject* parent = nullptr);
    ~DesktopWindowManagerHints() override;

    bool isCompositingActive(const QString& screenName) const override;
    void keepOffTaskbarAndPager(QWindow& window) const override;
    void keepOnAllWorkspaces(QWindow& window) const override;
    void keepShownBesideOtherPrograms(QWindow& window) const override;
    void setInputRegion(QWindow& window, const std::optional<QRegion>& region) const override;
    // Over the panels, the window is of the dock type first: xfwm4 and openbox place such
    // windows where they ask, and they still take the focus when asked for it.
    void placeOverPanels(QWindow& window, bool overPanels) const override;
    void restack(QWindow& window, const QWindow& sibling, WindowStackOrder order) const override;
    void holdPlacement(QWindow& window, const QRect& frame) const override;
    bool keepsWindowsAbove() const override;
    std::optional<std::uint32_t> activeWindow() const override;
    void activateWindow(std::uint32_t window, const QWindow& current) const override;
    void takeInputFocus(QWindow& window) const override;

private:
    class FrameWatcher;
    struct Rectangle
    {
        std::int16_t x;
        std::int16_t y;
        std::uint16_t width;
        std::uint16_t height;
    };
    // nullopt: the window's own shape.
    using InputShape = std::optional<std::vector<Rectangle>>;

    void shapeFrames(std::uint32_t window) const;
    // Writes the window's input shape on `frame` again when the window manager changed it.
    void restoreFrameShape(std::uint32_t frame, std::uint32_t window) const;

    // The input shapes written, by X window id, for the frames a window manager adds later.
    mutable std::map<std::uint32_t, InputShape> m_inputShapes;
    // Frame window id to the id of the window inside it.
    mutable std::map<std::uint32_t, std::uint32_t> m_frames;
    mutable std::unique_ptr<FrameWatcher> m_frameWatcher;
    Clock* m_clock = nullptr;
    mutable std::unique_ptr<X11PlacementKeeper> m_placementKeeper;
};

} // namespace plumora
