#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

namespace plumora {

class Clock;
class CompanionMixedOverlayBeats;
class CompanionSceneModel;
class DesktopAutonomyContext;
class DesktopAutonomyGates;
class DesktopResponseController;
class DesktopRoutineStage;
class DesktopStageModel;
class RandomSource;
struct DesktopAutonomyCollaborators;

// Sitting down where the figure stands (a rest when extended) and standing up again, and the
// recharge: a nap when tired enough and the draw says so, else an extended sit. Main thread.
class DesktopSitAndNapRoutines
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopResponseController& responses;
        DesktopRoutineStage& routines;
        DesktopAutonomyGates& gates;
        const DesktopAutonomyContext& context;
        const DesktopAutonomyCollaborators& collaborators;
        // Null: no layered idle beats while seated.
        CompanionMixedOverlayBeats* mixedBeats = nullptr;
    };
    explicit DesktopSitAndNapRoutines(const Parts& parts);

    QCoro::Task<> performDesktopSitRoutine(TaskContext context, CompanionContextCategory category,
                                           bool extended, BehaviorArchetype outcomeArchetype);
    QCoro::Task<> performDesktopRechargeRoutine(TaskContext context, CompanionContextCategory category);
    // When the figure last stood up from a sit.
    QDateTime desktopLastSitAt() const { return m_lastSitAt; }
    void setDesktopLastSitAt(const QDateTime& at) { m_lastSitAt = at; }

private:
    QCoro::Task<> performDesktopNapRoutine(TaskContext context, CompanionContextCategory category);

    Parts m_parts;
    QDateTime m_lastSitAt;
};

} // namespace plumora
