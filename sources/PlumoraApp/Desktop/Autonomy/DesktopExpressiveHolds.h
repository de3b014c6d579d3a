#pragma once

#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopAutonomyGates;
class DesktopRoutineStage;
class DesktopStageModel;
class DesktopTravelChooser;
class InputIdleSource;
class RandomSource;
struct DesktopAutonomyCollaborators;

// A moment in place that suits the front context, with its caption, line and hold. Main thread.
class DesktopExpressiveHolds
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopTravelChooser& travel;
        DesktopRoutineStage& routines;
        DesktopAutonomyGates& gates;
        const DesktopAutonomyCollaborators& collaborators;
        // Null: the user counts as present.
        InputIdleSource* inputIdle = nullptr;
    };
    explicit DesktopExpressiveHolds(const Parts& parts) : m_parts(parts) {}

    QCoro::Task<> performDesktopExpressiveHold(TaskContext context, CompanionContextCategory category);
    std::optional<DesktopSemanticMoment> expressiveHoldMoment(CompanionContextCategory category) const;

private:
    Parts m_parts;
};

} // namespace plumora
