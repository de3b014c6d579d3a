#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// What the travel plans, the rest and the presence lines ask of autonomy beyond the stage's
// DesktopAutonomy. The hub hands each in once autonomy exists; each may stay null, and then the
// answer written beside the call is used.

// The stage's facts a walk target is drawn from. Absent: no direction change and no commitment,
// no stage metrics (no band for the front window), no context shift.
class DesktopTravelFacts
{
public:
    virtual ~DesktopTravelFacts();
    // When the walking direction last changed, and until when it is committed.
    virtual std::optional<QDateTime> desktopLastDirectionChangeAt() const = 0;
    virtual std::optional<QDateTime> desktopDirectionCommitUntil() const = 0;
    // The visible frame of the companion's display (y down) and the stage and avatar sizes.
    struct StageMetrics
    {
        QRectF visibleFrame;
        QSizeF stageSize;
        QSizeF avatarSize;
    };
    virtual std::optional<StageMetrics> currentDesktopStageMetrics() const = 0;
};

// Interrupting a queued rest (the placement part). Absent: no rest is ever interrupted.
class CompanionRestInterruption
{
public:
    virtual ~CompanionRestInterruption();
    // With a rest queued, wakes the companion or puts it back to rest; false when none is queued.
    virtual bool interruptReminderSleepIfNeeded(bool wakeIfReady) = 0;
};

} // namespace plumora
