#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace plumora {

struct CreatorFigure;

// One reviewed activity of the pack started on demand from the activity card: the figure holds
// still, turns to the side the activity needs and performs it (held for a day when phased, once
// when a one-shot) until the user stops it or another motion takes the figure. Main thread.
class CreatorActivities : public QObject
{
    Q_OBJECT

public:
    static constexpr double phasedHoldSeconds = 86400;
    static constexpr double oneShotShortest = 0.34;
    static constexpr double oneShotLongest = 18;
    static constexpr double oneShotWithoutScene = 1.4;

    // Outlives the part.
    explicit CreatorActivities(const CreatorFigure& figure, QObject* parent = nullptr);
    ~CreatorActivities() override;

    void creatorStartActivity(const QString& familyID);

private:
    QCoro::Task<> runActivity(TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor,
                              std::uint64_t sequenceID);
    QCoro::Task<bool> performReviewedBriskoDesktopActivityOneShotFallback(
        TaskContext context, ReviewedBriskoDesktopActivityDescriptor descriptor, std::uint64_t sequenceID);

    const CreatorFigure& m_figure;
};

} // namespace plumora
