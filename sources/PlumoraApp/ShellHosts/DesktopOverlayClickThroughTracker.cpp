#include "PlumoraApp/ShellHosts/DesktopOverlayClickThroughTracker.h"

#include "PlumoraApp/ShellHosts/OverlayInput.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"

#include <QQuickWindow>

namespace plumora {

DesktopOverlayClickThroughTracker::DesktopOverlayClickThroughTracker(Parts parts, QObject* parent)
    : QObject(parent), m_pointer(parts.pointer), m_timer(parts.clock)
{
    connect(&m_pointer, &PointerSource::moved, this, &DesktopOverlayClickThroughTracker::pointerMoved);
}

DesktopOverlayClickThroughTracker::~DesktopOverlayClickThroughTracker() = default;

void DesktopOverlayClickThroughTracker::attach(QQuickWindow* window)
{
    setActive(false);
    if (m_window && m_window != window)
        if (OverlayInputSurfaces* surfaces = OverlayInputSurfaces::of(m_window))
            surfaces->setAcceptingCompanionRegion(nullptr);
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    // The figure may walk or turn under a resting pointer: each frame the window draws is read
    // as well, so the region under the pointer follows the figure and not only the pointer.
    if (m_window)
        connect(m_window, &QQuickWindow::afterAnimating, this,
                &DesktopOverlayClickThroughTracker::shapeMayHaveMoved);
    // A silhouette can change with no frame drawn (the whole frame takes clicks while a tile is
    // dragged, the figure stops taking presses): read then too, or a resting pointer stays
    // outside the shape it now lies on.
    if (m_surfaces)
        disconnect(m_surfaces, nullptr, this, nullptr);
    m_surfaces = OverlayInputSurfaces::of(m_window);
    if (m_surfaces) {
        connect(m_surfaces, &OverlayInputSurfaces::shapeChanged, this,
                &DesktopOverlayClickThroughTracker::shapeMayHaveMoved);
        connect(m_surfaces, &OverlayInputSurfaces::companionRegionMoved, this,
                &DesktopOverlayClickThroughTracker::regionMoved);
    }
    setActive(true);
}

void DesktopOverlayClickThroughTracker::setActive(bool active)
{
    if (active == m_active || !m_window)
        return;
    m_active = active;
    if (!active) {
        m_timer.stop();
        return;
    }
    if (m_pointer.reportsMotion()) {
        // The region follows the pointer from where it is now; a resting pointer costs nothing.
        evaluate();
        return;
    }
    // The first poll comes one interval later.
    m_timer.startRepeating(seconds(interval), [this] { evaluate(); });
}

void DesktopOverlayClickThroughTracker::pointerMoved()
{
    // Each move at once: the region must be written before the click that follows it, and a
    // move read a tick later (later still while a frame is drawn) let a quick click fall through.
    // Only a move onto or off a shaped region writes anything.
    if (m_active)
        evaluate();
}

void DesktopOverlayClickThroughTracker::shapeMayHaveMoved()
{
    // The polling timer reads the pointer anyway, within a tick.
    if (m_active && !m_timer.isActive())
        evaluate();
}

void DesktopOverlayClickThroughTracker::regionMoved()
{
    if (!m_active || m_timer.isActive() || !m_window || !m_surfaces)
        return;
    // A walking figure comes onto a resting pointer only once its rectangle reaches it: until
    // then nothing takes the pointer, and no step needs the silhouette asked.
    if (!m_surfaces->acceptingCompanionRegion() && !m_surfaces->companionRegionsReach(pointerInWindow()))
        return;
    evaluate();
}

QPointF DesktopOverlayClickThroughTracker::pointerInWindow() const
{
    return m_pointer.location() - QPointF(m_window->position());
}

void DesktopOverlayClickThroughTracker::evaluate()
{
    // The surfaces found when the window was attached: read on each frame the window draws, so
    // not looked up among the window's children again.
    OverlayInputSurfaces* surfaces = m_surfaces;
    if (!m_window || !surfaces)
        return;
    const QPointF global = m_pointer.location();
    QQuickItem* region = nullptr;
    if (m_window->isVisible() && m_window->geometry().contains(global.toPoint()))
        region = surfaces->companionRegionAt(global - QPointF(m_window->position()));
    surfaces->setAcceptingCompanionRegion(region);
}

} // namespace plumora
