#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRestAndWake.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchPresence.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchRestParts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionWeightedAnimationManifest.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <map>

#include <qcoro/qcorotask.h>

class QUuid;

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionAmbientCommentaryGates;
class CompanionAmbientMoments;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionReactionPlaybacks;
class CompanionRestController;
class DesktopArcTraversal;
class DesktopLocomotionController;
class CompanionDriveStore;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;
class DesktopActivityRoutines;
class DesktopAutonomyHolds;
class DesktopAutonomyLocomotion;
class DesktopAutonomyPerching;
class DesktopAutonomyPoses;
class DesktopAutonomyReminders;
class DesktopAutonomyRequests;
class DesktopChatModel;
class CompanionAnimationResolution;
class CompanionMixedOverlayBeats;
class DesktopContextMonitor;
class DesktopTravelChooser;
class DesktopResponseController;
class DesktopStageModel;
class InputIdleSource;
class MenuRoutingModel;
class PlumoraDiagnosticsStore;
class RandomSource;
class ScreenProvider;
class TalkativenessModel;

// Decides what the desktop companion does when nobody touches it: the roaming loop, the choice
// of the next behaviour and its dispatch, and the wind-down of a resting pose before a companion
// swap. Its behaviour parts own their state and are reached by name: the gates that say when
// something else owns the figure (DesktopAutonomyGates), the notch presence
// (DesktopNotchPresence) and the rests and the wake (DesktopRestAndWake). The context the choices
// follow lives in its DesktopContextMonitor, which it asks. One per model, main thread.
class DesktopAutonomyController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The activity family the creator studio runs; empty when none.
    Q_PROPERTY(QString creatorActivityFamilyID READ creatorActivityFamilyIDText NOTIFY
                   creatorActivityFamilyIDChanged)
    Q_PROPERTY(bool creatorQueueIsPlaying READ creatorQueueIsPlaying NOTIFY creatorQueueIsPlayingChanged)
    // Seconds the creator studio waits before a trigger fires.
    Q_PROPERTY(double creatorTriggerDelaySeconds READ creatorTriggerDelaySeconds WRITE
                   setCreatorTriggerDelaySeconds NOTIFY creatorTriggerDelaySecondsChanged)
    Q_PROPERTY(bool creatorTriggerCountdownIsActive READ creatorTriggerCountdownIsActive NOTIFY
                   creatorTriggerCountdownIsActiveChanged)
    // The roaming loop runs.
    Q_PROPERTY(bool roaming READ isRoaming NOTIFY roamingChanged)

public:
    // What the controller reads and drives; all outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        DesktopChatModel& chat;
        CompanionSpeechStateModel& speech;
        const MenuRoutingModel& menu;
        const TalkativenessModel& talkativeness;
        DesktopResponseController& responses;
        DesktopTravelChooser& travel;
        // Owns when the figure last recovered from a landing; the gates below read it there.
        const DesktopLocomotionController& landings;
        // Each may be null.
        CompanionSpeechPlaybackController* speechPlayback = nullptr;
        // The pack's movement variants (runs and trots) and its layered idle beats.
        const CompanionAnimationResolution* animations = nullptr;
        CompanionMixedOverlayBeats* mixedBeats = nullptr;
        // Seconds since the user's last input; none: the user counts as present.
        InputIdleSource* inputIdle = nullptr;
        ScreenProvider* screens = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    // The neighbours it asks; the hub sets them as their owners exist.
    using Neighbours = DesktopAutonomyNeighbours;

    explicit DesktopAutonomyController(const Parts& parts, QObject* parent = nullptr);
    ~DesktopAutonomyController() override;

    Neighbours& neighbours() { return m_neighbours; }
    const Neighbours& neighbours() const { return m_neighbours; }

    // Lifecycle. Bootstrap starts the loop once; `stopDesktopRoaming` (teardown) cancels it, and
    // destroying the controller cancels it too.
    void startDesktopRoaming();
    void stopDesktopRoaming();
    bool isRoaming() const;
    // Delegated to the context monitor (nothing without one).
    void startContextMonitoring();
    void startBrowserAwarenessMonitoring();
    void startRenderClock();

    // Context, as the context monitor answers it (unknown without one).
    CompanionContextCategory currentContextCategory() const;
    // When the current front context began; none without one.
    std::optional<QDateTime> currentContextStartedAt() const;
    // Captures the front context now (at activation and start-up).
    QCoro::Task<> refreshContext(bool interactive);
    DesktopContextMonitor* contextMonitor() const { return m_neighbours.context; }

    // The gates (DesktopAutonomyGates), as the parts around autonomy ask them.
    const DesktopAutonomyGates& gates() const { return m_gates; }
    bool conversationActive() const { return m_gates.conversationActive(); }
    bool ambientThoughtSpeechOnly() const { return m_gates.ambientThoughtSpeechOnly(); }
    bool desktopChatComposerIsVoiceDriven() const { return m_gates.desktopChatComposerIsVoiceDriven(); }
    bool desktopAutonomyHardBlockedIgnoringMenu() const
    {
        return m_gates.desktopAutonomyHardBlockedIgnoringMenu();
    }
    bool desktopAutonomyBlockedByUserInteraction() const
    {
        return m_gates.desktopAutonomyBlockedByUserInteraction();
    }
    bool desktopAutonomyHardBlockedToleratingCompanionSwap() const
    {
        return m_gates.desktopAutonomyHardBlockedToleratingCompanionSwap();
    }
    bool shouldSuspendNotchPresenceLoop() const { return m_gates.shouldSuspendNotchPresenceLoop(); }
    bool shouldSuspendDesktopAutonomy(bool ignoringMenu) const
    {
        return m_gates.shouldSuspendDesktopAutonomy(ignoringMenu);
    }
    bool canSettleDesktopRoutineEndPose(std::uint64_t sequenceID, const TaskContext* context = nullptr) const
    {
        return m_gates.canSettleDesktopRoutineEndPose(sequenceID, context);
    }
    void settleDesktopAutonomyMovementIfNeeded() { m_gates.settleDesktopAutonomyMovementIfNeeded(); }
    void extendDesktopInteractionHold(const QDateTime& until) { m_gates.extendDesktopInteractionHold(until); }

    // Before a companion swap: a seated or resting figure plays its exit once and stands idle.
    // Returns when that is over or was not needed.
    QCoro::Task<> windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context);

    // The next breather between two behaviours, in seconds.
    double nextDesktopBreatherDuration();
    // One pass of the ambient behaviour choice (the loop runs it after each breather).
    QCoro::Task<> performNextDesktopAmbientActivity(TaskContext context);
    // The candidates offered now for the category and the user's presence, in tie order.
    std::vector<BehaviorCandidate> availableBehaviorCandidates(CompanionContextCategory category,
                                                               UserPresence presence);
    // An in-place candidate becomes a short stroll where the figure stands most in the way.
    BehaviorCandidate centerEscapeIfNeeded(const BehaviorCandidate& candidate) const;
    // Records the start, reports "behavior_beat" and runs the candidate's routine.
    QCoro::Task<> dispatch(TaskContext context, BehaviorCandidate candidate, QDateTime now);
    // The user's presence from the seconds since the last input.
    UserPresence currentUserPresence() const;
    static QString beatDispatchCode(BehaviorCandidate::Dispatch::Kind kind);

    // Idle-activity cooldowns, in memory only; routines mark their key when they finish.
    void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate)
    {
        m_cooldowns.markDesktopIdleActivityCooldown(key, referenceDate);
    }
    const DesktopIdleActivityCooldownTable& desktopIdleActivityCooldowns() const { return m_cooldowns; }

    // State other routines keep here.
    QDateTime desktopLastSitAt() const { return m_lastSitAt; }
    void setDesktopLastSitAt(const QDateTime& at) { m_lastSitAt = at; }
    QDateTime desktopLastHopAt() const { return m_lastHopAt; }
    void setDesktopLastHopAt(const QDateTime& at) { m_lastHopAt = at; }
    // Music: the last dance, the settled-to-music start, a pending dance boost (the context
    // monitor's when there is one).
    QDateTime desktopLastMusicDanceAt() const;
    void setDesktopLastMusicDanceAt(const QDateTime& at);
    std::optional<QDateTime> desktopMusicSettledStartedAt() const;
    void setDesktopMusicSettledStartedAt(const std::optional<QDateTime>& at);
    std::optional<QDateTime> pendingMusicDanceBoostArmedAt() const;
    void setPendingMusicDanceBoostArmedAt(const std::optional<QDateTime>& at);
    // Read from their owners: the last landing recovery from locomotion, the last perch of the
    // companion's own from the perch part (the distant past before the first).
    QDateTime desktopLastLandingRecoveryAt() const;
    QDateTime desktopLastAutonomousPerchAt() const;
    QDateTime desktopLastDirectionChangeAt() const { return m_lastDirectionChangeAt; }
    QDateTime desktopDirectionCommitUntil() const { return m_directionCommitUntil; }
    void setDesktopDirectionCommitment(const QDateTime& changedAt, const QDateTime& commitUntil);
    // Where the user last set the companion down; cleared on a companion swap.
    const std::optional<double>& userHotspotProgress() const { return m_userHotspotProgress; }
    void setUserHotspotProgress(std::optional<double> progress) { m_userHotspotProgress = progress; }
    bool desktopBehaviorBeatEmptyReported() const { return m_beatEmptyReported; }

    // In-place activities that tolerate an open menu panel or a conversation, counted while they
    // run.
    int inPlaceActivityMenuToleranceDepth() const { return m_menuToleranceDepth; }
    void adjustInPlaceActivityMenuToleranceDepth(int delta);
    int inPlaceActivityConversationToleranceDepth() const { return m_conversationToleranceDepth; }
    void adjustInPlaceActivityConversationToleranceDepth(int delta);

    // Special events that hold autonomy while they run.
    bool sirenSpecialEventIsActive() const { return m_gates.sirenSpecialEventIsActive(); }
    void setSirenSpecialEventIsActive(bool active) { m_gates.setSirenSpecialEventIsActive(active); }
    bool vacuumSpecialEventIsActive() const { return m_gates.vacuumSpecialEventIsActive(); }
    void setVacuumSpecialEventIsActive(bool active) { m_gates.setVacuumSpecialEventIsActive(active); }

    // The creator studio's running activity and queue.
    const std::optional<QString>& creatorActivityFamilyID() const { return m_creatorFamilyID; }
    QString creatorActivityFamilyIDText() const { return m_creatorFamilyID.value_or(QString()); }
    void setCreatorActivityFamilyID(const std::optional<QString>& id);
    const std::optional<std::uint64_t>& creatorActivitySequenceID() const
    {
        return m_gates.creatorActivitySequenceID();
    }
    void setCreatorActivitySequenceID(std::optional<std::uint64_t> id)
    {
        m_gates.setCreatorActivitySequenceID(id);
    }
    bool creatorQueueIsPlaying() const { return m_creatorQueuePlaying; }
    void setCreatorQueueIsPlaying(bool playing);
    double creatorTriggerDelaySeconds() const { return m_creatorTriggerDelay; }
    void setCreatorTriggerDelaySeconds(double seconds);
    bool creatorTriggerCountdownIsActive() const { return m_creatorCountdownActive; }
    void setCreatorTriggerCountdownIsActive(bool active);
    // The task that plays the creator queue; a swap's wind-down stops it when it owns the motion.
    void setCreatorQueueTask(TaskHandle task) { m_creatorQueueTask = std::move(task); }

    // Where the companion shows at the notch (DesktopNotchPresence).
    DesktopNotchPresence& notchPresence() { return m_notchPresence; }
    NotchPresenceState notchPresenceState() const { return m_notchPresence.notchPresenceState(); }
    void setNotchPresenceState(NotchPresenceState state) { m_notchPresence.setNotchPresenceState(state); }
    NotchShoulder notchInteractionShoulder() const { return m_notchPresence.notchInteractionShoulder(); }
    void setNotchInteractionShoulder(NotchShoulder shoulder)
    {
        m_notchPresence.setNotchInteractionShoulder(shoulder);
    }
    QDateTime notchPresenceTransitionStartedAt() const
    {
        return m_notchPresence.notchPresenceTransitionStartedAt();
    }
    void restartNotchPresenceTransition() { m_notchPresence.restartNotchPresenceTransition(); }

    // --- Activities: the pack's reviewed activities, their wind-down, cleaning and the special
    // events (+Activities, +Cleaning, +SpecialEvents) ---

    // Plays the family for the category when it may play now, after taking the figure where it
    // is performed; false only when it played nothing and recorded a no-op.
    QCoro::Task<bool> performReviewedBriskoDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                     CompanionContextCategory category);
    // Enter, the held loops with variations, exit, idle again; true when the exit ran. Runs under
    // `sequenceID` and stops quietly once another motion takes the figure.
    QCoro::Task<bool> performReviewedBriskoDesktopPhasedActivity(
        TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID);
    // The cleaning family: floor and wall segments, walking to the wall and back while it cleans.
    // Falls back to the phased playback when the pack lacks one of the clips it alternates.
    QCoro::Task<bool> performMopwellCleaningPhasedActivity(TaskContext context,
                                                           ReviewedBriskoDesktopActivityDescriptor descriptor,
                                                           std::uint64_t sequenceID);
    // The families of the selected pack offered for the category (all their clips exist).
    std::vector<DesktopActivityRoutines::ReviewedFamily>
    eligibleReviewedFamilies(CompanionContextCategory category) const;
    // The figure is in a phased activity with an exit clip, or seated on the floor.
    bool desktopActivityHasExitPose() const;
    bool currentDesktopBaseIsPhasedActivityWindDown() const;
    // A conversation begins: the activity or sit plays its exit once, then the figure stands idle.
    void windDownDesktopPhasedActivityForConversationIfNeeded();
    // A conversation begins: the figure keeps its activity or seated pose; true when it does.
    bool holdDesktopRestingPoseForConversationIfNeeded();
    // Whether a spoken desktop thought may start over the clip playing now.
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const;

    bool packHasSpecialEvents() const;
    // The ambient special event: one of the pack's events by weight, else an idle pose or a stroll.
    QCoro::Task<> performDesktopSpecialEvent(TaskContext context, CompanionContextCategory category);
    // One siren or vacuum event at a time each; false when one runs or the pack has no clip.
    bool fireAmbientSiren(bool isDev);
    bool fireAmbientVacuum();
    // The creator studio's and developer panel's triggers; refusals go to the status line.
    Q_INVOKABLE void creatorTriggerSpecialEvent(const QString& clip);
    Q_INVOKABLE void devTriggerWindowVacuum();
    Q_INVOKABLE void devTriggerSixSeven();
    // What the activities play through, and the window vacuum gag; each may stay null.
    void setActivityStage(DesktopActivityStage* stage) { m_activityStage = stage; }
    void setWindowVacuum(DesktopWindowVacuum* vacuum) { m_windowVacuum = vacuum; }

private:
    QCoro::Task<bool> performReviewedBriskoDesktopOneShotActivity(
        TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID);
    void recordReviewedFamilyNoop(const QString& familyID, const QString& reason);
    QCoro::Task<std::optional<std::uint64_t>> relocateWhileCleaning(TaskContext context, double toProgress,
                                                                    QString walkClip, QString settleInto);
    QCoro::Task<> runDesktopSpecialEvent(TaskContext context, QString clip, bool isDev);
    // `endHold`, when given, clears the gate the event holds once it is over.
    void startDesktopSpecialEvent(const QString& clip, bool isDev,
                                  void (DesktopAutonomyGates::*endHold)(bool) = nullptr);
    // The special events whose clip the loaded scene has, in the pack's order.
    std::vector<CompanionWeightedAnimationManifest> availableSpecialEvents() const;
    std::vector<QString> availableSpecialEventClips(const QString& marker) const;
    bool specialEventTriggerRefused(const QString& notOnDesktopMessage);
    // The clip's length in the loaded scene (`fallback` without one), clamped.
    double activityClipWait(const QString& animationName, double fallback, double lower, double upper) const;
    bool sceneHasActivityClip(const QString& animationName) const;
    bool activityGuard(const TaskContext& context, std::uint64_t sequenceID) const;
    double secondsSinceLastUserInput() const;
    // The exit of the activity or floor sit the figure is in.
    std::optional<QString> desktopActivityExitAnimationName() const;
    // Stops the creator studio's run when it owns the figure now; false when it does not.
    bool releaseCreatorRunIfOwning();

    DesktopActivityStage* m_activityStage = nullptr;
    DesktopWindowVacuum* m_windowVacuum = nullptr;
    // --- end of the activities ---

Q_SIGNALS:
    void creatorActivityFamilyIDChanged();
    void creatorQueueIsPlayingChanged();
    void creatorTriggerDelaySecondsChanged();
    void creatorTriggerCountdownIsActiveChanged();
    void roamingChanged();

private:
    QCoro::Task<> runDesktopRoamingLoop(TaskContext context);
    QCoro::Task<> runRoamingPass(TaskContext context);
    bool dockPlatformGone() const;
    QCoro::Task<> waitOutDesktopRestingPoseWindDownForCompanionSwap(TaskContext context);
    double restingPoseWaitSeconds(const QString& animationName) const;
    bool desktopFigureFree() const;
    void armMusicDanceBoostIfDue();
    std::optional<ContextShift> latestContextShift() const;
    // The perch or watch plan for the last front context, when it has one.
    std::optional<DesktopContextExcursionPlan>
    currentContextExcursionPlan(CompanionContextCategory category) const;
    void reportBehaviorEvent(const QString& message, const std::map<QString, QString>& metadata);
    QCoro::Task<> performDesktopIdleVariationBeat(TaskContext context);
    QCoro::Task<> performDesktopActiveRoamingRoutine(TaskContext context, CompanionContextCategory category);
    QCoro::Task<> performShortStroll(TaskContext context, double minimumDistance);
    bool shouldHopDuringActiveRoaming(CompanionContextCategory category, int step);
    DesktopTravelPace activeRoamingPace(CompanionContextCategory category, int step);
    bool shouldSettleAfterActiveRoaming(CompanionContextCategory category);
    bool shouldExpressiveHoldAfterActiveRoaming(CompanionContextCategory category);
    double energyDeficit() const;
    CompanionTalkativenessLevel talkativenessLevel() const;

    Parts m_parts;
    Neighbours m_neighbours;

    QDateTime m_lastDirectionChangeAt;
    QDateTime m_directionCommitUntil;
    QDateTime m_lastSitAt;
    QDateTime m_lastHopAt;
    QDateTime m_lastMusicDanceAt;
    std::optional<QDateTime> m_musicSettledStartedAt;
    std::optional<QDateTime> m_musicDanceBoostArmedAt;
    DesktopIdleActivityCooldownTable m_cooldowns;
    bool m_beatEmptyReported = false;
    std::optional<QString> m_creatorFamilyID;
    bool m_creatorQueuePlaying = false;
    double m_creatorTriggerDelay = 0;
    bool m_creatorCountdownActive = false;
    TaskHandle m_creatorQueueTask;
    int m_menuToleranceDepth = 0;
    int m_conversationToleranceDepth = 0;
    std::optional<double> m_userHotspotProgress;

    // --- Activity routines: context excursions, expressive holds, sits and recharges, hops and
    // naps (DesktopAutonomyController+Excursion, +Holds, +Sit, +Hop, +Nap). Each routine takes the
    // figure by a new motion sequence, checks it after every wait and records its own outcome and
    // cooldown. ---
public:
    // The parts the routines perform with; the hub hands them in once they exist. Until then
    // the routines' candidates are not offered and each routine returns at once.
    struct ActivityRoutineParts
    {
        DesktopLocomotionController* locomotion = nullptr;
        DesktopArcTraversal* flight = nullptr;
        CompanionPlaybackModel* playback = nullptr;
        CompanionAnimationResolution* resolution = nullptr;
        const CompanionReactionPlaybacks* reactions = nullptr;
        const CompanionAmbientMoments* ambientMoments = nullptr;
        const CompanionPresenceMoments* presenceMoments = nullptr;
        CompanionRestController* rest = nullptr;
        CompanionAmbientCommentaryGates* commentary = nullptr;
        AppStatusModel* status = nullptr;
    };
    void setActivityRoutineParts(const ActivityRoutineParts& parts) { m_routineParts = parts; }
    bool activityRoutinesReady() const;

    // Jumps up beside the front window, holds the plan's pose and line there and hops back down;
    // true only when it came back down to the floor.
    QCoro::Task<bool> performContextExcursion(TaskContext context, DesktopContextExcursionPlan plan);
    // The two jumps of an excursion: up over `distance` of the stage to the perch, and back down
    // after the hold.
    static double contextExcursionUpDuration(double distance);
    static double contextExcursionUpPeak(double stageHeight, double avatarHeight, double targetLift);
    static double contextExcursionDownDuration(double holdSeconds);
    static double contextExcursionDownPeak(double targetLift);
    // The pose held at a perch of `style` (also the perch part's quiet and dance poses).
    CompanionAnimationPlayback contextExcursionPlayback(DesktopContextExcursionStyle style) const;
    // A moment in place that suits the category, with its caption, line and hold.
    QCoro::Task<> performDesktopExpressiveHold(TaskContext context, CompanionContextCategory category);
    std::optional<DesktopSemanticMoment> expressiveHoldMoment(CompanionContextCategory category) const;
    // Sits down where the figure stands (a rest when `extended`) and stands up again.
    QCoro::Task<> performDesktopSitRoutine(TaskContext context, CompanionContextCategory category,
                                           bool extended, BehaviorArchetype outcomeArchetype);
    // A nap when tired enough and the draw says so, else an extended sit.
    QCoro::Task<> performDesktopRechargeRoutine(TaskContext context, CompanionContextCategory category);
    // One jump in place with the pack's jump clips, now and then with a line.
    QCoro::Task<> performDesktopHopRoutine(TaskContext context, CompanionContextCategory category);

private:
    QCoro::Task<> performDesktopNapRoutine(TaskContext context, CompanionContextCategory category);
    // Takes the figure for a routine in place: a new motion sequence, held where it stands, no
    // reaction or gaze holding the pose. Answers the sequence.
    std::uint64_t claimDesktopFigureForRoutine(bool clearCursorAttention);
    // The line a routine shows, after the talkativeness roll (none when it fails).
    std::optional<QString> resolveRoutineLine(const std::optional<QString>& line,
                                              CompanionAmbientCommentaryKind kind);
    // Speaks `spoken` for the shown line when the speech gates agree on `shown`.
    void speakRoutineLineIfAllowed(const std::optional<QString>& shown, const std::optional<QString>& spoken,
                                   CompanionAmbientCommentaryKind kind);
    void setRoutineStatus(const QString& status);
    void recordRoutineOutcome(BehaviorArchetype archetype, const QString& cooldownKey);
    QString routineCompanionName() const;
    std::optional<QString> routineRoleAnimation(const CompanionAnimationSemanticRoleGroups& groups) const;
    CompanionAnimationPlayback routineLoopingPlayback(const std::optional<QString>& name,
                                                      const QString& emote) const;
    std::optional<double> routineSceneDuration(const std::optional<QString>& name) const;
    void refreshRoutineConversationComposite();
    void setRoutinePlayback(const std::optional<QString>& name, bool loops,
                            std::vector<NativeSpineQueuedAnimation> queued = {});
    bool canContinueRoutine(const TaskContext& context, std::uint64_t sequenceID) const;
    bool routineGracefulExit(std::uint64_t sequenceID) const;

    ActivityRoutineParts m_routineParts;
    // --- end of the activity routines ---

    // The notch presence and the rests (DesktopNotchPresence, DesktopRestAndWake), as the parts
    // around them ask.
public:
    using NotchRestParts = DesktopNotchRestParts;
    // The hub hands them in once built; both parts read them here.
    void setNotchRestParts(const NotchRestParts& parts) { m_notchRest = parts; }

    void setNotchPresence(NotchPresenceState state, const std::optional<QString>& message, bool syncPlayback,
                          bool preserveShoulder, std::optional<NotchShoulder> preferredShoulder,
                          bool restartTransition)
    {
        m_notchPresence.setNotchPresence(state, message, syncPlayback, preserveShoulder, preferredShoulder,
                                         restartTransition);
    }
    const std::optional<QString>& notchPresenceMessage() const
    {
        return m_notchPresence.notchPresenceMessage();
    }
    void suspendNotchPresenceIfNeeded() { m_notchPresence.suspendNotchPresenceIfNeeded(); }
    void showNotchPresenceCrown() { m_notchPresence.showNotchPresenceCrown(); }
    void startNotchPresenceLoop() { m_notchPresence.startNotchPresenceLoop(); }
    bool notchPresenceLoopRunning() const { return m_notchPresence.notchPresenceLoopRunning(); }
    void applyNotchSleepPresence(bool syncPlayback) { m_notchPresence.applyNotchSleepPresence(syncPlayback); }
    void clearNotchSleepCommentaryCycle() { m_notchPresence.clearNotchSleepCommentaryCycle(); }
    double nextNotchSleepPresenceRefreshDelay(const QDateTime& referenceDate) const
    {
        return m_notchPresence.nextNotchSleepPresenceRefreshDelay(referenceDate);
    }

    DesktopRestAndWake& restAndWake() { return m_rest; }
    void applyDesktopSleepCommentaryCycle() { m_rest.applyDesktopSleepCommentaryCycle(); }
    void clearDesktopSleepCommentaryCycle() { m_rest.clearDesktopSleepCommentaryCycle(); }
    void startBreakRest() { m_rest.startBreakRest(); }
    QCoro::Task<> handleScreensaverActivated() { return m_rest.handleScreensaverActivated(); }
    QCoro::Task<> handleScreensaverDeactivated() { return m_rest.handleScreensaverDeactivated(); }
    void cancelScreensaverTasks() { m_rest.cancelScreensaverTasks(); }
    std::uint64_t screensaverSignalGeneration() const { return m_rest.screensaverSignalGeneration(); }
    bool screensaverSystemActive() const { return m_rest.screensaverSystemActive(); }
    bool screensaverActivationPending() const { return m_rest.screensaverActivationPending(); }
    bool screensaverWakeRunning() const { return m_rest.screensaverWakeRunning(); }

private:
    NotchRestParts m_notchRest;
    // The behaviour parts, each over the state above; the later ones use the earlier ones, and
    // go first.
    DesktopAutonomyGates m_gates;
    DesktopNotchPresence m_notchPresence;
    DesktopRestAndWake m_rest;

    // Declared last: destroying it cancels the loop before the state above goes.
    SerialTask m_roamingTask;
};

} // namespace plumora
