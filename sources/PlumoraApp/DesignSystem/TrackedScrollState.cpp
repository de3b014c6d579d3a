#include "PlumoraApp/DesignSystem/TrackedScrollState.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

TrackedScrollState::TrackedScrollState(QObject* parent) : QObject(parent) {}

TrackedScrollState::~TrackedScrollState() = default;

void TrackedScrollState::setClock(PlumoraViewClock* clock)
{
    if (m_clock == clock)
        return;
    m_fadeOut.reset();
    m_clock = clock;
    Q_EMIT clockChanged();
}

void TrackedScrollState::setHeight(double height)
{
    if (published::assignValue(m_geometry.height, height))
        Q_EMIT geometryChanged();
}

void TrackedScrollState::observe(double offset, double contentHeight, double viewportHeight)
{
    const Observed next{offset, contentHeight, viewportHeight};
    if (m_lastObserved == next)
        return;
    const auto previous = m_lastObserved;
    m_lastObserved = next;

    m_geometry.contentSize = contentHeight;
    m_geometry.viewportSize = viewportHeight;
    m_geometry.scrollFraction = TrackedScrollGeometry::fraction(offset, contentHeight, viewportHeight);
    Q_EMIT geometryChanged();

    // A change of sizes alone does not show the thumb; the first report is no scroll either.
    if (previous && previous->offset != offset)
        revealThumb(false);
}

void TrackedScrollState::setHovering(bool hovering)
{
    if (!published::assignValue(m_hovering, hovering))
        return;
    Q_EMIT hoveringChanged();
    if (hovering)
        revealThumb(true);
    else
        scheduleThumbHide();
}

void TrackedScrollState::revealThumb(bool persistent)
{
    setThumbVisible(true);
    m_fadeOut.reset();
    if (!persistent)
        scheduleThumbHide();
}

void TrackedScrollState::scheduleThumbHide()
{
    m_fadeOut.reset();
    if (!m_clock)
        return;
    m_fadeOut = std::make_unique<ClockTimer>(m_clock->clock());
    m_fadeOut->start(plumora::seconds(hideDelay), [this] {
        if (!m_hovering)
            setThumbVisible(false);
    });
}

void TrackedScrollState::setThumbVisible(bool visible)
{
    if (published::assignValue(m_thumbVisible, visible))
        Q_EMIT thumbVisibleChanged();
}

} // namespace plumora
