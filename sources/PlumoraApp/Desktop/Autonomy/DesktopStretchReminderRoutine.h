#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <array>
#include <string_view>

#include <qcoro/qcorotask.h>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopAmbientReminders;
class DesktopAutonomyGates;
class DesktopRoutineStage;
class DesktopStageModel;
class RandomSource;

// The stretch break the companion suggests on its own, at most once every three hours: it stops
// where it stands, plays its stretch clip, and shows a line or, for an open stretch quest, the
// confirmation bubble. Main thread.
class DesktopStretchReminderRoutine : public QObject
{
    Q_OBJECT

public:
    static constexpr std::array<std::string_view, 5> lines = {
        "Time to stretch! Stand up and reach for the sky with me. 🙆",
        "Quick stretch break? Roll those shoulders back and take a breath. 🌿",
        "You've been at it a while — let's loosen up and stretch together!",
        "Stretch o'clock! Give your back a little love. ✨",
        "Let's take a moment to stretch. Your body will thank you!"};
    // The clip's length bounds the first wait; without a scene it is this long.
    static constexpr double shortestClipWait = 0.6;
    static constexpr double longestClipWait = 4.0;
    static constexpr double clipWaitWithoutScene = 1.6;
    static constexpr double lineHoldSeconds = 2.6;
    static constexpr double previewHoldSeconds = 8;

    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopRoutineStage& routines;
        DesktopAutonomyGates& gates;
        DesktopAmbientReminders& reminders;
    };
    explicit DesktopStretchReminderRoutine(const Parts& parts, QObject* parent = nullptr);

    // Runs the reminder when it is due; whether it ran (the ambient step then ends).
    QCoro::Task<bool> maybePerformStretchReminder(TaskContext context);
    QCoro::Task<> performStretchReminderRoutine(TaskContext context);
    // The developer's preview: the routine now, whatever the interval and the flags say.
    void devTriggerStretchReminder();

private:
    Parts m_parts;
};

} // namespace plumora
