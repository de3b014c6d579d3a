#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Desktop/Autonomy/ChatTurnAutonomy.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopBehaviorChoice.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursions.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopExpressiveHolds.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopHopRoutine.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRestAndWake.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoamingLoop.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopSitAndNapRoutines.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopSpecialEvents.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopStretchReminderRoutine.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopSwapWindDown.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchPresence.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchRestParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionAmbientCommentaryGates;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionConversationComposite;
class CompanionDesktopActivityQueries;
class CompanionMixedOverlayBeats;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopContextMonitor;
class DesktopHobbyVenues;
class DesktopLocomotionController;
class DesktopResponseController;
class DesktopStageModel;
class DesktopTravelChooser;
class DesktopTravelPlanner;
class InputIdleSource;
class MenuPanelPresence;
class PlumoraDiagnosticsStore;
class RandomSource;
class ScreenProvider;
class TalkativenessModel;

// What the desktop companion does when nobody touches it. A dispatcher over behaviour parts that
// each own their state and are found by name: the gates (DesktopAutonomyGates), the roaming loop
// (DesktopRoamingLoop), the choice of the next behaviour and its dispatch (DesktopBehaviorChoice),
// the context it follows (DesktopAutonomyContext over its DesktopContextMonitor), the in-place
// routines (DesktopRoutineStage, DesktopSitAndNapRoutines, DesktopHopRoutine,
// DesktopExpressiveHolds, DesktopContextExcursions), the activities (DesktopReviewedActivities,
// DesktopSpecialEvents, DesktopCreatorRun), the swap wind-down (DesktopSwapWindDown), the notch
// presence (Notch/DesktopNotchPresence) and the rests and the wake (DesktopRestAndWake). It builds
// them with direct references to each other, keeps the state several share (the cooldowns, the
// user's hotspot) and the roaming loop's start and stop, and hands out the parts themselves: a
// caller asks the part that does the work. The interfaces it implements are the ones whose
// answers combine several parts (or the parts below and beside autonomy). One per model, main
// thread.
class DesktopAutonomyController : public QObject,
                                  public DesktopLocomotionRequestAutonomy,
                                  public SnapPerchAutonomy,
                                  public DesktopAutonomy,
                                  public CompanionSwapStage,
                                  public CompanionSwapResets,
                                  public NotchPresenceControl,
                                  public CompanionSpeechAutonomy,
                                  public BootstrapDesktop,
                                  public ChatTurnAutonomy
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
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
        const MenuPanelPresence& menu;
        const TalkativenessModel& talkativeness;
        DesktopResponseController& responses;
        DesktopTravelChooser& travel;
        // The voice-frequency roll and the surfaces' gates every autonomous line takes.
        CompanionAmbientCommentaryGates& commentary;
        // The parts below autonomy its behaviour parts drive and read; locomotion owns when the
        // figure last recovered from a landing, the perch part when it last perched on its own.
        DesktopAutonomyCollaborators collaborators;
        // Holds the loop still while a companion swap runs.
        const CompanionSwapChoreography& swap;
        // The conversation composite a routine's new base clip refreshes.
        CompanionConversationComposite& conversationComposite;
        // The figure's base clip and the activity it rests in, as a swap's wind-down reads them.
        CompanionAnimationServices animation;
        CompanionDesktopActivityQueries& activityQueries;
        // What the activities play through besides locomotion: the conversation's layered
        // states, hobby venues, travel plans and the status line.
        CompanionConversationBeats& conversation;
        DesktopHobbyVenues& venues;
        const DesktopTravelPlanner& travelPlans;
        // The chat turn's thinking mark, built after autonomy (DesktopReplyThinkingRelay.h).
        const DesktopReplyThinking& replyThinking;
        AppStatusModel& status;
        // Each may be null.
        CompanionSpeechPlaybackController* speechPlayback = nullptr;
        // The pack's movement variants (runs and trots) and its layered idle beats.
        const CompanionAnimationResolution* animations = nullptr;
        CompanionMixedOverlayBeats* mixedBeats = nullptr;
        // Seconds since the user's last input; none: the user counts as present.
        InputIdleSource* inputIdle = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The roaming loop starts no ambient behaviour (DesktopRoamingLoop::Parts::holdsStill).
        bool holdsStill = false;
        // DesktopRoamingLoop::Parts::walkRoute.
        std::vector<double> walkRoute;
        // What the in-place routines and the notch presence and rests play with; a routine whose
        // parts are missing is not offered, a step whose part is missing is skipped.
        DesktopActivityRoutineParts routineParts;
        DesktopNotchRestParts notchRest;
    };
    explicit DesktopAutonomyController(const Parts& parts, QObject* parent = nullptr);
    ~DesktopAutonomyController() override;

    // Lifecycle (DesktopRoamingLoop). Bootstrap starts the loop once; `stopDesktopRoaming`
    // (teardown) cancels it, and destroying the controller cancels it too.
    void startDesktopRoaming() override { m_loop.startDesktopRoaming(); }
    void stopDesktopRoaming() { m_loop.stopDesktopRoaming(); }
    bool isRoaming() const { return m_loop.isRoaming(); }
    // Measures the walkable platforms on the companion's screen again (locomotion's).
    void refreshWalkablePlatforms() override;
    // Delegated to the context monitor.
    void startContextMonitoring() override;
    void startBrowserAwarenessMonitoring() override;
    void startRenderClock() override;
    // The spatial catalog starts with locomotion.
    void startSpatialCatalog() override {}
    // The needs' last write, at quit or on schedule.
    void persistDriveIfNeeded(bool force, const QDateTime& now) override;
    // An ambient line started speaking: the commentary waits after it.
    void setLastAmbientSpeechAt(const QDateTime& at) override;

    // Context, as the context monitor answers it (DesktopAutonomyContext).
    CompanionContextCategory currentContextCategory() const override
    {
        return m_context.currentContextCategory();
    }
    // Captures the front context now (at activation and start-up).
    QCoro::Task<> refreshContext(bool interactive) override;
    // The context, the needs and the creator run as the animation parts ask them.
    DesktopAutonomyContext& context() { return m_context; }

    // The gates (DesktopAutonomyGates); below, the questions of the interfaces autonomy serves.
    const DesktopAutonomyGates& gates() const { return m_gates; }
    DesktopAutonomyGates& gates() { return m_gates; }
    bool conversationActive() const override { return m_gates.conversationActive(); }
    bool desktopAutonomyBlockedByUserInteraction() const override
    {
        return m_gates.desktopAutonomyBlockedByUserInteraction();
    }

    // The behaviour choice and its dispatch; it reads the last landing recovery from locomotion
    // and the last perch of the companion's own from the perch part.
    DesktopBehaviorChoice& choice() { return m_choice; }

    // Idle-activity cooldowns, in memory only; routines mark their key when they finish.
    void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate) override
    {
        m_cooldowns.markDesktopIdleActivityCooldown(key, referenceDate);
    }
    const DesktopIdleActivityCooldownTable& desktopIdleActivityCooldowns() const { return m_cooldowns; }

    // Where the user last set the companion down; cleared on a companion swap.
    std::optional<double> userHotspotProgress() const override { return m_userHotspotProgress; }
    void setUserHotspotProgress(std::optional<double> progress) { m_userHotspotProgress = progress; }
    void setUserHotspotProgress(double progress) { m_userHotspotProgress = progress; }

    // In-place activities that tolerate an open menu panel or a conversation, counted while they
    // run.
    int inPlaceActivityMenuToleranceDepth() const override
    {
        return m_gates.inPlaceActivityMenuToleranceDepth();
    }
    void adjustInPlaceActivityConversationToleranceDepth(int delta) override
    {
        m_gates.adjustInPlaceActivityConversationToleranceDepth(delta);
    }

    // The creator studio's running activity, queue and trigger countdown (DesktopCreatorRun); the
    // motion sequence it runs under is the gates'.
    DesktopCreatorRun& creatorRun() { return m_creator; }
    std::optional<std::uint64_t> creatorActivitySequenceID() const override
    {
        return m_gates.creatorActivitySequenceID();
    }
    void setCreatorActivitySequenceID(std::optional<std::uint64_t> id) override
    {
        m_gates.setCreatorActivitySequenceID(id);
    }

    // Where the companion shows at the notch (DesktopNotchPresence).
    DesktopNotchPresence& notchPresence() { return m_notchPresence; }
    NotchPresenceState notchPresenceState() const override { return m_notchPresence.state(); }
    NotchShoulder notchInteractionShoulder() const override
    {
        return m_notchPresence.notchInteractionShoulder();
    }
    QDateTime notchPresenceTransitionStartedAt() const override
    {
        return m_notchPresence.notchPresenceTransitionStartedAt();
    }

    // The reviewed activities, the special events with the creator's and developer's triggers, and
    // the stretch reminder's developer trigger.
    DesktopReviewedActivities& reviewedActivities() { return m_activities; }
    DesktopSpecialEvents& specialEvents() { return m_specialEvents; }
    DesktopStretchReminderRoutine& stretchReminder() { return m_stretchReminder; }
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const override
    {
        return m_activities.ambientDesktopThoughtSpeechAllowedForCurrentPlayback();
    }

    // Before a companion swap (DesktopSwapWindDown): a seated or resting figure plays its exit
    // once and stands idle. Returns when that is over or was not needed.
    QCoro::Task<> windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context) override
    {
        return m_swapWindDown.windDownDesktopRestingPoseForCompanionSwapIfNeeded(std::move(context));
    }

    // The menu panel, as the locomotion requests ask it.
    bool menuPresented() const override;

    // A chat turn's steps, each the part's that owns it.
    void suspendNotchPresenceIfNeeded() override { m_notchPresence.suspendNotchPresenceIfNeeded(); }
    void settleDesktopAutonomyMovementIfNeeded() override { m_gates.settleDesktopAutonomyMovementIfNeeded(); }
    void holdDesktopRestingPoseForConversationIfNeeded() override
    {
        m_activities.holdDesktopRestingPoseForConversationIfNeeded();
    }
    void windDownDesktopPhasedActivityForConversationIfNeeded() override
    {
        m_activities.windDownDesktopPhasedActivityForConversationIfNeeded();
    }
    int inPlaceActivityConversationToleranceDepth() const override
    {
        return m_gates.inPlaceActivityConversationToleranceDepth();
    }

    // What the locomotion requests (the tools' moves, a conversation's movement, the hobby venues,
    // the test jump) ask besides the above: the cooldowns and the needs.
    bool isDesktopIdleActivityCoolingDown(const QString& key, const QDateTime& now) const override;
    std::optional<CompanionDriveState> advanceDrive(const QDateTime& now, UserPresence presence) override;
    void applyDriveOutcome(const BehaviorCandidate& candidate, const QDateTime& now) override;

    // A perch on the companion's own account: both spacings count from it and the needs record it.
    void recordWindowPerchOutcome(const QDateTime& now) override;

    // What the stage asks: the landing lines through the ambient commentary gates and the quiet
    // perch pose.
    QStringList landingReactionCandidates(DesktopLandingResponseContext context) const override;
    std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) override;
    bool allowsAmbientSpeech(const QString& line) const override;
    std::optional<CompanionAnimationPlayback> quietPerchPlayback() const override;

    // A swap's and a sign-out's stage: the wind-down of a resting pose is the swap wind-down's,
    // the walks and turns are locomotion's.
    QCoro::Task<> windDownRestingPose(TaskContext context) override;
    void beginWalk(const DesktopTravelPlan& plan) override;
    void completeWalk(double progress) override;
    QCoro::Task<> walkCycle(TaskContext context, DesktopTravelPlan plan) override;
    QCoro::Task<> turn(TaskContext context, DesktopCompanionFacing facing, std::uint64_t sequenceID) override;
    // What the outgoing companion leaves behind in parts that exist: its perch, the user's
    // hotspot and the running gags. The quest knock, the reward reveal, the reminders, the poke
    // count and the accessory commentary have no owner yet and are skipped.
    bool perchActive() const override;
    void cancelActivePerch() override;
    void clearOutgoingCompanionState() override { m_userHotspotProgress.reset(); }
    void cancelActiveDesktopGags() override;

    // The notch presence as the placement, the community chat's mentions and the rest ask it,
    // with the ambient commentary gates.
    void setNotchPresence(NotchPresenceState state, bool syncPlayback) override;
    std::optional<QString> contextCue(const ContextSnapshot& context) const override;
    std::pair<double, double> notchQuietGapRange(CompanionTalkativenessLevel level,
                                                 CompanionContextCategory category) const override;
    std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     NotchCommentaryKind kind) override;
    bool shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                      NotchCommentaryKind kind) const override;
    bool canStartAmbientNotchSpeech(const std::optional<QString>& line) const override;

    // The in-place routines (DesktopRoutineStage and the routines over it).
    DesktopRoutineStage& routineStage() { return m_routineStage; }
    DesktopSitAndNapRoutines& sitsAndNaps() { return m_sits; }
    DesktopHopRoutine& hops() { return m_hops; }
    DesktopExpressiveHolds& expressiveHolds() { return m_holds; }
    DesktopContextExcursions& excursions() { return m_excursions; }
    CompanionAnimationPlayback contextExcursionPlayback(DesktopContextExcursionStyle style) const override
    {
        return m_excursions.contextExcursionPlayback(style);
    }

    // The notch presence as the placement asks it (the rest of NotchPresenceControl is above).
    std::optional<QString> notchPresenceMessage() const override
    {
        return m_notchPresence.notchPresenceMessage();
    }
    void startNotchPresenceLoop() override { m_notchPresence.startNotchPresenceLoop(); }

    // The rests, the screensaver's and the wake (DesktopRestAndWake).
    DesktopRestAndWake& restAndWake() { return m_rest; }

Q_SIGNALS:
    void roamingChanged();

private:
    Parts m_parts;

    DesktopIdleActivityCooldownTable m_cooldowns;
    std::optional<double> m_userHotspotProgress;

    // The behaviour parts, each over the state above; the later ones use the earlier ones, and
    // go first.
    DesktopAutonomyGates m_gates;
    DesktopAutonomyContext m_context;
    DesktopRoutineStage m_routineStage;
    DesktopSitAndNapRoutines m_sits;
    DesktopHopRoutine m_hops;
    DesktopStretchReminderRoutine m_stretchReminder;
    DesktopExpressiveHolds m_holds;
    DesktopContextExcursions m_excursions;
    DesktopBehaviorChoice m_choice;
    DesktopCreatorRun m_creator;
    DesktopReviewedActivities m_activities;
    DesktopSpecialEvents m_specialEvents;
    DesktopSwapWindDown m_swapWindDown;
    DesktopNotchPresence m_notchPresence;
    DesktopRestAndWake m_rest;

    // Declared last: destroying it cancels the loop before the parts above go.
    DesktopRoamingLoop m_loop;
};

} // namespace plumora
