#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

struct CreatorFigure;

// A jump or leap onto a window's top edge, where the figure perches and rides the window. The
// perch flies in its own task and marks the creator's sequence while it flies; a queued jump
// waits for the landing and the seat, then hands the queue a new sequence. Main thread.
class CreatorWindowJumps : public QObject
{
    Q_OBJECT

public:
    static constexpr double leapArcEmphasis = 1.9;
    static constexpr double queuedDropProgress = 0.5;
    static constexpr double landingWaitLimitSeconds = 10;
    static constexpr double landingPollSeconds = 0.15;
    static constexpr double seatHandOffMarginSeconds = 0.2;

    // Outlives the part.
    explicit CreatorWindowJumps(const CreatorFigure& figure, QObject* parent = nullptr);

    // The single move's window target; `dropProgress` is already clamped to the floor range.
    void creatorMoveToWindow(const QString& platformID, double dropProgress, CreatorMoveStyle style);
    // A queue's jump: the sequence the queue goes on under (the same when the window was skipped,
    // a new one once the figure sits on the window), none when the queue must end.
    QCoro::Task<std::optional<std::uint64_t>> performCreatorQueuedWindowJump(TaskContext context,
                                                                             CreatorMoveStyle style,
                                                                             QString platformID,
                                                                             std::uint64_t sequenceID);

    // The application that owns the window, else "that window".
    QString windowLabel(const QString& platformID) const;

private:
    static double arcEmphasis(CreatorMoveStyle style);
    static QString flightVerb(CreatorMoveStyle style);

    const CreatorFigure& m_figure;
};

} // namespace plumora
