#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace plumora {

class Clock;

// Holds windows of this program where they were placed and in the states they were given, on
// Qt's own X connection. Window managers move a window that asked for its place (weston maps
// it at 32, 32, fluxbox pushes it under its toolbar), drop states when they restart (a new
// fluxbox shows a taskbar entry for it) or take them away as they please. Each such change
// arrives as an event on the window (ConfigureNotify, PropertyNotify on _NET_WM_STATE,
// ReparentNotify into a new window manager's frame, UnmapNotify); a check posted from the event
// asks the server where the window is and what it carries, and asks for the place and the
// states again, to drop a demand for attention it was given, and to show the window again when
// the window manager hid it. A window manager that undoes the same request three times running
// is left alone, and that is logged once per window and request; one that keeps the window off
// its place is bypassed: the window is mapped again past it (override-redirect), where it lands
// as placed. A move the window manager neither makes nor answers within a while (weston ignores
// it silently) counts as undone.
class X11PlacementKeeper final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Without a clock a real one is kept.
    explicit X11PlacementKeeper(Clock* clock, QObject* parent = nullptr);
    ~X11PlacementKeeper() override;

    // `frame` in Qt's global coordinates; called again with each new frame.
    void hold(QWindow& window, const QRect& frame);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

    // Requests the window manager undid before giving up on them.
    static constexpr int refusalLimit = 3;
    // How long a window manager may take over a move before the window is looked at again: long
    // enough that a busy machine's window manager, slow but willing, is never taken for one that
    // refuses (three refusals send the window past it).
    static constexpr std::chrono::milliseconds moveAnswerWait{1000};

private:
    struct Held
    {
        QPointer<QWindow> window;
        QRect frame;
        int movedBack = 0;
        int statesAskedAgain = 0;
        bool checkPosted = false;
        bool gaveUpOnFrame = false;
        bool gaveUpOnStates = false;
        std::uint64_t moveCheck = 0; // the clock's timer
    };

    void postCheck(std::uint32_t windowId, bool anew);
    void check(std::uint32_t windowId);
    void keepFrame(std::uint32_t windowId, Held& held);
    void keepStates(std::uint32_t windowId, Held& held);
    void placePastWindowManager(QWindow& window, const QRect& frame);
    // The states the window should carry that the window manager offers.
    std::vector<std::uint32_t> wantedStates(const QWindow& window) const;

    std::unique_ptr<Clock> m_ownClock;
    Clock& m_clock;
    std::map<std::uint32_t, Held> m_held;
    std::uint32_t m_stateAtom = 0;
};

} // namespace plumora
