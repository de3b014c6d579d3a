#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestClips.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestTransitions.h"
#include "PlumoraApp/Desktop/Responses/CompanionWakeLines.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class DesktopAutonomyRequests;
class DesktopAutonomy;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionNotchActivities;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechControl;
class ContinuousListeningSwitch;
class DesktopChatModel;
class DesktopContextMemory;
class DesktopResponseController;
class DesktopSettling;
class DesktopStageModel;
class RandomSource;

// The companion's scheduled rest: the sleep entry, loop, stir and wake clips chosen from the
// pack (CompanionRestClips), falling asleep on the desktop or in the notch, holding it asleep while a rest is
// queued, waking it, and the line it says after waking (CompanionWakeLines). A rest is marked by the reminder
// in the runtime state and the mode beside it; the callers store both before entering the rest. Only one
// sleep transition runs at a time. Nothing here is persisted. Main thread.
class CompanionRestController : public QObject, public CompanionRestTransitions
{
    Q_OBJECT

public:
    // The shortest entry the transition waits for, and its length without a scene.
    static constexpr double shortestEntrySeconds = 0.32;
    static constexpr double entrySecondsWithoutScene = 0.56;
    static constexpr double shortestNotchExitSeconds = 0.3;
    static constexpr double notchExitSecondsWithoutScene = 0.6;
    // Autonomy waits this long beyond the entry before it may move the figure.
    static constexpr double entryInteractionMarginSeconds = 0.1;
    static constexpr double desktopWakeHoldSeconds = 4.2;

    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        // The composer a rest closes and the companion's name in its status lines.
        DesktopChatModel& chat;
        CompanionPlaybackModel& playback;
        const CompanionAnimationResolution& resolution;
        DesktopResponseController& responses;
        AppStatusModel& status;
        RandomSource& random;
        // The notch phrases a rest in the notch silences.
        CompanionSpeechControl& speech;
        // Holds the figure where it is as a rest begins.
        DesktopSettling& settling;
        // A rest on the desktop stops hands-free listening.
        ContinuousListeningSwitch& listening;
        // The notch routine a rest in the notch resets.
        CompanionNotchActivities& notch;
        // The user's context the wake line draws on.
        const DesktopAutonomy& autonomy;
        // The sleep presence and commentary a rest asks autonomy for.
        DesktopAutonomyRequests& autonomyRequests;
        // The contexts remembered, whose cue a wake line names.
        const DesktopContextMemory& contextMemory;
    };

    explicit CompanionRestController(Parts parts, QObject* parent = nullptr);
    ~CompanionRestController() override;

    const std::optional<CompanionQueuedRestMode>& queuedRestMode() const { return m_queuedRestMode; }
    void setQueuedRestMode(std::optional<CompanionQueuedRestMode> mode) { m_queuedRestMode = mode; }
    // A greeting is owed when the companion is next seen in the notch; the notch presence loop
    // greets and clears it.
    bool notchGreetingPending() const { return m_notchGreetingPending; }
    void setNotchGreetingPending(bool pending) { m_notchGreetingPending = pending; }
    bool desktopSleepTransitionRunning() const { return m_sleepTransition.isRunning(); }
    void cancelDesktopSleepTransition() override { m_sleepTransition.cancel(); }

    // The rest's clips and the lines it wakes with.
    CompanionRestClips& clips() { return m_clips; }
    CompanionWakeLines& wakeLines() { return m_wakeLines; }
    CompanionAnimationPlayback scheduledRestPlayback() override { return m_clips.scheduledRestPlayback(); }

    // The caller has stored the rest's reminder (and mode) in the state already.
    void enterScheduledRestMode(const ReminderItem& reminder);
    // While a rest is queued, puts the figure back to sleep when something woke its pose, and
    // keeps the sleep talk going; false (and nothing done) when no rest is queued.
    bool applyQueuedReminderRestIfNeeded();
    void wakeFromQueuedReminder() override;

    // A reminder is queued: the companion rests until it is taken.
    bool restIsQueued() const;

Q_SIGNALS:
    // What a wake tells autonomy's timed cycles, built after this part and from it; its
    // composition connects them. A wake from a queued reminder first stops the pending
    // screensaver activation and wake routines, then the sleep talk in the notch and on the
    // desktop.
    void screensaverTasksCancelRequested();
    void notchSleepCommentaryClearRequested();
    void desktopSleepCommentaryClearRequested();
    // A wake in the notch (re)starts the notch presence loop, which greets.
    void notchPresenceLoopStartRequested();

private:
    QString companionName() const;
    // Plays the entry followed by the loop, or the loop alone; the entry's length when there is
    // one.
    std::optional<double> applyFallingAsleep();
    void enterRestInNotch();
    void enterRestOnDesktop();
    void wakeInNotch();
    void snapLiftToSurface();

    DesktopStageModel& m_stage;
    const DesktopAutonomy& m_autonomy;
    DesktopAutonomyRequests& m_autonomyRequests;
    CompanionSceneModel& m_scene;
    DesktopChatModel& m_chat;
    CompanionPlaybackModel& m_playback;
    DesktopResponseController& m_responses;
    AppStatusModel& m_status;
    CompanionSpeechControl& m_speech;
    DesktopSettling& m_settling;
    ContinuousListeningSwitch& m_listening;
    CompanionNotchActivities& m_notch;
    CompanionRestClips m_clips;
    CompanionWakeLines m_wakeLines;

    std::optional<CompanionQueuedRestMode> m_queuedRestMode;
    bool m_notchGreetingPending = false;
    // Declared last: destroyed first, so a transition never sees a dead member.
    SerialTask m_sleepTransition;
};

} // namespace plumora
