#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLabValues.h"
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

class AppStatusModel;
class CompanionAmbientMoments;
class CompanionAnimationChoice;
class CompanionAnimationResolution;
class CompanionDesktopActivityQueries;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopLocomotionAutonomyFacts;
class DesktopLocomotionDrive;
class DesktopResponseController;
class DesktopChatModel;
class DesktopStageModel;
class DesktopStagePresenceFacts;
class DesktopTravelChooser;
class DesktopTravelPlanner;
class PlacementModel;
class PlumoraDiagnosticsStore;
class RandomSource;
class ScreenProvider;
class TalkativenessModel;

// What the figure's base track shows and will settle into, by kind.
enum class DesktopSettledPose { moving, sleeping, seated, idling, otherPose };

// The companion's movement on the desktop stage: the one timed motion segment a walk installs
// and the place it gives at any moment (trapezoidal ease), holds and settles, the lift on the
// floor, the poses the figure pauses and arrives in, the stage's metrics on the companion's
// screen, walks, turns, the ledge hop, the stage presence (DesktopStagePresenceKeeper, whose walk
// back onto the stage it runs) and walks to the next display.
//
// Every move belongs to the motion sequence its routine took (`DesktopStageModel::
// beginDesktopMotionSequence`); each routine compares its sequence after every wait and stops
// quietly at the first difference. Routines run on the caller's task (`TaskContext`); every wait
// is a tolerant sleep on the clock, and the check after it decides. Main thread.
class DesktopLocomotionController : public QObject,
                                    public DesktopMotionSegmentSource,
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
        CompanionAnimationChoice& animationChoice;
        // Holds, settles, the lift on the floor and the idle pose.
        DesktopFigureSettling& settling;
    };

    // Turn timing: the shortest turn, the caps on its length, and the clip length without a scene.
    static constexpr double turnClipDurationWithoutScene = 0.48;
    static constexpr double turnCapWhenClipFlips = 1.6;
    static constexpr double turnCapOtherwise = 0.9;
    static constexpr double shortestTurn = 0.34;
    static constexpr double shortestTurnSecondHalf = 0.08;

    explicit DesktopLocomotionController(Parts parts, QObject* parent = nullptr);
    ~DesktopLocomotionController() override;

    // Later and optional parts; each may stay null (see each interface for the answer used then).
    void setAutonomyFacts(const DesktopLocomotionAutonomyFacts* facts) { m_autonomyFacts = facts; }
    void setDrive(DesktopLocomotionDrive* drive) { m_drive = drive; }
    // The attached screens; without them the stage is 1440 x 900 at the origin.
    void setScreens(const ScreenProvider* screens) { m_screens = screens; }
    void setTalkativeness(const TalkativenessModel* talkativeness) { m_talkativeness = talkativeness; }
    // Presence and ambient moments, the gaze playbacks, the figure's current activity, the
    // thought speech: without them a pause shows no moment and speaks nothing.
    void setAmbientMoments(const CompanionAmbientMoments* moments) { m_ambientMoments = moments; }
    void setActivityQueries(const CompanionDesktopActivityQueries* queries) { m_activities = queries; }
    void setPresenceMoments(const CompanionPresenceMoments* moments) { m_presenceMoments = moments; }
    void setResponses(DesktopResponseController* responses) { m_responses = responses; }
    // The ordinary next walk, for a walk to another display that finds no display there.
    void setTravelChooser(DesktopTravelChooser* chooser) { m_travelChooser = chooser; }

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

    // The companion's screen: the stage's display when attached, else the preferred one.
    std::optional<ScreenInfo> companionScreen() const;
    // The visible frame of the companion's screen (1440 x 900 at the origin without one), the
    // stage over it, and the figure's size.
    StageMetrics desktopStageMetrics() const;
    std::optional<StageMetrics> currentDesktopStageMetrics() const override { return desktopStageMetrics(); }
    // Measures the walkable platforms again, as the screens, the pack or the figure's scale
    // change where the window tops fall in stage progress: asks whoever rebuilds them
    // (`walkablePlatformsStale`).
    void refreshWalkablePlatforms();
    double sitExitDuration(const std::optional<QString>& animationName) const override;
    double sitEntryLoopHandoffDelay(const std::optional<QString>& animationName) const override;
    double screensaverWakeStirDuration(const std::optional<QString>& animationName) const;
    double jumpAirborneHoldDuration(const std::optional<QString>& animationName) const;
    bool jumpAirbornePoseLoops(const std::optional<QString>& animationName, double window,
                               double speed) const;
    std::optional<double> oneShotDesktopMomentFallbackDelay(const DesktopSemanticMoment& moment) const;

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

    // Plays the turn clip and faces `facing`; false when cut short.
    QCoro::Task<bool> performDesktopTurn(TaskContext context, DesktopCompanionFacing facing,
                                         std::uint64_t sequenceID);
    // A clip with "turn" in its name that keys the root or control bone flips the figure itself.
    bool turnAnimationOwnsFacingFlip(const std::optional<QString>& animationName) const;
    // Developer action: turns the figure around.
    Q_INVOKABLE void devTriggerDesktopTurn();
    std::optional<QDateTime> desktopLastDirectionChangeAt() const override { return m_lastDirectionChangeAt; }
    std::optional<QDateTime> desktopDirectionCommitUntil() const override { return m_directionCommitUntil; }
    // Seconds a new direction stays committed at a talkativeness level (0...4).
    static double directionCommitSeconds(int talkativenessLevel);

    // --- The ledge hop ---

    // Changes the figure's height to `targetLift` where it stands, with the jump variant's clips
    // (none: an airborne pose only) and timing (`tuning` replaces the variant's "dockHop").
    // True when it ran to its end and the routine may go on.
    QCoro::Task<bool> performDockPlatformHop(TaskContext context, std::uint64_t sequenceID, double atProgress,
                                             double targetLift,
                                             std::optional<CompanionJumpVariantManifest> jumpVariant,
                                             std::optional<DesktopJumpLabValues> tuning);
    // One of the selected pack's jump variants by weight; none without any.
    std::optional<CompanionJumpVariantManifest> weightedJumpVariant();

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
    // Near a screen edge with a display beside it, one time in ten.
    bool shouldAttemptCrossDisplayWalk();
    // Runs off the edge, moves the overlay to the display beside and runs in there.
    QCoro::Task<> performCrossDisplayWalk(TaskContext context);

    // DesktopMotionSegmentSource, CompanionDesktopMotionSegments
    bool hasDesktopMotionSegment() const override { return desktopMotionSegment().has_value(); }

Q_SIGNALS:
    // The stage metrics changed under the window tops: the spatial catalog, which reads them
    // from this part, rebuilds the walkable platforms.
    void walkablePlatformsStale();

private:
    bool isGroundedDesktopPoseAnimationName(const std::optional<QString>& name) const;
    QCoro::Task<bool> animateDockPlatformHopLift(TaskContext context, std::uint64_t sequenceID, double from,
                                                 double to, double duration, double apexBoost,
                                                 bool accelerates);
    void recordOutcome(DesktopTravelPace pace);
    void refreshConversationComposite();
    bool onDesktop() const;
    QDateTime now() const;
    CompanionContextCategory currentContextCategory() const;
    double runSpeedFactor(std::optional<QString>* animationName) const;

    Parts m_parts;
    const DesktopLocomotionAutonomyFacts* m_autonomyFacts = nullptr;
    DesktopLocomotionDrive* m_drive = nullptr;
    const ScreenProvider* m_screens = nullptr;
    const TalkativenessModel* m_talkativeness = nullptr;
    const CompanionAmbientMoments* m_ambientMoments = nullptr;
    const CompanionDesktopActivityQueries* m_activities = nullptr;
    const CompanionPresenceMoments* m_presenceMoments = nullptr;
    DesktopResponseController* m_responses = nullptr;
    DesktopTravelChooser* m_travelChooser = nullptr;

    std::optional<QDateTime> m_lastDirectionChangeAt;
    std::optional<QDateTime> m_directionCommitUntil;
    DesktopStagePresenceKeeper m_stagePresence;
};

} // namespace plumora
