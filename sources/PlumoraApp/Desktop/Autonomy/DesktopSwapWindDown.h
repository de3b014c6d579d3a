#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace plumora {

class Clock;
class CompanionDesktopActivityQueries;
class CompanionSceneModel;
class DesktopAutonomyGates;
class DesktopCreatorRun;
class DesktopStageModel;
class PlumoraDiagnosticsStore;
struct DesktopAutonomyCollaborators;

// Before a companion swap: a seated or resting figure plays its exit once and stands idle, and
// a creator run that owns the motion stops first. Main thread.
class DesktopSwapWindDown
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopAutonomyGates& gates;
        DesktopCreatorRun& creator;
        const DesktopAutonomyCollaborators& collaborators;
        // The figure's base clip and the resting pose it is in (the animation parts own both).
        CompanionAnimationServices animation;
        CompanionDesktopActivityQueries& activities;
        // Null: nothing is journalled.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit DesktopSwapWindDown(const Parts& parts) : m_parts(parts) {}

    // Returns when the wind-down is over or was not needed.
    QCoro::Task<> windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context);

private:
    QCoro::Task<> waitOutDesktopRestingPoseWindDownForCompanionSwap(TaskContext context);
    double restingPoseWaitSeconds(const QString& animationName) const;
    // A phased activity's exit, else the stand-up of the figure's sit.
    std::optional<QString> restingPoseExitAnimationName() const;
    bool currentDesktopBaseIsAuthoredActivityExit() const;
    bool desktopFigureFree() const;

    Parts m_parts;
};

} // namespace plumora
