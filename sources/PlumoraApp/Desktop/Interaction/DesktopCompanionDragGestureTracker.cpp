#include "PlumoraApp/Desktop/Interaction/DesktopCompanionDragGestureTracker.h"

#include <QLineF>

#include <cmath>
#include <limits>

namespace plumora {

void DesktopCompanionDragGestureTracker::start(const DesktopCompanionDragGestureSample& press)
{
    mouseDownSample = press;
    lastSample = press;
    recentSamples = {press};
    isDragging = false;
}

void DesktopCompanionDragGestureTracker::reset()
{
    mouseDownSample.reset();
    lastSample.reset();
    recentSamples.clear();
    isDragging = false;
}

std::optional<DesktopCompanionDragGestureEvent>
DesktopCompanionDragGestureTracker::drag(const DesktopCompanionDragGestureSample& sample)
{
    if (!mouseDownSample)
        return std::nullopt;
    // Computed before the sample is recorded: it joins the window as its newest member.
    const DesktopCompanionDragState state{sample.point, smoothedVelocity(sample)};
    DesktopCompanionDragGestureEvent event{DesktopCompanionDragGestureEvent::Kind::dragChanged, state};
    if (!isDragging) {
        if (QLineF(mouseDownSample->point, sample.point).length() < dragThreshold) {
            record(sample);
            return std::nullopt;
        }
        isDragging = true;
        event.kind = DesktopCompanionDragGestureEvent::Kind::dragBegan;
    }
    record(sample);
    return event;
}

std::optional<DesktopCompanionDragGestureEvent>
DesktopCompanionDragGestureTracker::release(const DesktopCompanionDragGestureSample& sample, bool allowsTap)
{
    std::optional<DesktopCompanionDragGestureEvent> event;
    if (isDragging)
        event = DesktopCompanionDragGestureEvent{DesktopCompanionDragGestureEvent::Kind::dragEnded,
                                                 {sample.point, smoothedVelocity(sample)}};
    else if (allowsTap)
        event = DesktopCompanionDragGestureEvent{DesktopCompanionDragGestureEvent::Kind::tap, {}};
    reset();
    return event;
}

void DesktopCompanionDragGestureTracker::record(const DesktopCompanionDragGestureSample& sample)
{
    recentSamples.push_back(sample);
    while (recentSamples.size() > recentSampleLimit)
        recentSamples.erase(recentSamples.begin());
    lastSample = sample;
}

std::vector<DesktopCompanionDragGestureSample>
DesktopCompanionDragGestureTracker::velocitySamples(const DesktopCompanionDragGestureSample& sample) const
{
    std::vector<DesktopCompanionDragGestureSample> window;
    for (const DesktopCompanionDragGestureSample& recent : recentSamples)
        if (sample.timestamp - recent.timestamp <= velocityWindowSeconds)
            window.push_back(recent);
    if (!recentSamples.empty() && window.empty())
        window.push_back(recentSamples.back());
    if (window.empty() || !(window.back() == sample))
        window.push_back(sample);
    while (window.size() > recentSampleLimit)
        window.erase(window.begin());
    return window;
}

QPointF
DesktopCompanionDragGestureTracker::smoothedVelocity(const DesktopCompanionDragGestureSample& sample) const
{
    const std::vector<DesktopCompanionDragGestureSample> samples = velocitySamples(sample);
    const std::size_t n = samples.size();
    if (n < 2)
        return {};
    const double newest = samples.back().timestamp;
    double meanT = 0, meanX = 0, meanY = 0;
    for (const DesktopCompanionDragGestureSample& s : samples) {
        meanT += s.timestamp - newest;
        meanX += s.point.x();
        meanY += s.point.y();
    }
    meanT /= double(n);
    meanX /= double(n);
    meanY /= double(n);
    double stt = 0, stx = 0, sty = 0;
    for (const DesktopCompanionDragGestureSample& s : samples) {
        const double dt = s.timestamp - newest - meanT;
        stt += dt * dt;
        stx += dt * (s.point.x() - meanX);
        sty += dt * (s.point.y() - meanY);
    }
    QPointF velocity;
    if (stt > std::numeric_limits<double>::epsilon()) {
        velocity = QPointF(stx / stt, sty / stt);
    } else {
        const DesktopCompanionDragGestureSample& previous = samples[n - 2];
        const double dt = std::max(minimumTwoPointInterval, sample.timestamp - previous.timestamp);
        velocity = (sample.point - previous.point) / dt;
    }
    const double speed = std::hypot(velocity.x(), velocity.y());
    if (speed > maximumSpeed)
        velocity *= maximumSpeed / speed;
    return velocity;
}

} // namespace plumora
