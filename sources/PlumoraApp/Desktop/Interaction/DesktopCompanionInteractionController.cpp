#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionController.h"

#include "PlumoraAppSupport/Clock.h"

#include <QLineF>

#include <algorithm>

namespace plumora {

DesktopCompanionInteractionController::DesktopCompanionInteractionController(Parts parts)
    : m_clock(parts.clock), m_host(parts.host), m_recoveryTimer(parts.clock)
{
}

double DesktopCompanionInteractionController::timestamp() const
{
    return toSeconds(m_clock.monotonicNow());
}

double DesktopCompanionInteractionController::eventTimestamp(std::optional<quint64> eventMilliseconds)
{
    const double now = timestamp();
    if (!eventMilliseconds || *eventMilliseconds == 0 || !m_eventClockOffset)
        return now;
    return std::min(now, double(*eventMilliseconds) / 1000.0 + *m_eventClockOffset);
}

void DesktopCompanionInteractionController::mouseDown(const QPointF& stagePoint,
                                                      std::optional<quint64> eventMilliseconds)
{
    cancelInterruptedGestureIfNeeded(true);
    m_eventClockOffset.reset();
    if (eventMilliseconds && *eventMilliseconds != 0)
        m_eventClockOffset = timestamp() - double(*eventMilliseconds) / 1000.0;
    m_tracker.start({stagePoint, timestamp()});
    noteEventArrived();
    if (!m_recoveryTimer.isActive())
        m_recoveryTimer.startRepeating(seconds(trackingInterval), [this] {
            processTrackingTick(timestamp(), m_host.readGlobalPointer());
        });
}

void DesktopCompanionInteractionController::noteEventArrived()
{
    m_lastEventArrival = timestamp();
    m_releaseFoundByTick = false;
}

void DesktopCompanionInteractionController::mouseDragged(const QPointF& stagePoint,
                                                         std::optional<quint64> eventMilliseconds)
{
    if (!gesturePending())
        return;
    noteEventArrived();
    continueWith({stagePoint, eventTimestamp(eventMilliseconds)});
}

void DesktopCompanionInteractionController::mouseUp(const QPointF& stagePoint,
                                                    std::optional<quint64> eventMilliseconds)
{
    if (gesturePending()) {
        const bool allowsTap =
            !m_tracker.isDragging && QLineF(m_tracker.mouseDownSample->point, stagePoint).length() <= tapSlop;
        handle(m_tracker.release({stagePoint, eventTimestamp(eventMilliseconds)}, allowsTap));
    }
    teardownGestureTrackingIfNeeded();
}

void DesktopCompanionInteractionController::rightMouseUp()
{
    m_host.companionSecondaryTapped();
}

void DesktopCompanionInteractionController::cancelGesture()
{
    cancelInterruptedGestureIfNeeded(false);
}

void DesktopCompanionInteractionController::processTrackingTick(double timestamp,
                                                                const PointerReading& reading)
{
    if (!gesturePending()) {
        m_recoveryTimer.stop();
        return;
    }
    // The press's events are still arriving, and may not have caught up with the reading.
    if (timestamp - m_lastEventArrival < deliveryAllowance)
        return;
    const QPointF point =
        reading.stagePoint.value_or(m_tracker.lastSample ? m_tracker.lastSample->point : QPointF());
    const DesktopCompanionDragGestureSample sample{point, timestamp};
    if (reading.primaryButtonDown) {
        m_releaseFoundByTick = false;
        continueWith(sample);
        return;
    }
    // A release on its way is delivered in the event loop's next pass: only one that two ticks in
    // a row find up, with nothing delivered between them, is lost.
    if (!m_releaseFoundByTick) {
        m_releaseFoundByTick = true;
        return;
    }
    endWithLostRelease(sample);
}

void DesktopCompanionInteractionController::endWithLostRelease(
    const DesktopCompanionDragGestureSample& sample)
{
    if (m_tracker.isDragging) {
        const DesktopCompanionDragState state{sample.point, m_tracker.smoothedVelocity(sample)};
        m_tracker.reset();
        m_host.companionDragEnded(state);
    } else {
        m_tracker.reset();
    }
    teardownGestureTrackingIfNeeded();
}

void DesktopCompanionInteractionController::continueWith(const DesktopCompanionDragGestureSample& sample)
{
    if (m_tracker.lastSample && QLineF(m_tracker.lastSample->point, sample.point).length() <= jitterFilter)
        return;
    handle(m_tracker.drag(sample));
}

void DesktopCompanionInteractionController::cancelInterruptedGestureIfNeeded(bool replacedByNewMouseDown)
{
    if (!gesturePending()) {
        m_recoveryTimer.stop();
        return;
    }
    const bool wasDragging = m_tracker.isDragging;
    m_tracker.reset();
    if (wasDragging) {
        if (replacedByNewMouseDown)
            m_host.companionDragReplaced();
        else
            m_host.companionDragCancelled();
    }
    teardownGestureTrackingIfNeeded();
}

void DesktopCompanionInteractionController::handle(
    const std::optional<DesktopCompanionDragGestureEvent>& event)
{
    if (!event)
        return;
    using Kind = DesktopCompanionDragGestureEvent::Kind;
    switch (event->kind) {
    case Kind::dragBegan:
        m_host.companionDragBegan(event->state);
        return;
    case Kind::dragChanged:
        m_host.companionDragChanged(event->state);
        return;
    case Kind::dragEnded:
        m_host.companionDragEnded(event->state);
        return;
    case Kind::tap:
        m_host.companionTapped();
        return;
    }
}

void DesktopCompanionInteractionController::teardownGestureTrackingIfNeeded()
{
    if (!gesturePending())
        m_recoveryTimer.stop();
}

} // namespace plumora
