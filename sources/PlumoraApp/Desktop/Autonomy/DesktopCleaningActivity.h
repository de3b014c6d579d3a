#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class Clock;
class DesktopActivityClips;
class DesktopLocomotionController;
class DesktopStageModel;
class DesktopTravelPlanner;
class RandomSource;

// The cleaning family's performance: segments of floor and wall cleaning, the figure walking
// out to the nearer wall and back to the middle between them, until its hold ends. Main thread.
class DesktopCleaningActivity
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        DesktopStageModel& stage;
        const DesktopTravelPlanner& travelPlans;
        DesktopLocomotionController& locomotion;
        DesktopActivityClips& clips;
    };
    explicit DesktopCleaningActivity(const Parts& parts) : m_parts(parts) {}

    // The loaded pack has the floor and wall clips the performance alternates.
    bool sceneHasItsClips() const;
    // Runs under `sequenceID` and stops quietly once another motion takes the figure; true when
    // it ended on its own or a walk between segments was cut short.
    QCoro::Task<bool> perform(TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor,
                              std::uint64_t sequenceID);

private:
    // Walks to `toProgress` with the cleaning walk and settles into `settleInto` under a motion
    // sequence of its own, which it returns; none when the walk lost the figure.
    QCoro::Task<std::optional<std::uint64_t>> relocate(TaskContext context, double toProgress,
                                                       QString walkClip, QString settleInto);

    Parts m_parts;
};

} // namespace plumora
