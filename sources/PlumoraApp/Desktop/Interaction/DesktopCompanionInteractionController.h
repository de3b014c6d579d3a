#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopCompanionDragGestureTracker.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <optional>

namespace plumora {

class Clock;

// The global pointer at one moment, as the tracking tick reads it: its stage point (none when it
// cannot be placed) and whether its primary button is down.
struct DesktopCompanionPointerReading
{
    std::optional<QPointF> stagePoint;
    bool primaryButtonDown = false;
};

// Where one figure's gestures go and the global pointer they follow (the figure's interaction
// item, which owns the gestures).
class DesktopCompanionGestureHost
{
public:
    virtual ~DesktopCompanionGestureHost() = default;
    virtual void companionTapped() = 0;
    virtual void companionSecondaryTapped() = 0;
    virtual void companionDragBegan(const DesktopCompanionDragState& state) = 0;
    virtual void companionDragChanged(const DesktopCompanionDragState& state) = 0;
    virtual void companionDragEnded(const DesktopCompanionDragState& state) = 0;
    // A drag abandoned without a replacement.
    virtual void companionDragCancelled() = 0;
    // A drag abandoned because a new press began.
    virtual void companionDragReplaced() = 0;
    virtual DesktopCompanionPointerReading readGlobalPointer() const = 0;
};

// Turns the pointer events of one figure into taps, secondary taps and drags. It also finishes a
// press whose release never arrived (the view went away mid-drag, the window stopped getting
// events): while a press is held it reads the global pointer 60 times a second, follows it, and
// ends the drag when the button is found up. The desktop's reading runs ahead of the events still
// on their way to us: it may already hold a release, or a place the hand reached after letting
// go. So the ticks take over only once the press's own events have been quiet for
// `deliveryAllowance`, and a release counts as lost only when two ticks in a row find the button
// up; a click is never read as a drag or lost because the desktop was quicker than its events.
// Samples are stamped on the clock's monotonic time, so event samples and tick samples share one
// velocity window; an event that carries its own time is stamped when it happened rather than
// when it arrived, so a burst delivered late keeps the pace of the hand that made it. Main thread.
class DesktopCompanionInteractionController
{
public:
    static constexpr double tapSlop = 4;
    static constexpr double jitterFilter = 0.25;
    static constexpr double trackingInterval = 1.0 / 60;
    static constexpr double deliveryAllowance = 0.25;

    using PointerReading = DesktopCompanionPointerReading;

    // Both outlive the controller.
    struct Parts
    {
        Clock& clock;
        DesktopCompanionGestureHost& host;
    };

    explicit DesktopCompanionInteractionController(Parts parts);

    // Stage points. `eventMilliseconds`: the event's own time on the windowing system's clock
    // (none or 0: now on the clock).
    void mouseDown(const QPointF& stagePoint, std::optional<quint64> eventMilliseconds = std::nullopt);
    void mouseDragged(const QPointF& stagePoint, std::optional<quint64> eventMilliseconds = std::nullopt);
    void mouseUp(const QPointF& stagePoint, std::optional<quint64> eventMilliseconds = std::nullopt);
    void rightMouseUp();
    // A press in progress ends as if abandoned: a drag reports a cancel.
    void cancelGesture();

    // One tick of the recovery: `stagePoint` none falls back to the last sample.
    void processTrackingTick(double timestamp, const PointerReading& reading);

    const DesktopCompanionDragGestureTracker& tracker() const { return m_tracker; }
    bool gesturePending() const { return m_tracker.mouseDownSample.has_value(); }
    bool trackingTimerRunning() const { return m_recoveryTimer.isActive(); }

private:
    double timestamp() const;
    // The monotonic time of an event from its own time: the press fixes how far the windowing
    // system's clock lies from ours, and no stamp lies ahead of now.
    double eventTimestamp(std::optional<quint64> eventMilliseconds);
    void noteEventArrived();
    void endWithLostRelease(const DesktopCompanionDragGestureSample& sample);
    void cancelInterruptedGestureIfNeeded(bool replacedByNewMouseDown);
    void continueWith(const DesktopCompanionDragGestureSample& sample);
    void handle(const std::optional<DesktopCompanionDragGestureEvent>& event);
    void teardownGestureTrackingIfNeeded();

    Clock& m_clock;
    DesktopCompanionGestureHost& m_host;
    DesktopCompanionDragGestureTracker m_tracker;
    ClockTimer m_recoveryTimer;
    // When the press's last event arrived, on the monotonic clock.
    double m_lastEventArrival = 0;
    // The previous tick found the button up with no event since.
    bool m_releaseFoundByTick = false;
    // Our monotonic seconds minus the windowing system's, learned at the press.
    std::optional<double> m_eventClockOffset;
};

} // namespace plumora
