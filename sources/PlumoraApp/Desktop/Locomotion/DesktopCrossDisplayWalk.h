#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionSceneModel;
class DesktopFacingTurn;
class DesktopFigureSettling;
class DesktopLocomotionController;
class DesktopLocomotionMetrics;
class DesktopStageModel;
class DesktopTravelChooser;
class RandomSource;

// The run off one display's edge onto the display beside it: considered near an edge one time in
// ten, it turns, runs beyond the edge, moves the overlay there and runs in from the new display's
// far edge, the transit recorded on the figure's settling throughout. Main thread.
class DesktopCrossDisplayWalk
{
public:
    // All outlive the walk.
    struct Parts
    {
        // The legs, the routine's checks and the outcome the run records.
        DesktopLocomotionController& walks;
        DesktopFacingTurn& turn;
        // The companion's screen and the screens beside it.
        const DesktopLocomotionMetrics& metrics;
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        CompanionAnimationResolution& resolution;
        DesktopFigureSettling& settling;
        RandomSource& random;
        // The ordinary next walk, for a walk to another display that finds no display there;
        // without it, such a walk does nothing.
        DesktopTravelChooser* travelChooser = nullptr;
    };
    explicit DesktopCrossDisplayWalk(const Parts& parts) : m_parts(parts) {}

    // Near a screen edge with a display beside it, one time in ten.
    bool shouldAttemptCrossDisplayWalk();
    // Runs off the edge, moves the overlay to the display beside and runs in there.
    QCoro::Task<> performCrossDisplayWalk(TaskContext context);

private:
    double runSpeedFactor(std::optional<QString>* animationName) const;
    bool onDesktop() const;
    QDateTime now() const;

    Parts m_parts;
};

} // namespace plumora
