#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopCrossDisplayWalk.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopFacingTurn.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLedgeHop.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionMetrics.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopStagePresenceKeeper.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageSceneValues.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCore/Stage/DesktopCursorAttentionPose.h"
#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plumora {

class CompanionConversationComposite;
class DesktopPresentationConditions;
class DesktopAutonomy;
class AppStatusModel;
class CompanionAmbientMoments;
class CompanionAnimationResolution;
class CompanionDesktopActivityQueries;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopLocomotionAutonomyFacts;
class DesktopResponseController;
class DesktopChatModel;
class DesktopStageModel;
class DesktopStagePresenceFacts;
class DesktopTravelChooser;
class DesktopTravelPlanner;
class PlacementModel;
class PlumoraDiagnosticsStore;
class RandomSource;

// What the figure's base track shows and will settle into, by kind.
enum class DesktopSettledPose { moving, sleeping, seated, idling, otherPose };

// The companion's movement on the desktop stage: the one timed motion segment a walk installs
// and the place it gives at any moment (trapezoidal ease), holds and settles, the lift on the
// floor, the poses the figure pauses and arrives in, walks and whether a routine may go on. It
// owns the parts each movement of its own is: the stage's metrics (DesktopLocomotionMetrics), the
// turn (DesktopFacingTurn), the ledge hop (DesktopLedgeHop), the walk to the next display
// (DesktopCrossDisplayWalk) and the stage presence (DesktopStagePresenceKeeper), each given the
// walks it runs by reference.
//
// Every move belongs to the motion sequence its routine took (`DesktopStageModel::
// beginDesktopMotionSequence`); each routine compares its sequence after every wait and stops
// quietly at the first difference. Routines run on the caller's task (`TaskContext`); every wait
// is a tolerant sleep on the clock, and the check after it decides. Main thread.
class DesktopLocomotionController : public QObject,
                                    public CompanionDesktopMotionSegments,
                                    public CompanionDesktopRoutineGuard,
                                    public CompanionDesktopMovementPause,
                                    public DesktopTravelFacts,
                                    public SnapPerchMotion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // The parts every movement uses; all outlive the controller.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        // The composer a pose closes.
        DesktopChatModel& chat;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        PlacementModel& placement;
        const DesktopTravelPlanner& planner;
        RandomSource& random;
        AppStatusModel& status;
        // The conversation composite a new base clip refreshes.
        CompanionConversationComposite& conversationComposite;
        // Holds, settles, the lift on the floor and the idle pose.
        DesktopFigureSettling& settling;
        // The moments a pause shows (contextual, else ambient), the gaze playbacks and the
        // figure's current activity.
        const CompanionAmbientMoments& ambientMoments;
        const CompanionDesktopActivityQueries& activities;
        const CompanionPresenceMoments& presenceMoments;
        // The thought speech a pause or an interaction's end queues.
        DesktopResponseController& responses;
        // The user's current context a walk's pace draws on.
        const DesktopAutonomy& autonomy;
        // What keeps the figure offstage.
        const DesktopPresentationConditions& conditions;
        // Autonomy's gates, built after this part and from it (relays autonomy joins; see
        // DesktopLocomotionFactsRelays.h): whether a routine may go on, and whether a companion
        // swap keeps a figure beyond an edge.
        const DesktopLocomotionAutonomyFacts& autonomyFacts;
        const DesktopStagePresenceFacts& stagePresenceFacts;
        // The setting a turn's direction commit scales with.
        const TalkativenessModel& talkativeness;
        // The ordinary next walk a walk to another display that finds no display there falls
        // back to; without it, such a walk does nothing.
        DesktopTravelChooser* travelChooser = nullptr;
        // The attached screens the stage is measured on; none on a platform without a screen
        // list (the stage is then 1440 x 900 at the origin).
        const ScreenProvider* screens = nullptr;
        // Where changes of stage presence are recorded; none without diagnostics.
        PlumoraDiagnosticsStore* journal = nullptr;
    };

    explicit DesktopLocomotionController(Parts parts, QObject* parent = nullptr);
    ~DesktopLocomotionController() override;

    // --- Motion state ---

    // The timed move in progress (the stage's); none while the figure stands. Scripted movers
    // install their own segments through `setDesktopMotionSegment`.
    const std::optional<DesktopMotionSegment>& desktopMotionSegment() const;
    void setDesktopMotionSegment(const std::optional<DesktopMotionSegment>& segment);
    // The figure's progress at `at`: the segment's eased place, else the stored progress.
    double currentDesktopProgress(const QDateTime& at) const;
    // When the figure last recovered from a landing (the first walk or idle after it); none
    // before the first. Autonomy's gates read it here, so both count from the same landing.
    const std::optional<QDateTime>& lastLandingRecoveryAt() const
    {
        return m_parts.settling.lastLandingRecoveryAt();
    }
    // The settling part's stops, for the routines that drive this part.
    void settleDesktopMotion(std::optional<double> progress);
    void holdDesktopPosition();
    void snapDesktopLiftToSurface();
    void settleLiftAfterFlight();
    void resetDesktopMotionState() override;

    // --- Poses ---

    std::optional<QString> currentDesktopBaseAnimationName() const;
    // The clip the base track ends up looping: the last looping one queued, else its own.
    std::optional<QString> settledDesktopBaseAnimationName() const;
    DesktopSettledPose desktopSettledPose() const;
    bool preservesGroundedDesktopPoseWhilePaused() const;
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody);
    void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose, bool refreshIdleVariant) override;
    void completeDesktopInteraction(const std::optional<QString>& presenceMessage, double holdSeconds,
                                    bool preserveCurrentAnimation);
    void applyDesktopCursorAttentionPlayback(DesktopCursorAttentionPose pose);
    // Waits out a walk of `duration` seconds ending at `target`, showing the idle pose for its
    // last 0.192 s at most; true when the figure settled there while `stillValid` held.
    QCoro::Task<bool> settleDesktopWalkOnArrival(TaskContext context, double target, double duration,
                                                 std::function<bool()> stillValid);

    // --- Stage metrics, the platforms and clip timing ---

    // The stage on the companion's screen and the clip timings (set its screens there).
    DesktopLocomotionMetrics& metrics() { return m_metrics; }
    const DesktopLocomotionMetrics& metrics() const { return m_metrics; }
    std::optional<StageMetrics> currentDesktopStageMetrics() const override
    {
        return m_metrics.desktopStageMetrics();
    }
    // Measures the walkable platforms again, as the screens, the pack or the figure's scale
    // change where the window tops fall in stage progress: asks whoever rebuilds them
    // (`walkablePlatformsStale`).
    void refreshWalkablePlatforms();
    double sitExitDuration(const std::optional<QString>& animationName) const override
    {
        return m_metrics.sitExitDuration(animationName);
    }
    double sitEntryLoopHandoffDelay(const std::optional<QString>& animationName) const override
    {
        return m_metrics.sitEntryLoopHandoffDelay(animationName);
    }

    // --- Walks ---

    // Starts the plan at once: clip, flags and the motion segment from where the figure is now.
    void beginDesktopWalk(const DesktopTravelPlan& plan);
    // The whole walk: a turn (unless `preservesFacing`), the walk and its arrival; records the
    // outcome on arrival.
    QCoro::Task<> performDesktopWalkCycle(TaskContext context, DesktopTravelPlan plan, bool preservesFacing);
    // Ends the walk at `progress` and restores the idle pose.
    void completeDesktopWalk(double progress);
    // Restores an idle pose after a walk was cut short, while the sequence is still current and
    // the figure is neither held nor flying.
    void settleAbortedDesktopWalkPoseIfCurrent(std::uint64_t sequenceID);
    // Whether the routine of `sequenceID` may take its next step. `context` (may be null) is the
    // routine's task, whose cancellation refuses.
    bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                             bool allowDuringConversation) const override;
    bool canContinueAutonomousDesktopRoutine(const TaskContext* context, std::uint64_t sequenceID,
                                             bool allowAirborne, bool allowDuringConversation) const;
    // The routine stopped only because a conversation began.
    bool desktopRoutineAbortIsConversationGracefulExit(std::uint64_t sequenceID) const;
    // Polls until the user's interaction with the companion has cleared (true) or the routine
    // lost the figure (false).
    QCoro::Task<bool> waitForDesktopAutonomyInteractionToClear(TaskContext context, std::uint64_t sequenceID,
                                                               Duration pollInterval);

    // --- Turns ---

    // The turn to face the other way and the direction it commits to.
    DesktopFacingTurn& turn() { return m_turn; }
    const DesktopFacingTurn& turn() const { return m_turn; }
    std::optional<QDateTime> desktopLastDirectionChangeAt() const override
    {
        return m_turn.desktopLastDirectionChangeAt();
    }
    std::optional<QDateTime> desktopDirectionCommitUntil() const override
    {
        return m_turn.desktopDirectionCommitUntil();
    }

    // --- The ledge hop ---

    DesktopLedgeHop& ledgeHop() { return m_ledgeHop; }

    // --- Stage presence ---

    // Whether the figure is on the stage, and the walk back onto it.
    DesktopStagePresenceKeeper& stagePresence() { return m_stagePresence; }
    const DesktopStagePresenceKeeper& stagePresence() const { return m_stagePresence; }

    // --- Walks to the next display ---

    const std::optional<CrossDisplayTransit>& desktopCrossDisplayTransit() const
    {
        return m_parts.settling.desktopCrossDisplayTransit();
    }
    void clearDesktopCrossDisplayTransit() { m_parts.settling.clearDesktopCrossDisplayTransit(); }
    DesktopCrossDisplayWalk& crossDisplayWalk() { return m_crossDisplayWalk; }

    // CompanionDesktopMotionSegments
    bool hasDesktopMotionSegment() const override { return desktopMotionSegment().has_value(); }

    // A finished walk's outcome for the drive (a run roams freely, else a short stroll).
    void recordOutcome(DesktopTravelPace pace);

Q_SIGNALS:
    // The stage metrics changed under the window tops: the spatial catalog, which reads them
    // from this part, rebuilds the walkable platforms.
    void walkablePlatformsStale();
    // A walk of that kind was carried out at `at`: the behaviour model's drive counts it.
    void locomotionOutcomeRecorded(plumora::DesktopLocomotionOutcome outcome, const QDateTime& at);

private:
    bool isGroundedDesktopPoseAnimationName(const std::optional<QString>& name) const;
    void refreshConversationComposite();
    bool onDesktop() const;
    QDateTime now() const;
    CompanionContextCategory currentContextCategory() const;

    Parts m_parts;

    DesktopLocomotionMetrics m_metrics;
    DesktopFacingTurn m_turn;
    DesktopLedgeHop m_ledgeHop;
    DesktopCrossDisplayWalk m_crossDisplayWalk;
    DesktopStagePresenceKeeper m_stagePresence;
};

} // namespace plumora
