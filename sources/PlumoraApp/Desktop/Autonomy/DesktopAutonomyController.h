#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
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
// [notch presence and rest] forward declarations
class AppSettingsModel;
class AppStatusModel;
class CompanionAmbientCommentaryGates;
class CompanionNotchActivities;
class CompanionPlaybackModel;
class CompanionRestController;
class CompanionSpeechController;
class DesktopLocomotionController;
class NotchSurfaceFacts;
class PlacementModel;
class ProgressionDisplayModel;
class SpeechCaptureSession;
struct CompanionAnimationPlayback;
struct ReminderItem;
// [notch presence and rest] end

// Decides what the desktop companion does when nobody touches it: the roaming loop, the gates
// that say when something else owns the figure, the choice of the next behaviour and its
// dispatch, and the wind-down of a resting pose before a companion swap. The context the
// choices follow lives in its DesktopContextMonitor, which it asks. One per model, main thread.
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
    // The neighbours it asks; the hub sets them as their owners exist. Each may stay null.
    struct Neighbours
    {
        DesktopAutonomyLocomotion* locomotion = nullptr;
        DesktopAutonomyPerching* perching = nullptr;
        DesktopActivityRoutines* routines = nullptr;
        DesktopAutonomyRequests* requests = nullptr;
        DesktopAutonomyReminders* reminders = nullptr;
        DesktopAutonomyHolds* holds = nullptr;
        DesktopAutonomyPoses* poses = nullptr;
        // The context the choices follow, and the needs they weigh.
        DesktopContextMonitor* context = nullptr;
        CompanionDriveStore* drive = nullptr;
    };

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

    // Gates: each reads the live state, so a routine asks again after every await.
    bool conversationActive() const;
    bool ambientThoughtSpeechOnly() const;
    bool desktopChatComposerIsVoiceDriven() const;
    bool desktopAutonomyHardBlockedIgnoringMenu() const;
    bool desktopAutonomyBlockedByUserInteraction() const;
    bool desktopAutonomyHardBlockedToleratingCompanionSwap() const;
    bool shouldSuspendNotchPresenceLoop() const;
    bool shouldSuspendDesktopAutonomy(bool ignoringMenu) const;
    // Whether a routine started under `sequenceID` may still put the figure into its closing pose
    // (false once `context` is cancelled).
    bool canSettleDesktopRoutineEndPose(std::uint64_t sequenceID, const TaskContext* context = nullptr) const;
    // Freezes an autonomous move a gate has closed on, leaving the figure idle where it stands.
    void settleDesktopAutonomyMovementIfNeeded();

    // The user's hold: autonomy starts nothing before `until`. Only ever extends the hold.
    void extendDesktopInteractionHold(const QDateTime& until);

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
    QDateTime desktopLastLandingRecoveryAt() const { return m_lastLandingRecoveryAt; }
    void setDesktopLastLandingRecoveryAt(const QDateTime& at) { m_lastLandingRecoveryAt = at; }
    QDateTime desktopLastAutonomousPerchAt() const { return m_lastAutonomousPerchAt; }
    void setDesktopLastAutonomousPerchAt(const QDateTime& at) { m_lastAutonomousPerchAt = at; }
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
    bool sirenSpecialEventIsActive() const { return m_sirenActive; }
    void setSirenSpecialEventIsActive(bool active) { m_sirenActive = active; }
    bool vacuumSpecialEventIsActive() const { return m_vacuumActive; }
    void setVacuumSpecialEventIsActive(bool active) { m_vacuumActive = active; }

    // The creator studio's running activity and queue.
    const std::optional<QString>& creatorActivityFamilyID() const { return m_creatorFamilyID; }
    QString creatorActivityFamilyIDText() const { return m_creatorFamilyID.value_or(QString()); }
    void setCreatorActivityFamilyID(const std::optional<QString>& id);
    const std::optional<std::uint64_t>& creatorActivitySequenceID() const { return m_creatorSequenceID; }
    void setCreatorActivitySequenceID(std::optional<std::uint64_t> id) { m_creatorSequenceID = id; }
    bool creatorQueueIsPlaying() const { return m_creatorQueuePlaying; }
    void setCreatorQueueIsPlaying(bool playing);
    double creatorTriggerDelaySeconds() const { return m_creatorTriggerDelay; }
    void setCreatorTriggerDelaySeconds(double seconds);
    bool creatorTriggerCountdownIsActive() const { return m_creatorCountdownActive; }
    void setCreatorTriggerCountdownIsActive(bool active);
    // The task that plays the creator queue; a swap's wind-down stops it when it owns the motion.
    void setCreatorQueueTask(TaskHandle task) { m_creatorQueueTask = std::move(task); }

    // Where the companion shows at the notch.
    NotchPresenceState notchPresenceState() const { return m_notchPresence; }
    void setNotchPresenceState(NotchPresenceState state);
    NotchShoulder notchInteractionShoulder() const { return m_notchShoulder; }
    void setNotchInteractionShoulder(NotchShoulder shoulder);
    QDateTime notchPresenceTransitionStartedAt() const { return m_notchTransitionStartedAt; }
    void restartNotchPresenceTransition();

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
    void startDesktopSpecialEvent(const QString& clip, bool isDev, bool* activeFlag);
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
    void notchPresenceStateChanged();
    void notchInteractionShoulderChanged();
    void notchPresenceTransitionStartedAtChanged();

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
    // Browser awareness hides the companion on sensitive content (the context monitor says).
    bool browserAwarenessSuppressesCompanion() const;
    bool audioPlayerPlays() const;
    bool speechListeningArming() const;
    bool isListening() const;

    Parts m_parts;
    Neighbours m_neighbours;

    QDateTime m_lastDirectionChangeAt;
    QDateTime m_directionCommitUntil;
    QDateTime m_lastSitAt;
    QDateTime m_lastHopAt;
    QDateTime m_lastMusicDanceAt;
    QDateTime m_lastLandingRecoveryAt;
    QDateTime m_lastAutonomousPerchAt;
    std::optional<QDateTime> m_musicSettledStartedAt;
    std::optional<QDateTime> m_musicDanceBoostArmedAt;
    DesktopIdleActivityCooldownTable m_cooldowns;
    bool m_beatEmptyReported = false;
    bool m_sirenActive = false;
    bool m_vacuumActive = false;
    std::optional<QString> m_creatorFamilyID;
    std::optional<std::uint64_t> m_creatorSequenceID;
    bool m_creatorQueuePlaying = false;
    double m_creatorTriggerDelay = 0;
    bool m_creatorCountdownActive = false;
    TaskHandle m_creatorQueueTask;
    int m_menuToleranceDepth = 0;
    int m_conversationToleranceDepth = 0;
    std::optional<double> m_userHotspotProgress;
    NotchPresenceState m_notchPresence = NotchPresenceState::crown;
    NotchShoulder m_notchShoulder = NotchShoulder::left;
    QDateTime m_notchTransitionStartedAt;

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

    // [notch presence and rest] The companion's presence at the notch and its loop, the sleep
    // talk, the manual break and the screensaver rest, and the wake from it.
public:
    // The parts the notch presence and the rests drive; the hub hands them in once built. Each
    // may stay null, and then its step is skipped.
    struct NotchRestParts
    {
        PlacementModel* placement = nullptr;
        CompanionNotchActivities* notch = nullptr;
        CompanionRestController* rest = nullptr;
        CompanionPlaybackModel* playback = nullptr;
        CompanionAnimationResolution* resolution = nullptr;
        CompanionSpeechController* speaker = nullptr;
        SpeechCaptureSession* speechCapture = nullptr;
        DesktopLocomotionController* locomotion = nullptr;
        AppStatusModel* status = nullptr;
        const AppSettingsModel* settings = nullptr;
        // The sleep Z counters of both surfaces.
        ProgressionDisplayModel* floats = nullptr;
        const NotchSurfaceFacts* notchSurface = nullptr;
    };
    void setNotchRestParts(const NotchRestParts& parts) { m_notchRest = parts; }

    // The one change of the notch presence: state, line, shoulder, lean-out clock, bubbles and,
    // with `syncPlayback`, the figure's playback (with the pack's entry or exit clip).
    void setNotchPresence(NotchPresenceState state, const std::optional<QString>& message, bool syncPlayback,
                          bool preserveShoulder, std::optional<NotchShoulder> preferredShoulder,
                          bool restartTransition);
    // The line shown in the notch presence bubble.
    const std::optional<QString>& notchPresenceMessage() const { return m_notchPresenceMessage; }
    // The user turned to the companion: the notch figure goes quiet at the crown.
    void suspendNotchPresenceIfNeeded();
    // The notch figure at rest in the crown (visibility suppression, the end of a rest).
    void showNotchPresenceCrown();
    // (Re)starts the notch presence loop; the running one is cancelled first.
    void startNotchPresenceLoop();
    bool notchPresenceLoopRunning() const { return m_notchAmbientTask.isRunning(); }

    // Sleep talk: one step of each surface's cycle, and their reset.
    void applyNotchSleepPresence(bool syncPlayback);
    void applyDesktopSleepCommentaryCycle();
    void clearNotchSleepCommentaryCycle();
    void clearDesktopSleepCommentaryCycle();
    // Seconds until the next notch sleep step is worth running.
    double nextNotchSleepPresenceRefreshDelay(const QDateTime& referenceDate) const;

    // The manual break: asleep until the user wakes the companion.
    void startBreakRest();
    // The screensaver or lock started (rest after 0.45 s) or ended (the wake).
    QCoro::Task<> handleScreensaverActivated();
    QCoro::Task<> handleScreensaverDeactivated();
    // The user woke the companion: both screensaver routines stand down.
    void cancelScreensaverTasks();
    std::uint64_t screensaverSignalGeneration() const { return m_screensaverSignalGeneration; }
    bool screensaverSystemActive() const { return m_screensaverSystemActive; }
    bool screensaverActivationPending() const { return m_screensaverActivationTask.isRunning(); }
    bool screensaverWakeRunning() const { return m_screensaverWakeTask.isRunning(); }

private:
    QCoro::Task<> runNotchPresenceLoop(TaskContext context);
    QCoro::Task<> performNotchAmbientBeat(TaskContext context);
    void quietNotchSpeech(bool restoreVisualState);
    bool currentNotchPackContainsAnimation(const QString& name) const;
    std::optional<CompanionAnimationPlayback> notchExitPlayback(NotchPresenceState oldState) const;
    CompanionAnimationPlayback notchEntryPlayback(CompanionAnimationPlayback presence) const;
    void countSleepZFloat(std::optional<QDateTime>& nextAt, bool notch);
    std::uint64_t advanceScreensaverSignalGeneration(bool isActive);
    bool screensaverSignalIsCurrent(std::uint64_t generation, bool isActive) const;
    QCoro::Task<> runScreensaverActivation(TaskContext context, std::uint64_t generation);
    ReminderItem restItem(const QString& title, const QString& note) const;
    void notchScreensaverWake();
    void desktopScreensaverStop(const QUuid& restID);
    struct ScreensaverWakePlan;
    ScreensaverWakePlan screensaverWakePlan(const QUuid& restID);
    std::optional<QString> postWakeIdleAnimationName();
    QCoro::Task<> runScreensaverWake(TaskContext context, ScreensaverWakePlan plan);
    bool screensaverWakeMayGoOn(const TaskContext& context) const;
    QString restCompanionName() const;
    void setRestStatus(const QString& status);

    NotchRestParts m_notchRest;
    std::optional<QString> m_notchPresenceMessage;
    std::optional<QDateTime> m_notchSleepCommentaryVisibleUntil;
    std::optional<QDateTime> m_notchSleepCommentaryNextShowAt;
    std::optional<QDateTime> m_desktopSleepCommentaryVisibleUntil;
    std::optional<QDateTime> m_desktopSleepCommentaryNextShowAt;
    std::optional<QDateTime> m_notchSleepZFloatNextAt;
    std::optional<QDateTime> m_desktopSleepZFloatNextAt;
    std::optional<QString> m_lastNotchSleepCommentary;
    std::optional<QString> m_lastDesktopSleepCommentary;
    std::uint64_t m_screensaverSignalGeneration = 0;
    bool m_screensaverSystemActive = false;
    // Declared after the state they touch, so they are cancelled before it goes.
    SerialTask m_notchAmbientTask{m_parts.clock, this, QStringLiteral("notch-presence")};
    SerialTask m_screensaverActivationTask{m_parts.clock, this, QStringLiteral("screensaver-activation")};
    SerialTask m_screensaverWakeTask{m_parts.clock, this, QStringLiteral("screensaver-wake")};
    // [notch presence and rest] end

    // Declared last: destroying it cancels the loop before the state above goes.
    SerialTask m_roamingTask;
};

} // namespace plumora
