#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <qcoro/qcorotask.h>

namespace plumora {

class DesktopPresentationConditions;
class CompanionSceneModel;
class DesktopFigureSettling;
class DesktopLocomotionController;
class DesktopStageModel;
class DesktopStagePresenceFacts;
class DesktopTravelPlanner;
class PlacementModel;
class PlumoraDiagnosticsStore;
class RandomSource;

// What one stage presence check tells the roaming loop.
enum class DesktopStagePresenceEnforcement {
    // A walk back onto the stage has just run: start the next pass from the top.
    enteredStage,
    // No companion, or its scene is still loading: wait 0.3 s and start over.
    notReady,
    // On stage, or off it for another reason: go on with the pass.
    proceed
};

// Whether the companion is on the desktop stage, entering it or off it and why, recorded in the
// journal as it changes, and the run back onto the stage when the figure stands beyond an edge
// with nothing keeping it off. Main thread.
class DesktopStagePresenceKeeper
{
public:
    // All outlive the keeper.
    struct Parts
    {
        // The walk back in, and where the figure stands.
        DesktopLocomotionController& walks;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        PlacementModel& placement;
        DesktopFigureSettling& settling;
        const DesktopTravelPlanner& planner;
        RandomSource& random;
        // Browser content and the onboarding keep the figure offstage.
        const DesktopPresentationConditions& conditions;
        // Autonomy's swap fact (a figure beyond an edge while a swap runs stays there).
        const DesktopStagePresenceFacts& facts;
        // Where changes of presence are recorded; none without diagnostics.
        PlumoraDiagnosticsStore* journal = nullptr;
    };
    explicit DesktopStagePresenceKeeper(const Parts& parts) : m_parts(parts) {}

    const DesktopStagePresence& desktopStagePresence() const { return m_presence; }
    // The presence the facts give now, without recording it or moving the figure: offstage for
    // the policy's reason, onstage while the figure stands within the stage, else what was last
    // recorded (a walk back in is entering).
    DesktopStagePresence currentDesktopStagePresence() const;
    // Records the presence the facts give now and walks the figure back onto the stage when it
    // stands beyond an edge with nothing keeping it off.
    QCoro::Task<DesktopStagePresenceEnforcement> enforceDesktopStagePresence(TaskContext context);

private:
    void setDesktopStagePresence(const DesktopStagePresence& presence);
    DesktopStagePresencePolicy::Context stagePresenceContext() const;
    QCoro::Task<> performDesktopStageEntry(TaskContext context);
    double progressNow() const;

    Parts m_parts;
    DesktopStagePresence m_presence = DesktopStagePresence::offstage(DesktopOffstageReason::noCompanion);
};

} // namespace plumora
