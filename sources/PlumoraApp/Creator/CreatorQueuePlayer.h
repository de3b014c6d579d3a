#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace plumora {

class CreatorMoves;
class CreatorWindowJumps;
struct CreatorFigure;

// Plays the staged creator queue in order on the desktop figure under one motion sequence,
// which a window jump renews; autonomy waits while it plays. Main thread.
class CreatorQueuePlayer : public QObject
{
    Q_OBJECT

public:
    static constexpr double animationShortest = 0.34;
    static constexpr double animationWithoutScene = 1.4;
    static constexpr double eventShortest = 0.5;
    static constexpr double eventWithoutScene = 2.0;
    static constexpr double clipLongest = 18;
    static constexpr double activityHoldSeconds = 10;

    // All outlive the player.
    struct Parts
    {
        const CreatorFigure& figure;
        CreatorMoves& moves;
        CreatorWindowJumps& windowJumps;
    };

    explicit CreatorQueuePlayer(Parts parts, QObject* parent = nullptr);
    ~CreatorQueuePlayer() override;

    void creatorPlayQueue(std::vector<CreatorQueueEntry> queue);

private:
    QCoro::Task<> playQueue(TaskContext context, std::vector<CreatorQueueEntry> queue,
                            std::uint64_t sequenceID);
    // False ends the queue; a jump may hand over a new sequence through `sequenceID`.
    QCoro::Task<bool> performEntry(TaskContext context, const CreatorQueueEntry& entry,
                                   std::uint64_t& sequenceID);
    QCoro::Task<> playClip(TaskContext context, QString clip, double shortest, double withoutScene);

    const CreatorFigure& m_figure;
    CreatorMoves& m_moves;
    CreatorWindowJumps& m_windowJumps;
};

} // namespace plumora
