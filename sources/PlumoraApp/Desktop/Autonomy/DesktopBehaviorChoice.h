#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <vector>

namespace plumora {

class Clock;
class CompanionAnimationResolution;
class CompanionMixedOverlayBeats;
class CompanionSceneModel;
class DesktopAutonomyContext;
class DesktopAutonomyGates;
class DesktopContextExcursions;
class DesktopExpressiveHolds;
class DesktopHopRoutine;
class DesktopStretchReminderRoutine;
class DesktopIdleActivityCooldownTable;
class DesktopLocomotionController;
class DesktopReviewedActivities;
class DesktopRoutineStage;
class DesktopSitAndNapRoutines;
class DesktopSpecialEvents;
class DesktopStageModel;
class DesktopTravelChooser;
class InputIdleSource;
class PlumoraDiagnosticsStore;
class RandomSource;
struct DesktopAutonomyCollaborators;

// The choice of the companion's next ambient behaviour and its dispatch: the candidates offered
// for the context and the user's presence, ranked by the needs and drawn, the centre escape, and
// the routine each candidate runs (the short strolls and active roaming are its own). Main thread.
class DesktopBehaviorChoice
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        DesktopTravelChooser& travel;
        DesktopIdleActivityCooldownTable& cooldowns;
        DesktopAutonomyGates& gates;
        DesktopAutonomyContext& context;
        DesktopRoutineStage& routines;
        DesktopSitAndNapRoutines& sits;
        DesktopHopRoutine& hops;
        DesktopStretchReminderRoutine& stretchReminder;
        DesktopExpressiveHolds& holds;
        DesktopContextExcursions& excursions;
        DesktopReviewedActivities& activities;
        DesktopSpecialEvents& specialEvents;
        // Owns when the figure last recovered from a landing.
        const DesktopLocomotionController& landings;
        const DesktopAutonomyCollaborators& collaborators;
        // Each may be null: no movement variants, no layered idle beats, the user counts as
        // present, no journal.
        const CompanionAnimationResolution* animations = nullptr;
        CompanionMixedOverlayBeats* mixedBeats = nullptr;
        InputIdleSource* inputIdle = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit DesktopBehaviorChoice(const Parts& parts) : m_parts(parts) {}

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
    // Journals a behaviour event (handed on to error reporting as well).
    void reportBehaviorEvent(const QString& message, const std::map<QString, QString>& metadata);
    bool desktopBehaviorBeatEmptyReported() const { return m_beatEmptyReported; }

    // Read from their owners: the last landing recovery from locomotion, the last perch of the
    // companion's own from the perch part (the distant past before the first).
    QDateTime desktopLastLandingRecoveryAt() const;
    QDateTime desktopLastAutonomousPerchAt() const;

private:
    // A window the companion may perch on now exists.
    bool hasAutonomousPerchTarget() const;
    QCoro::Task<> performDesktopIdleVariationBeat(TaskContext context);
    QCoro::Task<> performDesktopActiveRoamingRoutine(TaskContext context, CompanionContextCategory category);
    QCoro::Task<> performShortStroll(TaskContext context, double minimumDistance);
    bool shouldHopDuringActiveRoaming(CompanionContextCategory category, int step);
    DesktopTravelPace activeRoamingPace(CompanionContextCategory category, int step);
    bool shouldSettleAfterActiveRoaming(CompanionContextCategory category);
    bool shouldExpressiveHoldAfterActiveRoaming(CompanionContextCategory category);

    Parts m_parts;
    bool m_beatEmptyReported = false;
};

} // namespace plumora
