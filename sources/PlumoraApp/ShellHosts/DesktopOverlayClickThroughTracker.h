#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace plumora {

class OverlayInputSurfaces;
class PointerSource;

// Lets clicks on the companion's silhouette reach the overlay and everything around it pass
// through. The input region can only hold rectangles that are written ahead of a click, so at
// each move the platform reports (polling 30 times a second where it reports none) the tracker
// reads the pointer and, while it lies on a shaped region of the
// overlay (`OverlayCompanionRegion`), lets that region's rectangle join the window's input
// region; off it, the rectangle leaves again and the click reaches the window below. Every frame
// the window draws is read too, and every step of a figure walking away from its held items, so
// a figure that walks under a resting pointer takes its clicks at once, and so is every change of
// a shaped region's answer. A held button changes nothing: the window
// server's implicit grab keeps our own drags, and taking the pointer during another program's drag would make
// the overlay its drop target. Main thread.
class DesktopOverlayClickThroughTracker : public QObject
{
    Q_OBJECT

public:
    static constexpr double interval = 1.0 / 30;

    struct Parts
    {
        Clock& clock;
        const PointerSource& pointer;
    };

    explicit DesktopOverlayClickThroughTracker(Parts parts, QObject* parent = nullptr);
    ~DesktopOverlayClickThroughTracker() override;

    // Hands back the previous window's region untouched by us and starts polling `window`.
    void attach(QQuickWindow* window);
    // Off keeps the region as it was last written.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // One poll.
    void evaluate();
    // Whether the tracker's timer runs: always where moves are not reported, never elsewhere.
    bool isPolling() const { return m_timer.isActive(); }

private:
    void pointerMoved();
    void shapeMayHaveMoved();
    void regionMoved();
    QPointF pointerInWindow() const;

    const PointerSource& m_pointer;
    QPointer<QQuickWindow> m_window;
    QPointer<OverlayInputSurfaces> m_surfaces;
    bool m_active = false;
    ClockTimer m_timer;
};

} // namespace plumora
