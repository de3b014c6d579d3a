#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QPointF>

#include <optional>
#include <variant>
#include <vector>

namespace plumora {

// One pointer sample of a press: stage points (y down) and seconds on the monotonic clock.
struct DesktopCompanionDragGestureSample
{
    QPointF point;
    double timestamp = 0;

    bool operator==(const DesktopCompanionDragGestureSample&) const = default;
};

// What a press turned into.
struct DesktopCompanionDragGestureEvent
{
    enum class Kind { dragBegan, dragChanged, dragEnded, tap };

    Kind kind = Kind::tap;
    // Unused for a tap.
    DesktopCompanionDragState state;

    bool operator==(const DesktopCompanionDragGestureEvent&) const = default;
};

// The state machine of one press on the figure: it becomes a drag once a sample lies the
// threshold away from the press point, and a release tells a tap from nothing and estimates the
// release velocity a throw starts from (a least-squares slope over the last 80 ms, at most four
// samples, clamped to 2400 points per second). A plain value: no timers, no platform.
struct DesktopCompanionDragGestureTracker
{
    static constexpr double defaultDragThreshold = 4;
    static constexpr std::size_t recentSampleLimit = 4;
    static constexpr double velocityWindowSeconds = 0.08;
    static constexpr double minimumTwoPointInterval = 0.016;
    static constexpr double maximumSpeed = 2400;

    double dragThreshold = defaultDragThreshold;
    // None: no press (idle).
    std::optional<DesktopCompanionDragGestureSample> mouseDownSample;
    std::optional<DesktopCompanionDragGestureSample> lastSample;
    // Oldest first.
    std::vector<DesktopCompanionDragGestureSample> recentSamples;
    bool isDragging = false;

    void start(const DesktopCompanionDragGestureSample& press);
    void reset();

    // A sample of the held press: no event, or exactly one.
    std::optional<DesktopCompanionDragGestureEvent> drag(const DesktopCompanionDragGestureSample& sample);
    // Ends the press: a drag ends with its release velocity, a press that may tap taps.
    std::optional<DesktopCompanionDragGestureEvent> release(const DesktopCompanionDragGestureSample& sample,
                                                            bool allowsTap);

    // Points per second toward `sample` over the samples gathered so far.
    QPointF smoothedVelocity(const DesktopCompanionDragGestureSample& sample) const;

private:
    std::vector<DesktopCompanionDragGestureSample>
    velocitySamples(const DesktopCompanionDragGestureSample& sample) const;
    void record(const DesktopCompanionDragGestureSample& sample);
};

} // namespace plumora
