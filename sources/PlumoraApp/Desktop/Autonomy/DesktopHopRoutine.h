#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopAutonomyGates;
class DesktopRoutineStage;
class DesktopStageModel;
class RandomSource;

// One jump in place with the pack's jump clips, now and then with a line. Main thread.
class DesktopHopRoutine
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopRoutineStage& routines;
        DesktopAutonomyGates& gates;
    };
    explicit DesktopHopRoutine(const Parts& parts);

    QCoro::Task<> performDesktopHopRoutine(TaskContext context, CompanionContextCategory category);
    // When the last hop ended.
    QDateTime desktopLastHopAt() const { return m_lastHopAt; }
    void setDesktopLastHopAt(const QDateTime& at) { m_lastHopAt = at; }

private:
    Parts m_parts;
    QDateTime m_lastHopAt;
};

} // namespace plumora
