#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace plumora {

class CreatorWindowJumps;
struct CreatorFigure;

// The figure sent on demand to a spot of the stage floor: walking, trotting or running there,
// or in one arc for a jump or a leap (and whenever it leaves a window it is perched on). A
// single move claims a sequence of its own; a queued one runs under the queue's. Main thread.
class CreatorMoves : public QObject
{
    Q_OBJECT

public:
    static constexpr double floorLowest = 0.02;
    static constexpr double floorHighest = 0.98;
    static constexpr double shortestGroundMove = 0.02;
    static constexpr double walkLegArrival = 0.01;

    // The arc of an airborne move, by style.
    struct ArcShape
    {
        double duration = 0;
        double peakLift = 0;
    };
    static ArcShape arcShape(CreatorMoveStyle style, double distance, double stageHeight,
                             double figureHeight);
    static double clampedFloorTarget(double progress);

    // Both outlive the part.
    struct Parts
    {
        const CreatorFigure& figure;
        CreatorWindowJumps& windowJumps;
    };

    explicit CreatorMoves(Parts parts, QObject* parent = nullptr);

    void creatorMove(const CreatorMoveTarget::Kind& target, double progress, CreatorMoveStyle style);
    // True lets the queue go on.
    QCoro::Task<bool> performCreatorQueuedMove(TaskContext context, CreatorMoveStyle style,
                                               CreatorMoveDirection direction, double distance,
                                               std::uint64_t sequenceID);

private:
    static DesktopTravelPace pace(CreatorMoveStyle style);
    QCoro::Task<bool> performCreatorGroundTravel(TaskContext context, double target, DesktopTravelPace pace,
                                                 std::uint64_t sequenceID);
    QCoro::Task<> performCreatorAirborneTravel(TaskContext context, double target, CreatorMoveStyle style,
                                               std::uint64_t sequenceID);
    QCoro::Task<bool> performCreatorWalkLeg(TaskContext context, double target, DesktopTravelPace pace,
                                            std::uint64_t sequenceID);
    double currentProgress() const;

    const CreatorFigure& m_figure;
    CreatorWindowJumps& m_windowJumps;
};

} // namespace plumora
