#pragma once

// What every locomotion test does with a routine: run it as a task on the virtual clock, advance
// until it ends, and put the figure somewhere first.

#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionFactsRelays.h"
#include "PlumoraAppSupport/Task.h"

namespace plumora::testing {

class LocomotionRoutineTest : public DesktopPartsTest
{
public:
    // Starts `routine` as a task on the clock; advance with `advanceUntilFinished`.
    TaskHandle run(const TaskBody& routine)
    {
        return startTask(clock, nullptr, QStringLiteral("test routine"), routine);
    }
    // Advances in frames until the task ends (at most `limit` s).
    bool advanceUntilFinished(const TaskHandle& task, double limit = 30)
    {
        for (double elapsed = 0; elapsed < limit && !task.isFinished(); elapsed += 0.008)
            advanceSeconds(0.008);
        return task.isFinished();
    }
    void standAt(double progress, double lift = 0)
    {
        stage.setDesktopCompanionProgress(progress);
        stage.setDesktopCompanionLift(lift);
    }

    // Autonomy's gates as the locomotion holds them; unjoined unless a test joins its fakes.
    DesktopLocomotionAutonomyFactsRelay autonomyFacts{{.stage = stage}};
    DesktopStagePresenceFactsRelay stagePresenceFacts;
};

// The locomotion's parts over a harness's stage, fakes and placement pieces (its `resolution`,
// `placement`, `planner`, `settling`, `placementParts` and `screens`), drawing from `random`.
template <typename Harness>
DesktopLocomotionController::Parts locomotionPartsOver(Harness& harness, RandomSource& random,
                                                       PlumoraDiagnosticsStore* journal = nullptr)
{
    auto& pieces = harness.placementParts;
    return DesktopLocomotionController::Parts{harness.stage,
                                              harness.scene,
                                              harness.chat,
                                              harness.playback,
                                              harness.resolution,
                                              harness.placement,
                                              harness.planner,
                                              random,
                                              harness.status,
                                              harness.fakes.animationChoice,
                                              harness.settling,
                                              *pieces.animation.moments(),
                                              *pieces.animation.activities(),
                                              pieces.presenceMoments,
                                              pieces.responses,
                                              harness.fakes.autonomy,
                                              harness.fakes.conditions,
                                              harness.autonomyFacts,
                                              harness.stagePresenceFacts,
                                              pieces.talkativeness,
                                              nullptr,
                                              &harness.screens,
                                              journal};
}

} // namespace plumora::testing
