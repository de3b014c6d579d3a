#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class CompanionDriveStore;
class DesktopContextMonitor;
class DesktopSnapPerchController;
class TaskContext;

// What the autonomy controller asks of the parts around it that it does not own. The hub hands
// each in once its owner exists; each may stay null, and then the answer written beside the
// call is used (a routine that cannot run is skipped).

// Walks, hops, display crossings and the stage presence (the locomotion part). Unset: nothing
// moves, the figure is always on stage.
class DesktopAutonomyLocomotion
{
public:
    virtual ~DesktopAutonomyLocomotion();
    enum class StagePresence { enteredStage, awaitingCompanion, proceed };
    // Brings the figure on stage when it stands outside the floor; awaits the entry.
    virtual QCoro::Task<StagePresence> enforceDesktopStagePresence(TaskContext context) = 0;
    // Stops travel and holds the figure where it is.
    virtual void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                      bool refreshIdleVariant) = 0;
    virtual void holdDesktopPosition() = 0;
    virtual void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) = 0;
    // The figure's progress at the clock's now, a running motion interpolated.
    virtual double currentDesktopProgress() const = 0;
    // The visible frame of the companion's display and the stage and figure sizes.
    virtual std::optional<DesktopTravelFacts::StageMetrics> currentDesktopStageMetrics() const = 0;
    // The running timed motion segment exists (the render tick moves the figure along it).
    virtual bool hasDesktopMotionSegment() const = 0;
    // Walks along the plan (turning first when needed); applies the walk's outcome when done.
    virtual QCoro::Task<> performDesktopWalkCycle(TaskContext context, DesktopTravelPlan plan,
                                                  bool keepGrounded, bool preservesFacing) = 0;
    virtual bool shouldAttemptCrossDisplayWalk() = 0;
    virtual QCoro::Task<> performCrossDisplayWalk(TaskContext context) = 0;
    // Measures the Dock of the companion's screen again.
    virtual void refreshDockPlatformGeometry() = 0;
    // Hops onto, off or along the Dock; false when interrupted.
    virtual QCoro::Task<bool> performDockPlatformHop(TaskContext context, std::uint64_t sequenceID,
                                                     double atProgress, double targetLift) = 0;
};

// Perching on windows and interface elements on the companion's own account (the perch part).
// Unset: no perch target is ever found.
class DesktopAutonomyPerching
{
public:
    virtual ~DesktopAutonomyPerching();
    // A window the companion may perch on now exists.
    virtual bool hasAutonomousPerchTarget() = 0;
    virtual QCoro::Task<bool> beginAutonomousElementPerch(TaskContext context) = 0;
    virtual bool beginAutonomousSnapPerch() = 0;
};

// The companion's special events and the pack's reviewed activities (the activities part). The
// in-place routines (sits, recharges and naps, hops, expressive holds, context excursions) are
// autonomy's own parts (`DesktopActivityRoutineParts`). Unset: the candidates that need these
// are not offered, and nothing is wound down.
class DesktopActivityRoutines
{
public:
    virtual ~DesktopActivityRoutines();
    // Each routine applies its own outcome to the drive state and marks its own cooldown.
    virtual QCoro::Task<> performDesktopSpecialEvent(TaskContext context,
                                                     CompanionContextCategory category) = 0;
    virtual QCoro::Task<> performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                   CompanionContextCategory category) = 0;
    // The pack has special events to perform.
    virtual bool packHasSpecialEvents() const = 0;
    // The activity families of the pack that suit the category and whose clips all exist.
    struct ReviewedFamily
    {
        QString familyID;
        QString emote;
        bool isPhased = false;
    };
    virtual std::vector<ReviewedFamily> eligibleReviewedFamilies(CompanionContextCategory category) const = 0;
    // The figure is in a phased activity with an exit clip, or seated with a stand-up clip.
    virtual bool desktopActivityHasExitPose() const = 0;
    // The base plays a phased activity's wind-down.
    virtual bool currentDesktopBaseIsPhasedActivityWindDown() const = 0;
    // Plays the exit of the running activity or sit and returns to idle.
    virtual void windDownDesktopPhasedActivityForConversationIfNeeded() = 0;
    // A gag event fired instead of a special event.
    virtual bool tickAmbientGagScheduler() = 0;
    // Whether the routine behind a candidate of `kind` is built; a candidate whose routine is
    // missing is not offered.
    virtual bool offersRoutine(BehaviorCandidate::Dispatch::Kind kind) const;
};

// Requests that wait for autonomy to perform them: locomotion asked for by the companion's tools
// and the movement of a conversation (the locomotion requests part). Unset: none.
class DesktopAutonomyRequests
{
public:
    virtual ~DesktopAutonomyRequests();
    // Performs a pending tool request when one is fresh; false when there was none.
    virtual QCoro::Task<bool> performPendingBrainLocomotion(TaskContext context) = 0;
    virtual QCoro::Task<> performNextDesktopConversationLocomotion(TaskContext context) = 0;
};

// Reminders and check-ins (the reminders part). Unset: none is ever due.
class DesktopAutonomyReminders
{
public:
    virtual ~DesktopAutonomyReminders();
    virtual void maybeDetectScreenBreak() = 0;
    virtual void seedStretchReminderBaselineIfNeeded() = 0;
    virtual void seedWaterReminderBaselineIfNeeded() = 0;
    // True when something was delivered.
    virtual QCoro::Task<bool> maybePerformProactiveCheckIn(TaskContext context) = 0;
    virtual QCoro::Task<bool> maybePerformStretchReminder(TaskContext context) = 0;
    virtual void maybePresentWaterReminder() = 0;
    // A rest a reminder queued is in place (applied now when the figure is free).
    virtual bool applyQueuedReminderRestIfNeeded() = 0;
};

// --- The activities' stage: reviewed activities, their wind-down and the special events ---

// What the activity playbacks ask of the animation parts and of locomotion: the pack's activity
// tables, the clips they start, the moves an activity makes before it plays and the routine
// guard. Unset: no activity plays and nothing winds down.
class DesktopActivityStage
{
public:
    virtual ~DesktopActivityStage();
    // The selected pack's activities for the category, statuses naming the companion.
    virtual std::vector<ReviewedBriskoDesktopActivityDescriptor>
    reviewedDesktopActivityDescriptors(CompanionContextCategory category) const = 0;
    // The loaded scene has the clip, else the pack's semantic catalogue lists it.
    virtual bool currentPackContainsAnimation(const QString& name) const = 0;
    // The phased activity the figure is in, and the stand-up clip of its floor sit.
    virtual std::optional<ReviewedBriskoDesktopActivityDescriptor>
    currentDesktopPhasedActivityDescriptor() const = 0;
    virtual std::optional<QString> currentDesktopSitStandUpAnimationName() const = 0;
    virtual bool currentDesktopBaseIsPhasedActivityWindDown() const = 0;
    virtual bool desktopActivityWindsDownForConversationReply(
        const ReviewedBriskoDesktopActivityDescriptor& descriptor) const = 0;
    virtual std::optional<QString> currentDesktopBaseAnimationName() const = 0;
    // The user's name for the companion, else the pack's.
    virtual QString companionName() const = 0;
    // Starts the clip on the base track, no overlays, restarting an identical playback.
    virtual void playActivityClip(const QString& animationName, bool loops,
                                  std::vector<NativeSpineQueuedAnimation> queued) = 0;
    // One idle clip to follow a one-shot.
    virtual std::vector<NativeSpineQueuedAnimation> idleTailQueue() = 0;
    virtual void refreshConversationCompositeForBaseChangeIfActive() = 0;
    // A reply's thinking animation plays.
    virtual bool thinkingAnimationActive() const = 0;
    // The local status line (never reported off the machine).
    virtual void setStatusMessage(const QString& message) = 0;

    // Locomotion: the routine guard, the conversation's graceful exit, turns and travel plans.
    virtual bool canContinueAutonomousDesktopRoutine(const TaskContext& context, std::uint64_t sequenceID,
                                                     bool allowAirborne,
                                                     bool allowDuringConversation) const = 0;
    virtual bool desktopRoutineAbortIsConversationGracefulExit(std::uint64_t sequenceID) const = 0;
    virtual QCoro::Task<bool> performDesktopTurn(TaskContext context, DesktopCompanionFacing facing,
                                                 std::uint64_t sequenceID) = 0;
    virtual DesktopTravelPlan desktopTravelPlan(double toProgress,
                                                std::optional<DesktopTravelPace> paceOverride,
                                                std::pair<double, double> durationVariance) const = 0;
    // The hobby venues: a window perch that carries the whole activity, a shuffle to the outer
    // edge of the figure's half, the hop up onto the Dock.
    virtual bool beginHobbyWindowVenue(const ReviewedBriskoDesktopActivityDescriptor& descriptor) = 0;
    virtual QCoro::Task<bool> performHobbySideShuffle(TaskContext context, double progress) = 0;
    virtual QCoro::Task<> mountDockPlatformForHobbyIfNeeded(TaskContext context) = 0;
};

// The neighbours autonomy asks; the hub sets them as their owners exist. Each may stay null. The
// controller owns the table and its parts read it at each call.
struct DesktopAutonomyNeighbours
{
    DesktopAutonomyLocomotion* locomotion = nullptr;
    DesktopAutonomyPerching* perching = nullptr;
    DesktopActivityRoutines* routines = nullptr;
    DesktopAutonomyRequests* requests = nullptr;
    DesktopAutonomyReminders* reminders = nullptr;
    // The context the choices follow, and the needs they weigh.
    DesktopContextMonitor* context = nullptr;
    CompanionDriveStore* drive = nullptr;
    // Owns when the companion last perched on its own account; the perch candidates are spaced
    // by it. Null: never perched.
    DesktopSnapPerchController* perch = nullptr;
};

} // namespace plumora
