#pragma once

namespace plumora {

// The break reminders the reminders above autonomy own: their three-hour baselines, whether the
// stretch reminder is due and serves an open quest, its confirmation bubble, the water
// reminder, and the screen break the loop looks for while it waits. The stretch routine itself is autonomy's,
// since it moves the figure.
class DesktopAmbientReminders
{
public:
    virtual ~DesktopAmbientReminders() = default;
    // Roaming started: a baseline still at the distant past starts its interval now.
    virtual void seedReminderBaselinesIfNeeded() = 0;
    // The automatic stretch reminder may run now: on, three hours since the last, and with
    // check-ins on only for an open stretch quest.
    virtual bool stretchReminderDue() = 0;
    // Today's daily set holds a stretch quest not yet completed.
    virtual bool stretchQuestOpen() = 0;
    // Shows the stretch confirmation bubble.
    virtual void presentStretchConfirmation() = 0;
    // The stretch reminder ran (or had no clip to run): the next is three hours away.
    virtual void restartStretchInterval() = 0;
    // Shows the water bubble for today's first open water mission when due; never ends the step.
    virtual void maybePresentWaterReminder() = 0;
    // Five minutes without input while today's screen-break quest is open count as a break.
    virtual void maybeDetectScreenBreak() = 0;
};

} // namespace plumora
